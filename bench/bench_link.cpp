// One data exchange against tinctor-sim on loopback TCP and on a pseudo-terminal (median and p99
// latency), and the CPU the program burns while it waits 3 s for an answer that never comes.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "link/frame.h"
#include "link/transport.h"
#include "platform/events.h"
#include "platform/rs232.h"
#include "platform/tcp.h"
#include "tests/support/sim_process.cpp"

namespace {

// The serial port number the sim's pseudo-terminal is registered under; Disconnect closes the same
// number.
constexpr int kSimCom = 9;

// Connects the link to a fresh sim; false (with the reason in the benchmark) when it cannot.
bool Connect(benchmark::State &state, SimProcess &sim, bool tcp, const QStringList &options = {})
{
    // The sim listens on TCP or opens a pseudo-terminal, never both; options such as a fault mode
    // go straight to it.
    if (!sim.Start(tcp, !tcp, options)) {
        state.SkipWithError(sim.error.toStdString().c_str());
        return false;
    }
    if (tcp) {
        comprotocol = PROTOCOL_TCP;
        std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
        portNum = sim.tcpPort;
        InitTCP_IP();
    } else {
        comprotocol = PROTOCOL_RS232;
        comport = kSimCom;
        baudrate = 4;
        SetComDevicePath(kSimCom, sim.ptyPath);
        InitRS232();
    }
    // Both init calls report through the globals ret and szStatus, so a refused connection or an
    // unopened terminal skips the benchmark with that status text.
    if (ret < 0) {
        state.SkipWithError(szStatus);
        return false;
    }
    return true;
}

void Disconnect(bool tcp)
{
    // The TCP conversation is only closed while tcpcon says one is open; tcpcon is cleared for
    // either transport.
    if (tcp && tcpcon)
        DisconnectFromTCPServer(g_hconversation);
    tcpcon = 0;
    if (!tcp)
        CloseCom(kSimCom);
}

double Percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    // Nearest rank with rounding, e.g. 2000 samples at p = 0.99 gives index 0.99 * 1999 + 0.5 =
    // 1979.51, so 1979. The vector must not be empty, which the caller checks first.
    return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

void BM_GetDataExchange(benchmark::State &state)
{
    const bool tcp = state.range(0) == 1;
    SimProcess sim;
    if (!Connect(state, sim, tcp))
        return;
    std::vector<double> samples;
    int failures = 0;
    for (auto _ : state) {
        // The request is built before the clock starts, so only GetDataFrame is timed.
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        const double t0 = Timer();
        GetDataFrame();
        const double dt = Timer() - t0;
        // An exchange counts as failed when bytes are still expected after GetDataFrame returns.
        failures += bytesToRead != 0;
        samples.push_back(dt);
        // With manual time, the reported time covers only the exchange, not the vector push.
        state.SetIterationTime(dt);
    }
    Disconnect(tcp);
    if (samples.empty())
        return;
    state.counters["median_ms"] = Percentile(samples, 0.5) * 1e3;
    state.counters["p99_ms"] = Percentile(samples, 0.99) * 1e3;
    state.counters["failures"] = failures;
}
BENCHMARK(BM_GetDataExchange)->ArgName("tcp")->Arg(1)->Arg(0)->UseManualTime()->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The whole 3 s answer wait of one exchange with a sensor that stays silent.
void BM_WaitForMissingAnswer(benchmark::State &state)
{
    const bool tcp = state.range(0) == 1;
    SimProcess sim;
    if (!Connect(state, sim, tcp, {"--fault", "noanswer"}))
        return;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        // Process CPU time against wall time over the whole wait shows whether it blocks or spins.
        const double c0 = CpuSeconds(), t0 = Timer();
        GetDataFrame();
        cpu += CpuSeconds() - c0;
        wall += Timer() - t0;
        state.SetIterationTime(Timer() - t0);
    }
    Disconnect(tcp);
    // Guarded so that a run without iterations reports 0 instead of dividing by zero.
    state.counters["cpu_percent_of_core"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_WaitForMissingAnswer)->ArgName("tcp")->Arg(1)->Arg(0)->UseManualTime()->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown command-line arguments end the run with exit code 1 before any benchmark starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
