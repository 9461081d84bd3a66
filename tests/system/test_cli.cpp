// tinctor-cli against tinctor-sim, over TCP and a pseudo-terminal, as a script would run it.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <memory>

#include "support/sim_process.cpp"

namespace {

// code stays -1 unless the process exits normally.
struct CliRun {
    int code = -1;
    QString out, err;
};

// Waits up to timeoutMs. On time-out the CLI is killed and reaped, and err reads "did not finish"
// with code -1.
CliRun RunCli(const QStringList &args, int timeoutMs = 30000)
{
    QProcess p;
    p.start(TINCTOR_CLI_PATH, args);
    CliRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "did not finish";
        return r;
    }
    // A crash or a signal gives -1 instead of an exit code.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QStringList Lines(const QString &text)
{
    // Empty lines are dropped, so a trailing newline adds no entry.
    return text.split('\n', Qt::SkipEmptyParts);
}

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    // An unreadable file gives an empty array, which the comparisons then catch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Line `line` (1-based) of a parameter file set to `value`.
void SetFileWord(const QString &path, int line, int value)
{
    // Latin-1 maps bytes one to one. split keeps the empty piece after the final newline, so the
    // join restores it.
    QStringList lines = QString::fromLatin1(FileBytes(path)).split('\n');
    // The value is right-aligned in 10 characters: 777 becomes seven spaces followed by "777".
    lines[line - 1] = QString("%1").arg(value, 10);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join('\n').toLatin1());
}

