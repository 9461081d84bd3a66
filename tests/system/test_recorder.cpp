// Recording against tinctor-sim: by interval for a count or until stopped, by hand while the live
// loop runs, and every frame the sensor sends by itself, over TCP/IP and over a serial line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

#include "app/startup.h"
#include "display/graphpanel.h"
#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "link/transport.h"
#include "platform/rs232.h"
#include "record/recorder.h"
#include "record/recordfile.h"
#include "support/program_sim.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"

namespace {

// The values of a sim data frame (18 words) as a record line writes them after the time stamp.
std::string LineValues(const std::vector<uint16_t> &w)
{
    // Words 2 to 8 go out in order, then word 15 as a signed delta C, then word 12. Nine values
    // joined by eight tabs, the same layout RecordValues builds from the data record.
    return std::to_string(w[2]) + "\t" + std::to_string(w[3]) + "\t" + std::to_string(w[4]) + "\t" +
           std::to_string(w[5]) + "\t" + std::to_string(w[6]) + "\t" + std::to_string(w[7]) + "\t" +
           std::to_string(w[8]) + "\t" + std::to_string(int16_t(w[15])) + "\t" + std::to_string(w[12]);
}

// The same for the current data record.
std::string RecordValues()
{
    return std::to_string(dataR) + "\t" + std::to_string(dataG) + "\t" + std::to_string(dataB) + "\t" +
           std::to_string(dataX) + "\t" + std::to_string(dataY) + "\t" + std::to_string(dataINT) + "\t" +
           std::to_string(dataCOL) + "\t" + std::to_string(dataDeltaC) + "\t" + std::to_string(dataTemp);
}

// The lines of the file without their CR LF; every line must end with CR LF.
std::vector<std::string> FileLines(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    std::vector<std::string> lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    std::string text = f.readAll().toStdString();
    for (size_t pos = 0; pos < text.size();) {
        // Text after the last CR LF that has no CR LF of its own fails the test and is not
        // returned as a line.
        const size_t end = text.find("\r\n", pos);
        EXPECT_NE(end, std::string::npos) << "line without CR LF";
        if (end == std::string::npos)
            break;
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// A record line's values: everything after date and time; checks the line has 11 fields.
std::string Values(const std::string &line)
{
    // The 11 fields are date, time and the nine values, so a well-formed line has exactly 10 tabs.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 10) << line;
    // Cuts after the second tab: "d\tt\t5\t6..." gives "5\t6...". With fewer than two tabs,
    // `second` is npos and the whole line comes back.
    const size_t second = line.find('\t', line.find('\t') + 1);
    return second == std::string::npos ? line : line.substr(second + 1);
}

// Returns the second value of a record line, which is word 3 of the frame in LineValues order.
// stoi stops at the tab after it.
uint16_t ValueG(const std::string &line)
{
    const std::string v = Values(line);
    const size_t tab = v.find('\t');
    return uint16_t(std::stoi(v.substr(tab + 1)));
}

// Runs `step` every couple of milliseconds while the recording processes events.
std::unique_ptr<QTimer> Every(std::function<void()> step)
{
    // Each 2 ms tick runs `step` in the event loop that the recording under test keeps processing.
    // The returned pointer owns the timer, which stops when it goes out of scope at the end of the
    // test.
    auto t = std::make_unique<QTimer>();
    t->setInterval(2);
    QObject::connect(t.get(), &QTimer::timeout, step);
    t->start();
    return t;
}

// Ends a loop that did not reach its condition, so a fault fails the test instead of hanging it.
std::unique_ptr<QTimer> Deadline(double seconds)
{
    auto t = std::make_unique<QTimer>();
    t->setSingleShot(true);
    QObject::connect(t.get(), &QTimer::timeout, [] {
        ADD_FAILURE() << "deadline: recording stopped by the test";
        // Clearing sensor::poll ends the running loop, so the blocking callback returns and the
        // failed expectations can be reported.
        sensor::poll = 0;
    });
    t->start(int(seconds * 1000));
    return t;
}

std::string NotOpenText(int spaces)
{
    // Only the run of spaces differs between the two texts the tests look for (34 and 42 spaces).
    return " Make sure, that the file is not opened by any other program." + std::string(spaces, ' ') +
           "\n Otherwise it can not be saved.";
}

bool Shown(const std::string &title, const std::string &text)
{
    // Searches every popup recorded since the last PopupSeamClear, matching title and text
    // exactly.
    for (const PopupRecord &r : PopupSeamRecords())
        if (r.title == title && r.text == text)
            return true;
    return false;
}

// What the recorder tests share, whichever link the program uses.
struct RecorderSteps {
    std::string path;

    void ChooseFile(const QTemporaryDir &dir, const char *name)
    {
        // The path is queued as the file dialog's answer before SELRECFILE is committed. The popup
        // log is then cleared, so later Shown checks see only the recording's popups.
        path = dir.filePath(name).toStdString();
        PopupSeamPushFile(path);
        CallCtrlCallback(recpanel, RECP_SELRECFILE, EVENT_COMMIT);
        ASSERT_EQ(recFileName, path);
        PopupSeamClear();
    }

    static void SetMode(int mode)
    {
        // The commit after setting the value makes the program act on the new mode, as it would on
        // an operator's change.
        SetCtrlVal(recpanel, RECP_MODE, mode);
        CallCtrlCallback(recpanel, RECP_MODE, EVENT_COMMIT);
    }

    // Triggered recording: `disturb` runs once three lines are in, the recording stops three
    // lines after it. False when it did not get that far.
    static bool RunTriggered(const std::function<void()> &disturb)
    {
        // step runs 0 → 1 → 2: waiting for three lines, disturbed and waiting for three more, then
        // STOP pressed.
        int step = 0, resumedAt = 0;
        auto script = Every([&] {
            const int counter = GetCtrlInt(recpanel, RECP_COUNTER);
            if (step == 0 && counter >= 3) {
                step = 1;
                disturb();
                // resumedAt is read after `disturb`, so lines recorded while it ran do not count
                // toward the three that must follow.
                resumedAt = GetCtrlInt(recpanel, RECP_COUNTER);
            } else if (step == 1 && counter >= resumedAt + 3) {
                step = 2;
                CallCtrlCallback(recpanel, RECP_STOPTRIG, EVENT_COMMIT);
            }
        });
        auto deadline = Deadline(10);
        CallCtrlCallback(recpanel, RECP_STARTTRIG, EVENT_COMMIT);
        // The STARTTRIG callback returns only once the recording has ended, so `step` is final
        // here. 2 means the script reached its own STOP and not the deadline.
        return step == 2;
    }

    // The record lines below the header.
    std::vector<std::string> Records()
    {
        std::vector<std::string> lines = FileLines(path);
        EXPECT_FALSE(lines.empty());
        if (lines.empty())
            return lines;
        // The header line must equal recFileHeader, including its CR LF, before it is dropped.
        EXPECT_EQ(lines[0] + "\r\n", recFileHeader);
        lines.erase(lines.begin());
        return lines;
    }
};

class Recorder : public ProgramWithSim, public RecorderSteps {
protected:
    // Data frames the sim sent with the answer mark it was given.
    std::vector<std::vector<uint16_t>> DataFrames(uint16_t mark = answerMark)
    {
        // Keeps answers of 18 words with `mark` in word 0 and CMD_GET_DATA in word 1. Passing a
        // different mark lets a test find the frames the sim sent with a wrong one.
        std::vector<std::vector<uint16_t>> out;
        for (const auto &w : Frames(true))
            if (w.size() == 18 && w[0] == mark && w[1] == CMD_GET_DATA)
                out.push_back(w);
        return out;
    }
};

} // namespace

TEST_F(Recorder, CountModeRecordsTheSetNumberOfValuesOneIntervalApart)
{
    sim.Control("target 3"); // too dark to classify: no colour, delta C -1
    ChooseFile(program.dir, "count.dat");
    SetMode(RECMODE_COUNT);
    // Three values one second apart.
    SetCtrlVal(recpanel, RECP_INTERVAL, 1);
    SetCtrlVal(recpanel, RECP_RECVAL, 3);
    std::vector<int> remaining;
    bool lockedWhileRunning = true;
    auto sampler = Every([&] {
        // Samples only while the loop runs and once the first value is recorded.
        if (sensor::poll != 1 || GetCtrlInt(recpanel, RECP_RECORDED) == 0)
            return;
        const int r = GetCtrlInt(recpanel, RECP_REMAINING);
        // Each distinct REMAINING value is kept once. With three values it reads 2 after the first
        // and 1 after the second; the 0 after the third is only seen after the loop.
        if (remaining.empty() || remaining.back() != r)
            remaining.push_back(r);
        // Starts true, and any single sample with one of these controls unlocked makes it false
        // for good.
        lockedWhileRunning = lockedWhileRunning && IsCtrlIndicator(recpanel, RECP_START) &&
                             IsCtrlIndicator(recpanel, RECP_INTERVAL) && IsCtrlIndicator(recpanel, RECP_RECVAL) &&
                             GetCtrlColor(recpanel, RECP_START, COLOR_BUTTON) == 0xFF0000 &&
                             IsCtrlDimmed(mainpanel, MAINP_GO) && !IsCtrlDimmed(recpanel, RECP_STOP);
    });
    auto deadline = Deadline(10);
    const double start = Timer();
    CallCtrlCallback(recpanel, RECP_START, EVENT_COMMIT);
    const double took = Timer() - start;

    EXPECT_EQ(remaining, (std::vector<int>{2, 1}));
    EXPECT_EQ(GetCtrlInt(recpanel, RECP_REMAINING), 0);
    EXPECT_EQ(GetCtrlInt(recpanel, RECP_RECORDED), 3);
    EXPECT_TRUE(lockedWhileRunning);
    // Three values one interval apart take two intervals, 2 s. Staying under 2.9 s shows no third
    // interval is spent after the last value.
    EXPECT_GE(took, 2.0);
    EXPECT_LT(took, 2.9) << "no wait after the last value";
    // One request per interval, timed from the start of each cycle.
    std::vector<double> requests;
    for (const SimFrame &f : sim.Log())
        if (!f.tx)
            requests.push_back(f.ms / 1000);
    ASSERT_EQ(requests.size(), 3u);
    for (size_t i = 1; i < requests.size(); ++i) {
        // Gaps between requests on the sim's clock must be close to the 1 s interval: no shorter
        // than 0.98 s and under 1.25 s.
        EXPECT_GE(requests[i] - requests[i - 1], 0.98);
        EXPECT_LT(requests[i] - requests[i - 1], 1.25);
    }
    const auto sent = DataFrames();
    const auto lines = Records();
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(sent.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(Values(lines[i]), LineValues(sent[i]));
        EXPECT_NE(lines[i].find("\t255\t-1\t"), std::string::npos) << lines[i];
    }
    EXPECT_EQ(GraphPlotCount(graphpanel, GRAPHP_GRAPHRED), 3);
    EXPECT_EQ(GetCtrlInt(graphpanel, GRAPHP_TEMP), sent.back()[12]);
    // The file-name check and the warning about the file being open elsewhere both come before
    // recording; the saved note comes after it.
    EXPECT_TRUE(Shown("ATTENTION!", "Are you sure, that you have selected the right file name?"));
    EXPECT_TRUE(Shown("ATTENTION!", NotOpenText(34)));
    EXPECT_TRUE(Shown("INFO!", "File has been saved!"));
    // Once the count is done, START and INTERVAL are operable again and GO is no longer dimmed.
    EXPECT_FALSE(IsCtrlIndicator(recpanel, RECP_START));
    EXPECT_FALSE(IsCtrlIndicator(recpanel, RECP_INTERVAL));
    EXPECT_EQ(GetCtrlColor(recpanel, RECP_START, COLOR_BUTTON), 0xE0E0E0);
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
}

TEST_F(Recorder, NoToTheFileQuestionRecordsNothing)
{
    ChooseFile(program.dir, "declined.dat");
    SetMode(RECMODE_COUNT);
    // The queued confirm answers the file question with No, so START returns without sending any
    // request or writing any line after the header.
    PopupSeamPushConfirm(0);
    CallCtrlCallback(recpanel, RECP_START, EVENT_COMMIT);
    EXPECT_TRUE(Records().empty());
    EXPECT_TRUE(Frames(false).empty());
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
}

TEST_F(Recorder, StopDuringTheIntervalWaitEndsAtOnceWithoutAFurtherLine)
{
    ChooseFile(program.dir, "stop.dat");
    SetMode(RECMODE_CONTINUOUS);
    // A 5 s interval puts the STOP, pressed after the first line, inside the interval wait.
    SetCtrlVal(recpanel, RECP_INTERVAL, 5);
    double stoppedAt = 0;
    auto stopper = Every([&] {
        // The stoppedAt guard makes STOP fire only once.
        if (stoppedAt == 0 && GetCtrlInt(recpanel, RECP_COUNTER) == 1) {
            stoppedAt = Timer();
            CallCtrlCallback(recpanel, RECP_STOP, EVENT_COMMIT);
        }
    });
    auto deadline = Deadline(10);
    const double start = Timer();
    CallCtrlCallback(recpanel, RECP_START, EVENT_COMMIT);
    const double end = Timer();
    ASSERT_GT(stoppedAt, 0);
    // Ending within 0.2 s of STOP shows the wait is cut short instead of running out its 5 s.
    EXPECT_LT(end - stoppedAt, 0.2);
    EXPECT_LT(end - start, 1.0);
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_EQ(Frames(false).size(), 1u);
}

// After a time-out the loop ends; its last line repeats the last frame that came.
TEST_F(Recorder, SensorFallingSilentEndsTheRecordingAfterALineWithTheLastValues)
{
    ChooseFile(program.dir, "silent.dat");
    SetMode(RECMODE_CONTINUOUS);
    // Interval 0 so each request follows the previous line directly.
    SetCtrlVal(recpanel, RECP_INTERVAL, 0);
    // The third request goes unanswered. Two data frames come, and the third line repeats the
    // second frame's values, as checked below.
    sim.Control("fault noanswer at 3");
    ShortenAnswerTimeout();
    auto deadline = Deadline(10);
    CallCtrlCallback(recpanel, RECP_START, EVENT_COMMIT);
    const auto lines = Records();
    ASSERT_EQ(lines.size(), 3u);
    const auto sent = DataFrames();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(Values(lines[1]), LineValues(sent[1]));
    EXPECT_EQ(Values(lines[2]), LineValues(sent[1]));
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    // The repeated line is counted too, making 3.
    EXPECT_EQ(GetCtrlInt(recpanel, RECP_COUNTER), 3);
}

TEST_F(Recorder, LinesThatCouldNotBeWrittenAreReportedInsteadOfSaved)
{
    // A path inside a folder that does not exist, set directly without the file dialog, so every
    // line write fails.
    recFileName = program.dir.filePath("no-such-folder/rec.dat").toStdString();
    SetMode(RECMODE_COUNT);
    SetCtrlVal(recpanel, RECP_INTERVAL, 0);
    SetCtrlVal(recpanel, RECP_RECVAL, 2);
    auto deadline = Deadline(10);
    CallCtrlCallback(recpanel, RECP_START, EVENT_COMMIT);
    // Both requests still go out, and the failure is reported once at the end with the number of
    // lost lines.
    EXPECT_EQ(DataFrames().size(), 2u);
    EXPECT_FALSE(Shown("INFO!", "File has been saved!"));
    const auto &shown = PopupSeamRecords();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "ATTENTION!");
    EXPECT_NE(shown.back().text.find(" 2 lines could not be written"), std::string::npos) << shown.back().text;
    EXPECT_NE(shown.back().text.find(recFileName), std::string::npos);
}

TEST_F(Recorder, ManualRecordingWritesTheFrameTheLiveLoopShowsAtEachPress)
{
    ChooseFile(program.dir, "manual.dat");
    SetMode(RECMODE_MANUAL);
    std::vector<std::string> expected;
    double lastPress = 0;
    auto presser = Every([&] {
        // Presses only while the live loop runs and once dataR is no longer 0, and at most once
        // every 50 ms, so each press sees a newer frame.
        if (sensor::poll != 1 || dataR == 0 || Timer() - lastPress < 0.05)
            return;
        // After three presses STOP ends GO, which is what lets the GO callback below return.
        if (expected.size() == 3) {
            CallCtrlCallback(mainpanel, MAINP_STOP, EVENT_COMMIT);
            return;
        }
        // The expected line is taken from the data record just before the press, and the written
        // line must match it.
        expected.push_back(RecordValues());
        CallCtrlCallback(recpanel, RECP_MANUAL, EVENT_COMMIT);
        lastPress = Timer();
    });
    auto deadline = Deadline(10);
    CallCtrlCallback(mainpanel, MAINP_GO, EVENT_COMMIT);
    const auto lines = Records();
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(Values(lines[i]), expected[i]);
    EXPECT_EQ(GetCtrlInt(recpanel, RECP_RECORDED), 3);
    // otcrec counts the manual lines written, 3 here.
    EXPECT_EQ(otcrec, 3);
    EXPECT_EQ(GraphPlotCount(graphpanel, GRAPHP_GRAPHINT), 3);
    EXPECT_FALSE(IsCtrlDimmed(recpanel, RECP_MANUAL));
}

// A press whose line cannot be written says so and counts nothing; counts go past 65535.
TEST_F(Recorder, ManualLinesThatCouldNotBeWrittenAreReportedAndNotCounted)
{
    recFileName = program.dir.filePath("no-such-folder/rec.dat").toStdString();
    SetMode(RECMODE_MANUAL);
    // Starts at the 16-bit limit to show the count carries on past it.
    otcrec = 65535;
    CallCtrlCallback(recpanel, RECP_MANUAL, EVENT_COMMIT);
    // The failed press leaves the count unchanged.
    EXPECT_EQ(otcrec, 65535u);
    const auto &shown = PopupSeamRecords();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "ATTENTION!");
    EXPECT_NE(shown.back().text.find(" 1 line could not be written"), std::string::npos) << shown.back().text;

