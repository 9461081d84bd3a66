// tinctor-cli against tinctor-sim on loopback, each figure as a ratio to its goal in one run:
// a whole `get` against 33 single exchanges plus a process start, 32 sensors backed up at once
// against one, and `stream` against the bound 1 / (10 ms + one exchange) with its CPU share.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "link/ops.h"
#include "platform/events.h"
#include "tests/support/sim_process.cpp"

namespace {

// Wall seconds of one tinctor-cli run; false when it did not end with `code`.
bool RunCli(const QStringList &args, double *seconds, int code = 0)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(TINCTOR_CLI_PATH, args);
    const bool finished = p.waitForFinished(120000);
    *seconds = t.nsecsElapsed() / 1e9;
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == code;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ChildCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Median of one data exchange, in process, over loopback TCP: back to back, or each `pause`
// after the answer before it, as in a stream (the sensor and the client have been idle then).
double OneExchange(int port, double pause = 0)
{
    SensorLink link;
    uint16_t packet[anzpara] = {};
    link.packet = packet;
    if (OpenTcpLink(link, "127.0.0.1", port, nullptr) < 0)
        return -1;
    std::vector<double> t;
    uint16_t words[anzframe];
    for (int i = 0; i < 300; ++i) {
        if (pause > 0 && i > 0)
            DelayNoEvents(link.answeredAt + pause - Timer());
        const double start = Timer();
        if (!ReadDataFrame(link, words).ok())
            return -1;
        t.push_back(Timer() - start);
    }
    CloseLink(link);
    return Median(t);
}

// A sim on loopback TCP; false (the benchmark skipped) when it does not start.
bool StartSim(benchmark::State &state, SimProcess &sim)
{
    if (sim.Start(true, false))
        return true;
    state.SkipWithError(sim.error.toStdString().c_str());
    return false;
}

QString Tcp(const SimProcess &sim)
{
    return QString("127.0.0.1:%1").arg(sim.tcpPort);
}

// Runs the two command lines in turn `runs` times, so both see the same machine load; false
// (the benchmark skipped) when one fails.
bool TimeRunsInTurn(benchmark::State &state, int runs, const QStringList &a, const QStringList &b,
                    std::vector<double> &timesA, std::vector<double> &timesB)
{
    for (int i = 0; i < runs; ++i) {
        double ta = 0, tb = 0;
        if (!RunCli(a, &ta) || !RunCli(b, &tb)) {
            state.SkipWithError("tinctor-cli failed");
            return false;
        }
        timesA.push_back(ta);
        timesB.push_back(tb);
    }
    return true;
}

void BM_CliGetAgainstExchanges(benchmark::State &state)
{
    SimProcess sim;
    QTemporaryDir dir;
    if (!StartSim(state, sim))
        return;
    for (auto _ : state) {
        const double exchange = OneExchange(sim.tcpPort);
        std::vector<double> start, get;
        if (!TimeRunsInTurn(state, 15, {"--help"}, {"--tcp", Tcp(sim), "get", "-o", dir.filePath("a.ini")}, start, get))
            return;
        const double bound = 33 * exchange + Median(start);
        state.counters["exchange_ms"] = exchange * 1e3;
        state.counters["start_ms"] = Median(start) * 1e3;
        state.counters["get_ms"] = Median(get) * 1e3;
        state.counters["get_to_bound"] = Median(get) / bound; // goal <= 1.5
    }
}
BENCHMARK(BM_CliGetAgainstExchanges)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliBackup32Concurrently(benchmark::State &state)
{
    std::vector<std::unique_ptr<SimProcess>> sims;
    QTemporaryDir dir;
    QString targets;
    for (int i = 0; i < 32; ++i) {
        sims.push_back(std::make_unique<SimProcess>());
        if (!StartSim(state, *sims.back()))
            return;
        targets += Tcp(*sims.back()) + "\n";
    }
    QFile list(dir.filePath("targets"));
    if (!list.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no target list");
        return;
    }
    list.write(targets.toLatin1());
    list.close();
    for (auto _ : state) {
        std::vector<double> one, all;
        if (!TimeRunsInTurn(state, 7, {"--tcp", Tcp(*sims[0]), "get", "-o", dir.filePath("one.ini")},
                            {"--targets", list.fileName(), "get", "-o", dir.filePath("all")}, one, all))
            return;
        state.counters["one_ms"] = Median(one) * 1e3;
        state.counters["thirtytwo_ms"] = Median(all) * 1e3;
        state.counters["thirtytwo_to_one"] = Median(all) / Median(one); // goal <= 2
    }
}
BENCHMARK(BM_CliBackup32Concurrently)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliStreamRate(benchmark::State &state)
{
    SimProcess sim;
    QTemporaryDir dir;
    if (!StartSim(state, sim))
        return;
    for (auto _ : state) {
        // The bound's exchange as the stream makes it: after its pause, not back to back.
        const double exchange = OneExchange(sim.tcpPort, framePause);
        const double backToBack = OneExchange(sim.tcpPort);
        const double cpuBefore = ChildCpuSeconds();
        double wall = 0;
        const int frames = 400;
        const QString out = dir.filePath("s.jsonl");
        if (!RunCli({"--tcp", Tcp(sim), "stream", "--count", QString::number(frames), "--format", "jsonl", "-o", out},
                    &wall)) {
            state.SkipWithError("tinctor-cli failed");
            return;
        }
        const double cpu = ChildCpuSeconds() - cpuBefore;
        // The loop's own rate, from the stamps of the first and last frame: process start and
        // connection are not part of the bound.
        QFile f(out);
        f.open(QIODevice::ReadOnly);
        const QList<QByteArray> lines = f.readAll().split('\n');
        auto stamp = [](const QByteArray &line) {
            return QDateTime::fromString(QString::fromLatin1(line.mid(9, 23)), Qt::ISODateWithMs).toMSecsSinceEpoch();
        };
        const double span = (stamp(lines[frames - 1]) - stamp(lines[0])) / 1e3;
        const double rate = (frames - 1) / span;
        state.counters["exchange_ms"] = exchange * 1e3;
        state.counters["exchange_back_to_back_ms"] = backToBack * 1e3;
        state.counters["frames_per_s"] = rate;
        state.counters["rate_to_bound"] = rate * (framePause + exchange); // goal >= 0.98
        state.counters["rate_to_bound_back_to_back"] = rate * (framePause + backToBack);
        state.counters["cpu_share"] = cpu / wall;                   // goal < 0.05
    }
}
BENCHMARK(BM_CliStreamRate)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
