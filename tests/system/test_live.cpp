// GO / STOP against tinctor-sim: every frame shown, STOP between frames, the loop's end on a
// sensor that stops answering and without any connection.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "calib/calibdisplay.h"
#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "support/program_sim.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"

namespace {

// Queues a STOP commit to fire `ms` milliseconds later. The timer only fires while GO's loop
// processes events, so it must be queued before RunGo, which blocks until the loop has ended.
void PressStopAfter(int ms)
{
    QTimer::singleShot(ms, [] { CallCtrlCallback(mainpanel, MAINP_STOP, EVENT_COMMIT); });
}

// Runs GO to its end; returns how long it took.
double RunGo()
{
    // Timer() counts in seconds: the tests compare the result with 0.6, 3.0 and answerTimeout.
    const double start = Timer();
    CallCtrlCallback(mainpanel, MAINP_GO, EVENT_COMMIT);
    return Timer() - start;
}

class Live : public ProgramWithSim {
protected:
    // The displays show the data frame `w` (18 words) as received.
    void ExpectShown(const std::vector<uint16_t> &w)
    {
        ASSERT_EQ(w.size(), 18u);
        EXPECT_EQ(GetCtrlInt(datapanel, DATAP_DISPRED), w[2]);
        EXPECT_EQ(GetCtrlInt(datapanel, DATAP_DISPINT), w[7]);
        EXPECT_EQ(GetCtrlInt(datapanel, DATAP_DISPCOL), w[8]);
        // Word 15 is read as int16_t so that a negative delta C compares as a negative number and
        // not as a large unsigned one.
        EXPECT_EQ(GetCtrlInt(datapanel, DATAP_DISPDELTAC), int16_t(w[15]));
        EXPECT_EQ(GetCtrlInt(colbigpanel, COLBIGP_COL), w[8]);
        EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_RAWRED), w[9]);
        EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_RAWBLUE), w[11]);
    }
};

} // namespace

TEST_F(Live, EveryFrameIsShownUntilStopAndOnlyStopStaysOperable)
{
    bool dimmedWhileRunning = false, stopOperable = false;
    // The check fires at 150 ms, inside the loop that STOP ends at 300 ms, so it sees the buttons
    // as they are while GO runs.
    QTimer::singleShot(150, [&] {
        dimmedWhileRunning = IsCtrlDimmed(mainpanel, MAINP_GO) && IsCtrlDimmed(mainpanel, MAINP_SEND) &&
                             IsCtrlDimmed(mainpanel, MAINP_EEPROM);
        stopOperable = !IsCtrlDimmed(mainpanel, MAINP_STOP);
    });
    PressStopAfter(300);
    // linkStatusCount rises when the loop reports a link status such as a time-out. A STOP that
    // ends the loop cleanly must leave it unchanged.
    const int statusBefore = linkStatusCount;
    RunGo();
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_TRUE(dimmedWhileRunning);
    EXPECT_TRUE(stopOperable);
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
    EXPECT_EQ(linkStatusCount, statusBefore);
    // Frames(false) are the requests the sim received and Frames(true) its answers. Equal counts
    // mean every request was answered before the loop ended.
    const auto rx = Frames(false), tx = Frames(true);
    EXPECT_GE(rx.size(), 5u);
    ASSERT_EQ(tx.size(), rx.size());
    for (const auto &w : rx)
        EXPECT_EQ(w[1], CMD_GET_DATA);
    // Only the last answer is compared, because each later frame overwrites what the displays
    // showed for the one before.
    ExpectShown(tx.back());
    // The 10 ms pause between an answer and the next request (on the sim's clock).
    const auto log = sim.Log();
    for (size_t i = 1; i < log.size(); ++i) {
        // An answer (tx) followed by a request marks one pause. The 9.5 ms bound leaves room for
        // rounding on the 10 ms.
        if (log[i - 1].tx && !log[i].tx) {
            EXPECT_GE(log[i].ms - log[i - 1].ms, 9.5) << "frame " << i;
        }
    }
}

TEST_F(Live, StopWhileWaitingStillShowsTheAnswerThenEnds)
{
    // The expectations below make the first answer come 600 ms late, after STOP at 200 ms. The
    // loop must still take that answer, show it and then end without a second request.
    sim.Control("fault late 600 at 1");
    PressStopAfter(200);
    const int statusBefore = linkStatusCount;
    const double took = RunGo();
    EXPECT_GE(took, 0.6);
    EXPECT_LT(took, answerTimeout) << "the answer ended the wait";
    const auto tx = Frames(true);
    ASSERT_EQ(Frames(false).size(), 1u);
    ASSERT_EQ(tx.size(), 1u);
    ExpectShown(tx[0]);
    EXPECT_EQ(linkStatusCount, statusBefore) << "no time-out";
}