// Polls cond every 5 ms without running the Qt event loop, and returns false once ms have passed.
template <class Cond> bool WaitUntil(Cond cond, int ms)
{
    QDeadlineTimer deadline(ms);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

class CliOverLine : public ::testing::TestWithParam<bool> {
protected:
    SimProcess sim;
    QTemporaryDir dir;

    void SetUp() override
    {
        sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
        // A parameter of false starts the sim with TCP; true starts it with a pseudo-terminal.
        ASSERT_TRUE(sim.Start(!Pty(), Pty())) << sim.error.toStdString();
    }
    bool Pty() const { return GetParam(); }
    QStringList Target() const
    {
        if (Pty())
            return {"--device", QString::fromStdString(sim.ptyPath), "--baud", "19200"};
        return {"--tcp", QString("127.0.0.1:%1").arg(sim.tcpPort)};
    }
    QString Path(const char *name) const { return dir.filePath(name); }
    size_t Requests()
    {
        // Counts the frames the sim received, not the ones it sent.
        const std::vector<SimFrame> log = sim.Log();
        return size_t(std::count_if(log.begin(), log.end(), [](const SimFrame &f) { return !f.tx; }));
    }
};

TEST_P(CliOverLine, GetSendGetRoundTripIsIdenticalAndReachesTheSensor)
{
    CliRun r = RunCli(Target() << "get" << "-o" << Path("a.ini"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(" ok " + Path("a.ini") + "\n")) << r.out.toStdString();
    // A fresh get writes a 247-line file.
    ASSERT_EQ(Lines(QString::fromLatin1(FileBytes(Path("a.ini")))).size(), 247);

    SetFileWord(Path("a.ini"), 1, 777);   // power
    SetFileWord(Path("a.ini"), 30, 4242); // last spare word
    SetFileWord(Path("a.ini"), 247, 9);   // hold of row 30
    // Three changed words are sent with --verify.
    r = RunCli(Target() << "send" << "--verify" << Path("a.ini"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    r = RunCli(Target() << "get" << "-o" << Path("b.ini"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Reading back gives the edited file byte for byte, so each changed word reached the sensor.
    EXPECT_EQ(FileBytes(Path("b.ini")), FileBytes(Path("a.ini")));
}

TEST_P(CliOverLine, BadFileIsRefusedWithItsLineAndNothingIsSent)
{
    CliRun r = RunCli(Target() << "get" << "-o" << Path("a.ini"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A value the file check refuses. The log is cleared, so any request made by send would show.
    SetFileWord(Path("a.ini"), 200, 70000);
    sim.Control("log clear");
    r = RunCli(Target() << "send" << Path("a.ini"));
    // Exit 5 with the line number, and no request at all.
    EXPECT_EQ(r.code, 5);
    EXPECT_TRUE(r.err.contains("Line 200")) << r.err.toStdString();
    EXPECT_EQ(Requests(), 0u);
}

TEST_P(CliOverLine, StreamGivesThatManyLinesWithTheTenMillisecondPause)
{
    CliRun r = RunCli(Target() << "stream" << "--count" << "25" << "-o" << Path("s.tsv"));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // Records end in CRLF. 26 lines are the header plus 25 records, and 10 tabs mean 11 fields.
    const QStringList lines = QString::fromLatin1(FileBytes(Path("s.tsv"))).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 26); // header and 25 records
    EXPECT_TRUE(lines[0].startsWith("DATE\tTIME\tRED"));
    for (int i = 1; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].count('\t'), 10) << lines[i].toStdString();
    // Between an answer and the next request at least 10 ms, by the sim's own clock.
    double lastAnswer = -1;
    int requests = 0;
    for (const SimFrame &f : sim.Log()) {
        if (f.tx) {
            lastAnswer = f.ms;
            continue;
        }
        ++requests;
        if (lastAnswer >= 0) {
            EXPECT_GE(f.ms - lastAnswer, 10.0);
        }
    }
    EXPECT_EQ(requests, 25);
}

// Each CliOverLine test runs twice, named Tcp and Pty.
INSTANTIATE_TEST_SUITE_P(Lines, CliOverLine, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Pty" : "Tcp"; });

class CliAlone : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(CliAlone, TimeOutAndRefusedAnswerGiveTheirExitCodes)
{
    SimProcess silent, refusing;
    // One sim never answers and the other gives a wrong echo; neither is given onFailure.
    ASSERT_TRUE(silent.Start(true, false, {"--fault", "noanswer"}));
    ASSERT_TRUE(refusing.Start(true, false, {"--fault", "echo code 2 row 12"}));
    CliRun r = RunCli({"--tcp", QString("127.0.0.1:%1").arg(silent.tcpPort), "calib", "get"});
    // The silent sim gives exit 3 and "time-out".
    EXPECT_EQ(r.code, 3);
    EXPECT_TRUE(r.err.contains("time-out")) << r.err.toStdString();

    const QString file = dir.filePath("p.ini");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 247 zero words, each right-aligned in 10 characters.
    for (int k = 0; k < 247; ++k)
        f.write("         0\n");
    f.close();
    r = RunCli({"--tcp", QString("127.0.0.1:%1").arg(refusing.tcpPort), "send", "--eeprom", file});
    // Exit 4, and the error names the frame and row whose echo was wrong.
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(r.err.contains("frame 15 (write row 12)")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("wrong echo")) << r.err.toStdString();
}

TEST_F(CliAlone, UsageErrorsAreTold)
{
    // Exit 2 for usage errors: no target, an unknown command, a target without host:port. --help
    // exits 0.
    EXPECT_EQ(RunCli({"get", "-o", "x"}).code, 2);
    EXPECT_EQ(RunCli({"--tcp", "127.0.0.1:1", "frobnicate"}).code, 2);
    EXPECT_EQ(RunCli({"--tcp", "nohostport", "identify"}).code, 2);
    const CliRun help = RunCli({"stream", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--format tsv|csv|jsonl"));
}

TEST_F(CliAlone, CtrlCDuringStreamLeavesACompleteFile)
{
    SimProcess sim;
    ASSERT_TRUE(sim.Start(true, false));
    const QString file = dir.filePath("s.tsv");
    QProcess p;
    p.start(TINCTOR_CLI_PATH, {"--tcp", QString("127.0.0.1:%1").arg(sim.tcpPort), "stream", "-o", file});
    ASSERT_TRUE(p.waitForStarted());
    // Six CRLFs means the header and five records were written before the interrupt.
    ASSERT_TRUE(WaitUntil([&] { return FileBytes(file).count("\r\n") >= 6; }, 10000));
    ::kill(pid_t(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(5000));
    // After SIGINT the CLI must exit normally with 0, leaving only complete records.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    const QByteArray bytes = FileBytes(file);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    for (const QString &line : QString::fromLatin1(bytes).split("\r\n", Qt::SkipEmptyParts).mid(1))
        EXPECT_EQ(line.count('\t'), 10) << line.toStdString();
}

// Eight sensors connected and read together: one that does not answer and a server that refuses
// the connection each fail alone, with the others' sets written.
TEST_F(CliAlone, EightSensorsAtOnceOneSilentOneUnreachable)
{
    std::vector<std::unique_ptr<SimProcess>> sims;
    QStringList labels;
    for (int i = 0; i < 8; ++i) {
        sims.push_back(std::make_unique<SimProcess>());
        // The sim at index 5 never answers.
        ASSERT_TRUE(sims.back()->Start(true, false, i == 5 ? QStringList{"--fault", "noanswer"} : QStringList{}));
        labels << QString("127.0.0.1:%1").arg(sims.back()->tcpPort);
    }
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // A port that was free and is now closed is inserted at index 2. This moves the silent sim to
    // index 6 and makes nine targets.
    labels.insert(2, QString("127.0.0.1:%1").arg(probe.serverPort()));
    probe.close(); // nobody listens there now
    QFile list(dir.filePath("targets"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The "# " line must not count as a target: the output holds nine lines, one per target, in
    // file order.
    list.write(("# the line\n" + labels.join('\n') + '\n').toLatin1());
    list.close();

    const CliRun r = RunCli({"--targets", list.fileName(), "get", "-o", dir.filePath("sets")});
    // Exit 3, as for a time-out, while the other targets still succeed.
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    const QStringList lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 9) << r.out.toStdString();
    for (int i = 0; i < 9; ++i) {
        const char *outcome = i == 2 ? "failed: " : i == 6 ? "time-out" : "ok";
        EXPECT_TRUE(lines[i].startsWith(labels[i] + ' ' + outcome)) << lines[i].toStdString();
    }
    EXPECT_TRUE(lines[2].contains("connection refused")) << lines[2].toStdString();
    // Seven sets are written: nine targets minus the refused one and the silent one.
    EXPECT_EQ(QDir(dir.filePath("sets")).entryList(QDir::Files).size(), 7);
}

} // namespace