    ChooseFile(program.dir, "manual.dat");
    // Cleared so the check below sees that a press with a writable file raises no popup.
    PopupSeamClear();
    CallCtrlCallback(recpanel, RECP_MANUAL, EVENT_COMMIT);
    EXPECT_TRUE(PopupSeamRecords().empty());
    EXPECT_EQ(otcrec, 65536u);
    EXPECT_EQ(GetCtrlString(recpanel, RECP_RECORDED), "65536");
    // A counter value of 123456 must also show in full, not cut to 16 bits.
    SetCtrlVal(recpanel, RECP_COUNTER, 123456.0);
    EXPECT_EQ(GetCtrlString(recpanel, RECP_COUNTER), "123456");
}

// A frame without the answer mark among those the sensor sends by itself is not recorded.
TEST_F(Recorder, TriggeredRecordingTakesEveryFrameTheSensorSendsAndIgnoresAWrongMark)
{
    ChooseFile(program.dir, "trig.dat");
    SetMode(RECMODE_TRIGGERED);
    ASSERT_TRUE(RunTriggered([&] {
        StopAutoSend();
        // Waits until the sim has two requests in its log, so the stop of automatic sending has
        // arrived before the target changes.
        ASSERT_TRUE(sim.WaitForFrames(false, 2, 2.0));
        sim.Control("target 4");
        sim.Control("fault mark code 5");
        // One GET_DATA request while the fault is set. Its answer carries a wrong mark, and
        // DataFrames(0x00A5) below finds exactly that frame.
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        SendFrame();
        ASSERT_TRUE(sim.WaitForFrames(false, 3, 2.0));
        sim.Control("target 0");
        sim.Control("fault none");
        // Automatic sending starts again with the dark target and no fault, so the lines that
        // follow count toward the three after the disturbance.
        FillTxBuf(CMD_AUTO_SEND, 1, 0, 0);
        SendFrame();
    }));

    const auto wrongMark = DataFrames(0x00A5);
    ASSERT_EQ(wrongMark.size(), 1u);
    EXPECT_GT(wrongMark[0][3], 2000) << "the white target's frame";
    const auto lines = Records();
    // The counter must match the lines written, one for each recorded frame.
    EXPECT_EQ(int(lines.size()), GetCtrlInt(recpanel, RECP_COUNTER));
    EXPECT_GE(lines.size(), 6u);
    std::set<std::string> sent;
    for (const auto &w : DataFrames())
        sent.insert(LineValues(w));
    for (const std::string &line : lines) {
        // Every line has G under 2000, so the white wrong-mark frame was left out, and each line
        // matches exactly one frame sent with the right mark.
        EXPECT_LT(ValueG(line), 2000) << line;
        EXPECT_EQ(sent.count(Values(line)), 1u) << line;
    }
    EXPECT_EQ(sim.Control("dump autosend"), QStringList{"0"}) << "automatic sending stopped at the end";
    EXPECT_TRUE(Shown("ATTENTION!", NotOpenText(42)));
    EXPECT_TRUE(Shown("INFO!", "File has been saved!"));
    EXPECT_EQ(GetCtrlColor(recpanel, RECP_STARTTRIG, COLOR_BUTTON), 0xE0E0E0);
    EXPECT_FALSE(IsCtrlDimmed(recpanel, RECP_STARTTRIG));
    EXPECT_EQ(GraphPlotCount(graphpanel, GRAPHP_GRAPHRED), int(lines.size()));
}

