// Start-up time from process start to the main window shown, painted and idle, with no sensor
// reachable (the settings point at a closed loopback port, so the connection is refused at once),
// and the resident memory after start-up. The same executable serves as the measured child process.
// Both children count to their window's first paint: a window shown but not yet drawn is nothing
// an operator can see, and a bare window that reports before its paint would leave out the
// backing store every window pays for.
#include "app/startup.h"
#include "platform/ui.h"
#include "uir_ids.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

const char *selfPath;

long ResidentKb()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void ReportIdle()
{
    printf("idle %ld\n", ResidentKb());
    fflush(stdout);
}

// Calls then() on the first turn of the event loop after the window has been painted.
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget *window, std::function<void()> then) : then(std::move(then))
    {
        if (window)
            window->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { then(); });
        }
        return false;
    }

private:
    std::function<void()> then;
};

// Child: the real program start-up on the real resource.
int ChildProgram(const char *programDir, const char *resource)
{
    int argc = 1;
    char *argv[] = {const_cast<char *>("tinctor"), nullptr};
    QApplication app(argc, argv);
    StartOptions opts;
    opts.programDir = programDir;
    opts.resourcePath = resource;
    // The program paints while it tries the connection, before its loop runs.
    static bool painted = false;
    struct PaintWatch : QObject {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
                painted = true;
            return false;
        }
    } watch;
    app.installEventFilter(&watch);
    opts.onRunning = [] {
        auto report = [] {
            ReportIdle();
            CallPanelCallback(mainpanel, EVENT_CLOSE);
        };
        if (painted)
            report();
        else
            new AfterFirstPaint(static_cast<QWidget *>(PanelWidget(mainpanel)), report);
    };
    return TinctorMain(argc, argv, opts);
}

// Child: an empty Qt window, the floor any Qt program pays. Unpainted, it reports as soon as the
// loop runs, before its first paint: the measure of earlier figures, kept to compare with them.
int ChildBare(bool painted)
{
    int argc = 1;
    char *argv[] = {const_cast<char *>("bare"), nullptr};
    QApplication app(argc, argv);
    QWidget w;
    w.resize(1010, 720);
    auto report = [] { ReportIdle(); QCoreApplication::quit(); };
    AfterFirstPaint afterPaint(painted ? &w : nullptr, report);
    w.show();
    if (!painted)
        QMetaObject::invokeMethod(&app, report, Qt::QueuedConnection);
    return app.exec();
}

int ClosedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort(); // closed again when s goes
}

// Runs one child and returns the seconds until it reported idle; rssKb gets its memory.
double RunChild(const QStringList &args, long *rssKb)
{
    QProcess p;
    p.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }());
    QElapsedTimer t;
    t.start();
    p.start(selfPath, args);
    double seconds = -1;
    while (p.waitForReadyRead(10000)) {
        const QByteArray out = p.readAllStandardOutput();
        const qsizetype at = out.indexOf("idle ");
        if (at >= 0) {
            seconds = t.nsecsElapsed() / 1e9;
            *rssKb = out.mid(at + 5).trimmed().toLong();
            break;
        }
    }
    p.waitForFinished(10000);
    return seconds;
}

void BM_StartupToIdle(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile settings(dir.filePath("ComSettings.cfg"));
    settings.open(QIODevice::WriteOnly);
    settings.write(QString("1\n1\n1\n127.0.0.1\n%1\n").arg(ClosedPort()).toUtf8());
    settings.close();
    long rss = 0, bareRss = 0;
    double total = 0, bareTotal = 0, unpaintedTotal = 0;
    for (auto _ : state) {
        const double s = RunChild({"--child-program", dir.path(), TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"}, &rss);
        if (s < 0) {
            state.SkipWithError("the program did not come up");
            return;
        }
        bareTotal += RunChild({"--child-bare"}, &bareRss);
        unpaintedTotal += RunChild({"--child-bare-unpainted"}, &bareRss);
        total += s;
        state.SetIterationTime(s);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["startup_s"] = total / n;
    state.counters["vs_goal_0.5s"] = total / n / 0.5;
    state.counters["vs_bare_qt_window"] = total / bareTotal;
    state.counters["vs_bare_unpainted"] = total / unpaintedTotal;
    state.counters["rss_MB"] = rss / 1024.0;
    state.counters["rss_vs_goal_80MB"] = rss / 1024.0 / 80.0;
}
BENCHMARK(BM_StartupToIdle)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    selfPath = argv[0];
    if (argc == 4 && strcmp(argv[1], "--child-program") == 0)
        return ChildProgram(argv[2], argv[3]);
    if (argc == 2 && strcmp(argv[1], "--child-bare") == 0)
        return ChildBare(true);
    if (argc == 2 && strcmp(argv[1], "--child-bare-unpainted") == 0)
        return ChildBare(false);
    int qargc = 1;
    QCoreApplication app(qargc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
