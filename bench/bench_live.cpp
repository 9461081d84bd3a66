// The live loop against tinctor-sim on loopback TCP with every display updating: frame rate as a
// share of its bound 1 / (10 ms pause + one exchange), and the CPU the program uses meanwhile;
// and SEND of the whole set to the sensor's RAM (33 frames).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <vector>

#define TINCTOR_UIR_PATH TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"
#include "bench/live_measure.h"
#include "linkui/transfer.h"
#include "panels/navigation.h"

namespace {

// GO for 5 s, stopped by the STOP button as the operator would.
void BM_LiveLoop(benchmark::State &state)
{
    ProgramPanels program;
    SimProcess sim;
    if (!StartLinked(state, program, sim))
        return;
    DisplayPanel(colbigpanel); // every display shown
    DisplayPanel(grpbigpanel);
    const double exchange = MeasureExchange();
    LiveLoopRun run;
    for (auto _ : state) {
        const double wall = run.wall;
        RunLiveLoop(sim, 5.0, run);
        state.SetIterationTime(run.wall - wall);
    }
    ReportLiveLoop(state, exchange, run);
}
BENCHMARK(BM_LiveLoop)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Connected, every display shown, no loop running: the program should sleep. Tab 1 is the
// connection panel, which looks for serial adapters while it shows; tab 2 the parameter panel.
void BM_Idle(benchmark::State &state)
{
    ProgramPanels program;
    SimProcess sim;
    if (!StartLinked(state, program, sim))
        return;
    ShowChildPanelTab(int(state.range(0)));
    DisplayPanel(colbigpanel);
    DisplayPanel(grpbigpanel);
    DelayWithEvents(0.5); // start-up repaints
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double c0 = CpuSeconds(), t0 = Timer();
        DelayWithEvents(3.0);
        wall += Timer() - t0;
        cpu += CpuSeconds() - c0;
        state.SetIterationTime(Timer() - t0);
    }
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_Idle)->ArgName("tab")->Arg(1)->Arg(2)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SendParaToRam(benchmark::State &state)
{
    ProgramPanels program;
    SimProcess sim;
    if (!StartLinked(state, program, sim))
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

TINCTOR_BENCH_MAIN()