TEST_F(Recorder, ClosingTheRecorderStopsAutomaticSending)
{
    FillTxBuf(CMD_AUTO_SEND, 1, 0, 0);
    SendFrame();
    // Two answers show automatic sending is running before the panel is closed.
    ASSERT_TRUE(sim.WaitForFrames(true, 2, 2.0));
    CallPanelCallback(recpanel, EVENT_CLOSE);
    // The close must send a second request, after which the sim reports automatic sending off.
    ASSERT_TRUE(sim.WaitForFrames(false, 2, 2.0));
    EXPECT_EQ(sim.Control("dump autosend"), QStringList{"0"});
}

// Over a serial line the recorder takes whatever is queued once a frame's worth is there: when
// the program was busy and several frames queued up, the whole batch is dropped.
class RecorderSerial : public ::testing::Test, public RecorderSteps {
protected:
    ProgramPanels program;
    SimProcess sim;

    void SetUp() override
    {
        // The program must have started, and the sim and the pseudo-terminal must connect, before
        // any test runs.
        ASSERT_TRUE(program.started);
        sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
        ASSERT_TRUE(sim.Start(false, true)) << sim.error.toStdString();
        ASSERT_TRUE(ConnectPty(1, sim.ptyPath)) << szStatus;
    }
    // Closes the port opened in SetUp before the next test opens it again.
    void TearDown() override { CloseCom(comport); }
};

