// Soak: GO with the data panel and its graph shown, then interval recording, each for a long
// while against tinctor-sim with a random link fault every 20 s. Reports crashes by dying, and
// measures what a short test cannot: window freezes, resident memory over the last two thirds of
// each phase, and whether every record line is complete. Run it with scripts/soak.
#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#define TINCTOR_UIR_PATH TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"
#include "display/graphs.h"
#include "display/livedisplay.h"
#include "link/frame.h"
#include "linkui/live.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "record/recorder.h"
#include "record/recordfile.h"
#include "tests/support/live_heap.h"
#include "tests/support/program_panels.h"
#include "tests/support/sim_process.cpp"
#include "uir_ids.h"

namespace {

double ResidentMb()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

struct PhaseFigures {
    const char *name = "";
    double seconds = 0;
    int runs = 0;      // how often GO or the recording had to be started (after a fault stopped it)
    int reconnects = 0;
    int faults = 0;
    double longestFreeze = 0; // longest gap between two ticks of a 50 ms timer
    std::vector<std::pair<double, double>> rss;  // (s since phase start, MB)
    std::vector<std::pair<double, double>> heap; // live heap blocks, same times
};

// Every 20 s one of: a dropped answer, an answer 2.5 s late, an answer in pieces, the connection
// closed by the server.
void InjectFault(SimProcess &sim, PhaseFigures &fig)
{
    static const char *const faults[] = {"fault noanswer at 1", "fault late 2500 at 1", "fault pieces 4 300 at 1",
                                         "close"};
    sim.Control("fault none");
    sim.Control("log clear");
    sim.Control(faults[QRandomGenerator::global()->bounded(4)]);
    ++fig.faults;
}

// Runs `start` (GO, or a recording) again whenever a fault ended it, until `seconds` are over.
void RunPhase(SimProcess &sim, PhaseFigures &fig, double seconds, void (*start)(), void (*stop)())
{
    const double t0 = Timer();
    double lastTick = t0;
    QTimer watchdog, faults, sampler, end;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        const double now = Timer();
        fig.longestFreeze = std::max(fig.longestFreeze, now - lastTick);
        lastTick = now;
    });
    QObject::connect(&faults, &QTimer::timeout, [&] { InjectFault(sim, fig); });
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        fig.rss.emplace_back(Timer() - t0, ResidentMb());
        fig.heap.emplace_back(Timer() - t0, LiveHeapBytes() / (1024.0 * 1024.0));
        PopupSeamClear(); // the seam's record of time-out popups is the test's, not the program's
    });
    bool over = false;
    end.setSingleShot(true);
    QObject::connect(&end, &QTimer::timeout, [&] {
        over = true;
        stop();
    });
    watchdog.start(50);
    faults.start(20000);
    sampler.start(10000);
    end.start(int(seconds * 1000));
    while (!over) {
        if (tcpcon != 1) {
            ConnectTcp(sim.tcpPort);
            ++fig.reconnects;
        }
        if (tcpcon == 1) {
            ++fig.runs;
            start();
        }
        lastTick = std::max(lastTick, Timer() - 0.05);
        ProcessSystemEvents();
    }
    fig.seconds = Timer() - t0;
}

void Go() { CallCtrlCallback(mainpanel, MAINP_GO, EVENT_COMMIT); }
void Stop() { CallCtrlCallback(mainpanel, MAINP_STOP, EVENT_COMMIT); }
void RecordStart() { CallCtrlCallback(recpanel, RECP_START, EVENT_COMMIT); }
void RecordStop() { CallCtrlCallback(recpanel, RECP_STOP, EVENT_COMMIT); }

// The spread of a memory series over the last two thirds of the phase.
double LateGrowth(const PhaseFigures &fig, const std::vector<std::pair<double, double>> &series)
{
    double lo = 1e9, hi = 0;
    for (const auto &[t, mb] : series)
        if (t >= fig.seconds / 3) {
            lo = std::min(lo, mb);
            hi = std::max(hi, mb);
        }
    return hi >= lo ? hi - lo : 0;
}

