// Against tinctor-sim over TCP: the third-root table transfer, every frame in order and where it
// stops when an echo fails; a calculation-mode change on the real panels, which re-orders the
// teach table and sends the whole set to RAM.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "link/transport.h"
#include "linkui/transfer.h"
#include "platform/popup.h"
#include "platform/tcp.h"
#include "support/program_panels.h"
#include "support/sim_process.cpp"
#include "teach/tolerance.h"
#include "uir_ids.h"

namespace {

uint16_t Word(const QByteArray &frame, int k)
{
    // Big-endian: bytes 0x01 0x2C give word 300.
    return static_cast<uint16_t>(static_cast<unsigned char>(frame[2 * k]) * 256 +
                                 static_cast<unsigned char>(frame[2 * k + 1]));
}

class Tolerance : public ::testing::Test {
protected:
    void SetUp() override
    {
        PopupSeamEnable(true);
        PopupSeamClear();
        sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
        ASSERT_TRUE(sim.Start(true, false)) << sim.error.toStdString();
        ASSERT_TRUE(ConnectTcp(sim.tcpPort)) << szStatus;
        // Cleared so TIMEOUT checks see only what this test caused.
        linkStatusText[0] = '\0';
    }

    void TearDown() override
    {
        // Disconnects only when a connection exists, then resets the link globals so the next test
        // connects from scratch.
        if (tcpcon)
            DisconnectFromTCPServer(g_hconversation);
        tcpcon = 0;
        g_hconversation = 0;
        bytesToRead = 0;
    }

    // The requests the sim received, once an answered read proves that all earlier ones are in.
    std::vector<QByteArray> Requests()
    {
        // The fault is cleared so the read below is answered.
        sim.Control("fault none");
        order = CMD_READ_PARA;
        FillTxBuf(order, 1, 0, 0);
        Befehl3plus4();
        // A bytesToRead left non-zero means the read's answer never came, so the log may lack
        // requests.
        EXPECT_EQ(bytesToRead, 0) << "the sim stopped answering";
        std::vector<QByteArray> requests;
        for (const SimFrame &f : sim.Log())
            if (!f.tx && Word(f.bytes, 1) != CMD_READ_PARA)
                requests.push_back(f.bytes);
        return requests;
    }

    SimProcess sim;
};

TEST_F(Tolerance, ThirdRootTableGoesOutInTwentyFrames)
{
    // comecho is reset, so a 1 afterwards shows the transfer's echoes came back.
    comecho = 0;
    Send3rdRoot();
    EXPECT_EQ(comecho, 1);

    const std::vector<QByteArray> req = Requests();
    ASSERT_EQ(req.size(), 20u);
    EXPECT_EQ(Word(req[0], 0), 0x0055);
    EXPECT_EQ(Word(req[0], 1), CMD_3RDROOT_START);
    EXPECT_EQ(Word(req[0], 2), 0x1700);
    for (int j = 0; j < 19; j++) {
        const QByteArray &f = req[j + 1];
        // Blocks 0 to 17 carry 14 words each and block 18 the remaining 4: 18 × 14 + 4 = 256 table
        // words.
        const int n = j < 18 ? 14 : 4;
        ASSERT_EQ(Word(f, 1), CMD_3RDROOT_BLOCK) << "block " << j;
        // Each block's address advances by 14 from the start frame's 0x1700.
        EXPECT_EQ(Word(f, 2), 0x1700 + 14 * j) << "block " << j;
        ASSERT_EQ(Word(f, 3), n) << "block " << j;
        for (int i = 0; i < n; i++)
            EXPECT_EQ(Word(f, 4 + i), data3rdRoot[14 * j + i]) << "block " << j << " word " << i;
    }
    // The last block, j = 18, sits at 0x1700 + 14 × 18 = 0x17FC.
    EXPECT_EQ(Word(req[19], 2), 0x17FC);

    // Spot-checks two entries of the table the sim stored, after checking its length.
    const QStringList root = sim.Control("dump root").value(0).split(' ', Qt::SkipEmptyParts);
    ASSERT_EQ(root.size(), anz3rdRoot);
    EXPECT_EQ(root[4], "3999");
    EXPECT_EQ(root[255], "15979");
}

TEST_F(Tolerance, ThirdRootTransferStopsAtTheFirstFailedEcho)
{
    struct Case {
        const char *fault;
        size_t framesSent;
    };
    const Case cases[] = {
        {"fault echo code 180", 1},      // start frame: no block follows
        {"fault echo code 182 row 5", 7}, // block 5: blocks 6..18 never leave
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts with an empty sim log and a cleared status, so the counts below see
        // only this transfer.
        sim.Control("log clear");
        sim.Control(c.fault);
        linkStatusText[0] = '\0';
        Send3rdRoot();
        EXPECT_EQ(comecho, 0);
        EXPECT_STREQ(linkStatusText, "TIMEOUT");
        const std::vector<QByteArray> req = Requests();
        // The first case sends the start frame alone. The second sends the start frame plus blocks
        // 0 to 5, 7 frames in all, the last at 0x1700 + 14 × 5.
        ASSERT_EQ(req.size(), c.framesSent);
        if (c.framesSent > 1) {
            EXPECT_EQ(Word(req.back(), 2), 0x1700 + 14 * 5);
        }
    }
}

using Row = std::array<uint16_t, anzTeachValues>;

// Teach row r as the operator left it in the 2-D layout (X, Y, CTO, INT, ITO); rows differ.
Row TaughtRow(int r)
{
    // Every value is offset by r, so a row moved or mixed with another shows up.
    return {uint16_t(1000 + r), uint16_t(1200 + r), uint16_t(200 + r), uint16_t(3000 + r), uint16_t(100 + r)};
}

Row CellRow(int r)
{
    Row row;
    for (int c = 0; c < anzTeachValues; c++)
        row[c] = static_cast<uint16_t>(GetTableCellInt(ttpanel, TTP_CTT, c + 1, r + 1));
    return row;
}

class CalcModeChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.started);
        sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
        ASSERT_TRUE(sim.Start(true, false)) << sim.error.toStdString();
        ASSERT_TRUE(ConnectTcp(sim.tcpPort)) << szStatus;
    }

    ProgramPanels program;
    SimProcess sim;
};