TEST_F(RecorderSerial, FramesQueuedTogetherAreDropped)
{
    ChooseFile(program.dir, "serial.dat");
    SetMode(RECMODE_TRIGGERED);
    ASSERT_TRUE(RunTriggered([&] {
        // Busy: the white target's frames pile up unread.
        sim.Control("target 4");
        // The queue length at the start, so the wait counts only bytes that arrive from here on.
        const int queued = GetInQLen(comport);
        const double until = Timer() + 2.0;
        // This callback holds the event loop, so the program reads nothing meanwhile. It waits
        // until three more frames' worth of bytes lie unread, or 2 s have passed.
        while (GetInQLen(comport) < queued + 3 * frameBytes && Timer() < until)
            SleepMs(1);
        sim.Control("target 0");
    }));

    int white = 0;
    for (const SimFrame &f : sim.Log())
        white += f.tx && f.bytes.size() == frameBytes && (uint8_t(f.bytes[6]) << 8 | uint8_t(f.bytes[7])) > 2000;
    // At least two white frames were sent, so their being dropped can be seen in the file.
    EXPECT_GE(white, 2);
    const auto lines = Records();
    EXPECT_EQ(int(lines.size()), GetCtrlInt(recpanel, RECP_COUNTER));
    EXPECT_GE(lines.size(), 6u);
    for (const std::string &line : lines)
        EXPECT_LT(ValueG(line), 2000) << "a frame of the dropped batch was recorded: " << line;
    EXPECT_TRUE(Shown("INFO!", "File has been saved!"));
}
