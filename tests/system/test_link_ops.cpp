// The operations layer on links of its own (not the window's): each misbehaviour of the sensor
// comes back as the failing frame and its reason, and several links run at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>
#include <memory>

#include "link/ops.h"
#include "link/parafile.h"
#include "support/sim_process.cpp"

namespace {

struct OwnLink {
    SensorLink link;
    uint16_t packet[anzpara] = {};
    OwnLink() { link.packet = packet; }
    ~OwnLink() { CloseLink(link); }
};

bool Open(OwnLink &l, SimProcess &sim, bool pty, int com)
{
    return pty ? OpenSerialLink(l.link, com, sim.ptyPath, 19200, nullptr) == 0
               : OpenTcpLink(l.link, "127.0.0.1", sim.tcpPort, nullptr) == 0;
}

struct FaultCase {
    const char *fault;
    bool pty;
    LinkFailure failure;
    int frame = 7; // two blocks and rows 0..4
};

class LinkOpsFault : public ::testing::TestWithParam<FaultCase> {};

// A write of the whole set with the fault on row 4; a closing sim still answers that row.
TEST_P(LinkOpsFault, WriteStopsAtTheFaultyFrameWithItsReason)
{
    const FaultCase &c = GetParam();
    SimProcess sim;
    sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    ASSERT_TRUE(sim.Start(!c.pty, c.pty));
    OwnLink l;
    ASSERT_TRUE(Open(l, sim, c.pty, 231));
    sim.Control(QString("fault %1 code 2 row 4").arg(c.fault));
    const LinkResult r = WriteParameters(l.link, false);
    EXPECT_EQ(r.failure, c.failure) << LinkResultText(r);
    EXPECT_EQ(r.frame, c.frame);
    EXPECT_EQ(r.code, CMD_WRITE_ROW);
    EXPECT_EQ(r.index, c.frame - 3);
    EXPECT_LE(sim.Control("log").filter(" RX ").size(), size_t(c.frame)); // nothing after the failed frame
}

INSTANTIATE_TEST_SUITE_P(Faults, LinkOpsFault,
                         ::testing::Values(FaultCase{"noanswer", false, LINK_TIMEOUT},
                                           FaultCase{"short", false, LINK_SHORT},
                                           FaultCase{"long", true, LINK_LONG},
                                           FaultCase{"mark", false, LINK_WRONG_MARK},
                                           FaultCase{"echo", true, LINK_WRONG_ECHO},
                                           FaultCase{"close 0", false, LINK_CLOSED, 8}),
                         [](const auto &info) {
                             std::string n = std::string(info.param.fault) + (info.param.pty ? "Pty" : "Tcp");
                             for (char &ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

TEST(LinkOps, ReadAnswerForAnotherRowIsRefused)
{
    uint16_t packet[anzpara] = {};
    FrameRequest row5;
    row5.code = CMD_READ_ROW;
    row5.index = 5;
    uint16_t answer[anzframe] = {answerMark, CMD_READ_ROW, 6, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(TakeParaAnswer(row5, answer, packet));
    answer[2] = 5;
    ASSERT_TRUE(TakeParaAnswer(row5, answer, packet));
    EXPECT_EQ(packet[ppRowStart + 7 * 5 + 6], 7);
    answer[0] = 0x00A5;
    EXPECT_FALSE(TakeParaAnswer(row5, answer, packet));
}

// A job that reads the whole set into own.packet; `seen` (may be empty) hears of every answer taken.
LinkJob ReadSetJob(OwnLink &own, std::function<void(const FrameRequest &)> seen = {})
{
    LinkJob job;
    job.link = &own.link;
    job.steps = ReadParaSteps(false);
    job.take = [&own, seen](const FrameRequest &req, const SensorLink &link) {
        uint16_t w[anzframe];
        UnpackWords(link.readBuf, w);
        if (seen)
            seen(req);
        return TakeParaAnswer(req, w, own.packet);
    };
    return job;
}

// Many links at once: each job's frames go out as soon as its previous answer is in, so a slow
// sensor does not hold up the quick ones.
TEST(LinkOps, JobsRunAtOnceAndASlowSensorHoldsNoOneUp)
{
    SimProcess quick, slow;
    ASSERT_TRUE(quick.Start(true, false));
    ASSERT_TRUE(slow.Start(true, false, {"--fault", "late 60"}));
    OwnLink a, b;
    ASSERT_TRUE(Open(a, quick, false, 0));
    ASSERT_TRUE(Open(b, slow, false, 0));
    double quickDone = 0;
    QElapsedTimer t;
    t.start();
    std::vector<LinkJob> jobs{ReadSetJob(a,
                                         [&](const FrameRequest &req) {
                                             if (req.code == CMD_READ_ROW && req.index == anzVec - 1)
                                                 quickDone = t.nsecsElapsed() / 1e9;
                                         }),
                              ReadSetJob(b)};
    RunLinkJobs(jobs);
    const double all = t.nsecsElapsed() / 1e9;
    EXPECT_TRUE(jobs[0].result.ok()) << LinkResultText(jobs[0].result);
    EXPECT_TRUE(jobs[1].result.ok()) << LinkResultText(jobs[1].result);
    EXPECT_GT(all, 33 * 0.060);
    EXPECT_LT(quickDone, all / 4); // the quick one did not wait for the slow one's answers
    // Both read the same default set.
    EXPECT_EQ(FormatParaFile(a.packet), FormatParaFile(b.packet));
}

// Bytes beyond an answer are dropped before the job's next request, so they are never taken as
// the start of the next answer.
TEST(LinkOps, JobsDropSurplusBytesBeforeTheNextFrame)
{
    SimProcess plain, surplus;
    ASSERT_TRUE(plain.Start(true, false));
    ASSERT_TRUE(surplus.Start(true, false, {"--fault", "surplus"}));
    OwnLink a, b;
    ASSERT_TRUE(Open(a, plain, false, 0));
    ASSERT_TRUE(Open(b, surplus, false, 0));
    std::vector<LinkJob> jobs{ReadSetJob(a), ReadSetJob(b)};
    RunLinkJobs(jobs);
    EXPECT_TRUE(jobs[0].result.ok()) << LinkResultText(jobs[0].result);
    EXPECT_TRUE(jobs[1].result.ok()) << LinkResultText(jobs[1].result);
    EXPECT_EQ(FormatParaFile(a.packet), FormatParaFile(b.packet));
}

} // namespace