TEST_F(CalcModeChange, ReordersTheTableAndSendsTheSetToRam)
{
    for (int r = 0; r < anzVec; r++)
        for (int c = 0; c < anzTeachValues; c++)
            SetTableCellVal(ttpanel, TTP_CTT, c + 1, r + 1, TaughtRow(r)[c]);
    // Starts from mode 0 in both the control and paraCalcmode. EEPROM is selected so the switch to
    // RAM below can be seen.
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, 0);
    paraCalcmode = 0;
    SelectTarget(EEPROM);

    struct Step {
        int mode;
        Row (*expect)(int r);
    };
    // The steps run in order on the same table. Row 0, taught {1000,1200,200,3000,100}, becomes
    // {1000,1200,3000,200,1} in mode 2 and stays so in mode 3. Back in mode 0 it is
    // {1000,1200,200,3000,200}, its fifth column now repeating the third.
    const Step steps[] = {
        {2, [](int r) { Row w = TaughtRow(r); return Row{w[0], w[1], w[3], w[2], 1}; }},
        {3, [](int r) { Row w = TaughtRow(r); return Row{w[0], w[1], w[3], w[2], 1}; }},
        {0, [](int r) { Row w = TaughtRow(r); return Row{w[0], w[1], w[2], w[3], w[2]}; }},
        {1, [](int r) { Row w = TaughtRow(r); return Row{w[0], w[1], w[2], w[3], w[2]}; }},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "to mode " << s.mode);
        sim.Control("log clear");
        SetCtrlVal(parapanel1, PARAP1_CALCMODE, s.mode);
        CallCtrlCallback(parapanel1, PARAP1_CALCMODE, EVENT_COMMIT);
        // comecho 1 shows the RAM transfer's echoes all came back.
        EXPECT_EQ(comecho, 1);

        for (int r = 0; r < anzVec; r++)
            ASSERT_EQ(CellRow(r), s.expect(r)) << "table row " << r + 1;

        // Two parameter blocks and 31 rows, nothing stored to EEPROM.
        int frames = 0;
        for (const SimFrame &f : sim.Log()) {
            if (f.tx)
                continue;
            const uint16_t code = Word(f.bytes, 1);
            EXPECT_TRUE(code == CMD_WRITE_PARA || code == CMD_WRITE_ROW) << "code " << code;
            frames++;
        }
        // Only write frames may reach the sim, and 33 of them.
        EXPECT_EQ(frames, 33);
        const QStringList ram = sim.Control("dump ram").value(0).split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(ram.size(), anzpara);
        // RAM word 10 holds the calculation mode just chosen.
        EXPECT_EQ(ram[10].toInt(), s.mode);
        for (int c = 0; c < anzTeachValues; c++)
            EXPECT_EQ(ram[ppRowStart + anzRowWords * 30 + c].toInt(), s.expect(30)[c]) << "RAM row 30 word " << c;

        EXPECT_EQ(target, RAM);
        EXPECT_EQ(GetCtrlInt(mainpanel, MAINP_RAM), 1);
        EXPECT_EQ(GetCtrlInt(mainpanel, MAINP_EEPROM), 0);
        // Column 4's label follows the mode: TOL for 2 and 3, INT for 0, M for 1.
        EXPECT_EQ(GetTableColumnLabel(ttpanel, TTP_CTT, 4), s.mode >= 2 ? "TOL" : s.mode == 0 ? "INT" : "M");
        EXPECT_FALSE(IsCtrlDimmed(parapanel1, PARAP1_CALCMODE));
    }
}

} // namespace
