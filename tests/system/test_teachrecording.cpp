// The teach panels against tinctor-sim: START records every frame until STOP or a time-out, a
// second START continues the series, and teach panel 1 captures from the live loop it starts.
#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <memory>

#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "link/transport.h"
#include "support/program_sim.h"
#include "support/sim_process.cpp"
#include "teach/teachpanel2.h"
#include "uir_ids.h"

namespace {

void PressStop()
{
    CallCtrlCallback(mainpanel, MAINP_STOP, EVENT_COMMIT);
}

// Runs `action` once the sim has sent `count` answers, counted rather than timed, so a loaded
// machine makes the test slower but never wrong. After 20 s it gives up and stops the loop.
std::unique_ptr<QTimer> AfterAnswers(SimProcess &sim, size_t count, std::function<void()> action)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    // `started` is captured once when the lambda is made, and the 10 ms polls count every answer
    // in the sim's whole log.
    QObject::connect(timer.get(), &QTimer::timeout, [t = timer.get(), &sim, count, action, started = Timer()] {
        size_t answers = 0;
        for (const SimFrame &f : sim.Log())
            answers += f.tx;
        if (answers < count && Timer() - started < 20)
            return;
        // The timer stops before the action, so the action runs only once.
        t->stop();
        if (answers < count) {
            ADD_FAILURE() << "only " << answers << " of " << count << " answers came";
            // After 20 s without enough answers, PressStop ends the loop so the test fails instead
            // of hanging.
            PressStop();
        } else {
            action();
        }
    });
    timer->start();
    return timer;
}

int Counter()
{
    return GetCtrlInt(teachpanel2, TEACHP2_COUNTER);
}

class TeachRecording : public ProgramWithSim {
protected:
    void SetUp() override
    {
        ProgramWithSim::SetUp();
        // Each test starts with teach panel 2 reset and DATAP_TEACHRECVAL committed.
        CallCtrlCallback(teachpanel2, TEACHP2_RESET, EVENT_COMMIT);
        CallCtrlCallback(datapanel, DATAP_TEACHRECVAL, EVENT_COMMIT);
    }

    // Records k = from.. hold the X, Y, INT of the answer frames in order.
    void ExpectRecorded(const std::vector<std::vector<uint16_t>> &answers, int from)
    {
        for (size_t k = 0; k < answers.size(); ++k) {
            // Each record holds X, Y and INT as doubles, compared with words 5, 6 and 7 of the
            // answer.
            const double *rec = xyibuf[from + int(k)];
            EXPECT_EQ(rec[0], answers[k][5]) << "record " << from + int(k);
            EXPECT_EQ(rec[1], answers[k][6]) << "record " << from + int(k);
            EXPECT_EQ(rec[2], answers[k][7]) << "record " << from + int(k);
        }
    }
};

} // namespace