TEST_F(Live, SensorThatStopsAnsweringEndsTheLoopThreeSecondsAfterTheLastRequest)
{
    // Requests 1 to 9 are answered and the tenth is not, which the counts below confirm: 10
    // requests, 9 answers.
    sim.Control("fault noanswer at 10");
    const int panelShown = connectionPanelShownCount;
    // Tab 2 is opened first so the test can see that the time-out hides it and brings up the
    // connection panel.
    ShowChildPanelTab(2);
    const double took = RunGo();
    const auto log = sim.Log();
    ASSERT_FALSE(log.empty());
    const double firstRx = log.front().ms / 1000;
    double lastRx = 0;
    size_t requests = 0;
    for (const SimFrame &f : log)
        if (!f.tx)
            lastRx = f.ms / 1000, ++requests;
    EXPECT_EQ(requests, 10u);
    EXPECT_EQ(Frames(true).size(), 9u);
    // lastRx - firstRx is the span of the requests on the sim's clock, and what remains of `took`
    // is the wait after the last one. For example, took 3.4 s with requests spanning 0.3 s leaves
    // 3.1 s.
    const double afterLastRequest = took - (lastRx - firstRx);
    EXPECT_GE(afterLastRequest, 3.0);
    EXPECT_LT(afterLastRequest, 2 * answerTimeout) << "one wait after the last request, not a second";
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    EXPECT_EQ(GetCtrlString(datapanel, DATAP_STATUS), "TIMEOUT");
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_STATUS), "TIMEOUT");
    EXPECT_EQ(connectionPanelShownCount, panelShown + 1);
    EXPECT_TRUE(IsPanelVisible(interfacepanel));
    EXPECT_FALSE(IsPanelVisible(parapanel1));
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
}

// The status says "TIMEOUT" while the link fails and gives way once frames flow again.
TEST_F(Live, StatusShowsTimeoutThenTheWorkingLinkAfterAGoodGo)
{
    ShortenAnswerTimeout();
    // The OK status is built from linkIdentity, as the expected "SIM-SENSOR OK" below shows.
    std::snprintf(linkIdentity, sizeof linkIdentity, "SIM-SENSOR");
    auto *go = qobject_cast<QPushButton *>(Widget(mainpanel, MAINP_GO));
    ASSERT_TRUE(go);
    sim.Control("fault noanswer at 1");
    // The click returns only when GO ends. The first request goes unanswered, so this GO ends with
    // a time-out before the status checks.
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_STATUS), "TIMEOUT");
    EXPECT_EQ(GetCtrlString(datapanel, DATAP_STATUS), "TIMEOUT");

    std::string statusWhileRunning;
    // Runs during the second GO, whose requests are answered. It reads the status and then clicks
    // STOP, which ends that GO.
    QTimer::singleShot(200, [&] {
        statusWhileRunning = GetCtrlString(datapanel, DATAP_STATUS);
        QTest::mouseClick(qobject_cast<QPushButton *>(Widget(mainpanel, MAINP_STOP)), Qt::LeftButton);
    });
    QTest::mouseClick(go, Qt::LeftButton);
    EXPECT_EQ(statusWhileRunning, "SIM-SENSOR OK");
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_STATUS), "SIM-SENSOR OK");
    EXPECT_FALSE(linkStatusFailed);
}

// A COM port that was never opened: the request goes nowhere and the one wait runs out.
TEST_F(Live, GoWithoutAConnectionMakesOneRequestAndOneTimeout)
{
    comprotocol = PROTOCOL_RS232;
    comport = 1;
    // The trace goes into the test's own directory, so the count below sees only this run's
    // traffic.
    const QString trace = program.dir.filePath("trace.txt");
    std::snprintf(linkTracePath, sizeof linkTracePath, "%s", trace.toLocal8Bit().constData());
    linkTrace = true;
    ShortenAnswerTimeout();
    const double took = RunGo();
    linkTrace = false;
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int requests = 0;
    // Each request sent is one trace line containing " out ", so the sum is the number of
    // requests.
    for (const QByteArray &line : f.readAll().split('\n'))
        requests += line.contains(" out ");
    EXPECT_EQ(requests, 1);
    // At least one full answerTimeout and less than two means exactly one wait ran out.
    EXPECT_GE(took, answerTimeout);
    EXPECT_LT(took, 2 * answerTimeout) << "one wait, not a second";
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    EXPECT_TRUE(IsPanelVisible(interfacepanel));
}