// Lines of the record file that do not have date, time and nine values ending in CR LF.
int BrokenLines(const std::string &path, int &lines)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = f.readAll();
    int broken = text.endsWith("\r\n") ? 0 : 1;
    lines = 0;
    const QList<QByteArray> all = text.split('\n');
    for (qsizetype i = 1; i + 1 < all.size(); ++i) { // the header first, nothing after the last LF
        ++lines;
        broken += !(all[i].endsWith('\r') && all[i].count('\t') == 10);
    }
    return broken;
}

// Under the address sanitizer resident memory holds its quarantine of freed blocks and its shadow,
// so there the live heap is the figure that shows growth; otherwise resident memory is.
double MemoryGrowth(const PhaseFigures &fig)
{
#if defined(__SANITIZE_ADDRESS__)
    return LateGrowth(fig, fig.heap);
#else
    return LateGrowth(fig, fig.rss);
#endif
}

void Report(const PhaseFigures &fig)
{
    auto first = [](const auto &s) { return s.empty() ? 0 : s.front().second; };
    auto last = [](const auto &s) { return s.empty() ? 0 : s.back().second; };
    std::printf("%-10s %7.0f s  runs %4d  reconnects %3d  faults %4d  longest freeze %5.2f s\n"
                "%-10s rss first/last %6.1f/%6.1f MB, spread over last 2/3 %5.2f MB; "
                "live heap first/last %6.1f/%6.1f MB, spread %5.2f MB\n",
                fig.name, fig.seconds, fig.runs, fig.reconnects, fig.faults, fig.longestFreeze, "",
                first(fig.rss), last(fig.rss), LateGrowth(fig, fig.rss), first(fig.heap), last(fig.heap),
                LateGrowth(fig, fig.heap));
}

} // namespace

int main(int argc, char **argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double goMinutes = 60, recMinutes = 60;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i];
        if (opt == "--go-minutes")
            goMinutes = std::atof(argv[i + 1]);
        else if (opt == "--record-minutes")
            recMinutes = std::atof(argv[i + 1]);
        else {
            std::fprintf(stderr, "usage: soak [--go-minutes M] [--record-minutes M]\n");
            return 2;
        }
    }
    ProgramPanels program;
    SimProcess sim;
    if (!program.started || !sim.Start(true, false) || !ConnectTcp(sim.tcpPort)) {
        std::fprintf(stderr, "soak: could not start the program or its sim: %s\n", sim.error.toUtf8().constData());
        return 1;
    }
    sim.onFailure = [](const QString &m) { std::fprintf(stderr, "soak: sim control: %s\n", m.toUtf8().constData()); };

    // The data panel with its colour-plane graph, as an operator watches a line.
    ShowChildPanelDisp(1);
    SetCtrlVal(datapanel, DATAP_SOURCE, 0);
    DispVis();
    InitGraphs();
    PhaseFigures go;
    go.name = "GO";
    RunPhase(sim, go, goMinutes * 60, Go, Stop);

    const std::string recPath = program.dir.filePath("soak.dat").toStdString();
    PopupSeamPushFile(recPath);
    CallCtrlCallback(recpanel, RECP_SELRECFILE, EVENT_COMMIT);
    SetCtrlVal(recpanel, RECP_MODE, RECMODE_CONTINUOUS);
    CallCtrlCallback(recpanel, RECP_MODE, EVENT_COMMIT);
    SetCtrlVal(recpanel, RECP_INTERVAL, 1);
    PopupSeamClear();
    PhaseFigures rec;
    rec.name = "recording";
    RunPhase(sim, rec, recMinutes * 60, RecordStart, RecordStop);

    int lines = 0;
    const int broken = BrokenLines(recPath, lines);
    Report(go);
    Report(rec);
    std::printf("record file: %d lines, %d incomplete\n", lines, broken);
    const bool ok = broken == 0 && go.longestFreeze <= 3.5 && rec.longestFreeze <= 3.5 && MemoryGrowth(go) <= 2 &&
                    MemoryGrowth(rec) <= 2;
    std::printf("%s\n", ok ? "soak: all limits held" : "soak: a limit was exceeded");
    return ok ? 0 : 1;
}