TEST_F(TeachRecording, StartRecordsEveryFrameUntilStopAndAgainContinuesTheSeries)
{
    // A marker in the live display, which the recording must leave untouched.
    SetCtrlVal(datapanel, DATAP_DISPRED, 12345);
    bool dimmed = false;
    // Looks at the buttons after two answers, while the recording still runs.
    auto check = AfterAnswers(sim, 2, [&] {
        dimmed = IsCtrlDimmed(teachpanel2, TEACHP2_START) && IsCtrlDimmed(mainpanel, MAINP_GO);
    });
    // STOP after five answers. More may arrive before it takes effect, hence ASSERT_GE below.
    auto stop = AfterAnswers(sim, 5, PressStop);
    CallCtrlCallback(teachpanel2, TEACHP2_START, EVENT_COMMIT);
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_TRUE(dimmed);
    EXPECT_FALSE(IsCtrlDimmed(teachpanel2, TEACHP2_START));
    const auto first = Frames(true);
    ASSERT_GE(first.size(), 5u);
    for (const auto &w : Frames(false))
        EXPECT_EQ(w[1], CMD_GET_DATA);
    // The counter equals the number of answers recorded.
    EXPECT_EQ(Counter(), int(first.size()));
    ExpectRecorded(first, 0);
    EXPECT_EQ(GetCtrlInt(teachpanel2, TEACHP2_X), first.back()[5]);
    EXPECT_EQ(GetCtrlInt(teachpanel2, TEACHP2_INT), first.back()[7]);
    EXPECT_EQ(GraphPlotCount(teachpanel2, TEACHP2_GRAPHYINT), int(first.size()));
    EXPECT_EQ(GetCtrlInt(datapanel, DATAP_DISPRED), 12345) << "recording leaves the live display alone";

    // Assigning `stop` destroys the first timer. The new one counts from the whole log, so it
    // fires two answers into the second run.
    stop = AfterAnswers(sim, first.size() + 2, PressStop);
    CallCtrlCallback(teachpanel2, TEACHP2_START, EVENT_COMMIT);
    const auto all = Frames(true);
    ASSERT_GT(all.size(), first.size());
    // The second run continues the series: the counter covers both runs, and records from 0 match
    // every answer in order.
    EXPECT_EQ(Counter(), int(all.size()));
    ExpectRecorded(all, 0);
}

TEST_F(TeachRecording, ASensorThatFallsSilentEndsTheRecordingAndTheValuesStay)
{
    // The sixth request is unanswered, leaving five answers to be recorded.
    sim.Control("fault noanswer at 6");
    ShortenAnswerTimeout();
    CallCtrlCallback(teachpanel2, TEACHP2_START, EVENT_COMMIT);
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    const auto answers = Frames(true);
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(Counter(), 5);
    ExpectRecorded(answers, 0);
    EXPECT_FALSE(IsCtrlDimmed(teachpanel2, TEACHP2_START));
}

TEST_F(TeachRecording, OpeningTeachPanelOneRunsTheLiveLoopAndCaptureTakesTheLastFrame)
{
    CallCtrlCallback(teachpanel1, TEACHP1_RESET, EVENT_COMMIT);
    std::vector<std::vector<uint16_t>> sentBeforeCapture;
    auto capture = AfterAnswers(sim, 3, [&] {
        sentBeforeCapture = Frames(true);
        CallCtrlCallback(teachpanel1, TEACHP1_CAPTURE, EVENT_COMMIT);
    });
    auto stop = AfterAnswers(sim, 7, PressStop);
    // The commit opens teach panel 1 and runs the live loop, returning once STOP is pressed after
    // seven answers.
    CallCtrlCallback(datapanel, DATAP_TEACHMEANVAL, EVENT_COMMIT);
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_TRUE(IsPanelVisible(teachpanel1));
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
    EXPECT_GT(Frames(true).size(), 5u) << "frames kept coming after the capture";
    ASSERT_GE(sentBeforeCapture.size(), 2u);
    EXPECT_EQ(GetCtrlInt(teachpanel1, TEACHP1_COUNTER), 1);
    // The last frame received; the sim may already have sent the next one while the program waits.
    std::vector<uint16_t> row;
    for (int c = 1; c <= 6; ++c)
        row.push_back(uint16_t(GetTableCellInt(teachpanel1, TEACHP1_VALUES, c, 1)));
    // Words 2 to 7 of a frame fill table columns 1 to 6.
    const auto words = [](const std::vector<uint16_t> &f) { return std::vector<uint16_t>(f.begin() + 2, f.begin() + 8); };
    const size_t n = sentBeforeCapture.size();
    EXPECT_TRUE(row == words(sentBeforeCapture[n - 1]) || row == words(sentBeforeCapture[n - 2]));
    // LIVER keeps following the loop after the capture, so it equals word 2 of the last answer.
    EXPECT_EQ(GetCtrlInt(teachpanel1, TEACHP1_LIVER), Frames(true).back()[2]);
}
