// The live loop against tinctor-sim on loopback TCP with every display updating: frame rate as a
// share of its bound 1 / (10 ms pause + one exchange), and the CPU the program uses meanwhile;
// and SEND of the whole set to the sensor's RAM (33 frames).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

#define TINCTOR_UIR_PATH TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"
#include "link/frame.h"
#include "link/live.h"
#include "link/transfer.h"
#include "tests/support/program_panels.h"
#include "tests/support/sim_process.cpp"
#include "uir_ids.h"

namespace {

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program's panels, connected to a sim of its own; false (reason in the state) otherwise.
bool Start(benchmark::State &state, ProgramPanels &program, SimProcess &sim)
{
    if (!program.started) {
        state.SkipWithError("the program's panels did not load");
        return false;
    }
    if (!sim.Start(true, false)) {
        state.SkipWithError(sim.error.toStdString().c_str());
        return false;
    }
    if (!ConnectTcp(sim.tcpPort)) {
        state.SkipWithError(szStatus);
        return false;
    }
    return true;
}

// GO for `seconds`, stopped by the STOP button as the operator would.
void BM_LiveLoop(benchmark::State &state)
{
    ProgramPanels program;
    SimProcess sim;
    if (!Start(state, program, sim))
        return;
    std::vector<double> exchanges;
    for (int i = 0; i < 300; ++i) {
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        const double t0 = Timer();
        GetDataFrame();
        exchanges.push_back(Timer() - t0);
    }
    const double exchange = Median(exchanges);
    const double seconds = 5.0;
    double frames = 0, wall = 0, cpu = 0, loopFrames = 0, loopSeconds = 0;
    for (auto _ : state) {
        sim.Control("log clear");
        QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer,
                           [] { CallCtrlCallback(mainpanel, MAINP_STOP, EVENT_COMMIT); });
        const double c0 = CpuSeconds(), t0 = Timer();
        CallCtrlCallback(mainpanel, MAINP_GO, EVENT_COMMIT);
        wall += Timer() - t0;
        cpu += CpuSeconds() - c0;
        state.SetIterationTime(Timer() - t0);
        // The loop proper: from the first request to the last, on the sim's clock.
        double first = -1, last = 0;
        for (const SimFrame &f : sim.Log()) {
            frames += f.tx;
            if (!f.tx) {
                first = first < 0 ? f.ms : first;
                last = f.ms;
                ++loopFrames;
            }
        }
        --loopFrames;
        loopSeconds += (last - first) / 1000;
    }
    const double bound = 1.0 / (0.010 + exchange);
    state.counters["exchange_ms"] = exchange * 1e3;
    state.counters["bound_per_s"] = bound;
    state.counters["frames_per_s"] = loopFrames / loopSeconds;
    state.counters["ratio_to_bound"] = loopFrames / loopSeconds / bound;
    // The same including GO's own start and end (reading the panels, dimming).
    state.counters["ratio_incl_start_stop"] = frames / wall / bound;
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_LiveLoop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SendParaToRam(benchmark::State &state)
{
    ProgramPanels program;
    SimProcess sim;
    if (!Start(state, program, sim))
        return;
    SelectTarget(RAM);
    std::vector<double> samples;
    int failures = 0;
    for (auto _ : state) {
        const double t0 = Timer();
        SendPara();
        const double dt = Timer() - t0;
        samples.push_back(dt);
        failures += comecho != 1;
        state.SetIterationTime(dt);
    }
    state.counters["median_ms"] = Median(samples) * 1e3;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_SendParaToRam)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
