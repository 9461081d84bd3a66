// Teach panel 2 on the real panels: each frame plotted and stored, cursors kept on one record,
// the full series, RESET, and TEACH into the teach table.
#include <gtest/gtest.h>

#include <vector>

#include "link/packet.h"
#include "link/transport.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "support/program_fixture.h"
#include "teach/teachpanel2.h"
#include "uir_ids.h"

namespace {

// The order here fixes the order of every cursor list: Cursors() reads XY, then X/INT, then Y/INT,
// and a Case's graph field indexes into this array.
const int graphs[3] = {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT};

// Each test starts with CALCMODE and EVALMODE at 0 and with an empty series, because SetUp presses
// RESET after the base fixture has loaded the panels.
class TeachPanel2 : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Both modes are set on the parameter panel because the teach panel reads them there. The
        // TEACH test sets them per case.
        SetCtrlVal(parapanel1, PARAP1_CALCMODE, 0);
        SetCtrlVal(parapanel1, PARAP1_EVALMODE, 0);
        // RESET runs last so that the counter and the three graphs are empty before the first
        // Frame(). The first test shows that xyibuf is not cleared.
        CallCtrlCallback(teachpanel2, TEACHP2_RESET, EVENT_COMMIT);
    }

    // Frame() stands for one received frame. It fills the globals the link writes into and calls
    // SetTP2Data as a frame would. The arguments are uint16_t, so 65535 is the largest INT a frame
    // can carry.
    static void Frame(uint16_t x, uint16_t y, uint16_t i)
    {
        dataX = x, dataY = y, dataINT = i;
        SetTP2Data();
    }

    // Shown() returns the X, Y and INT fields in that order, matching the Ints literals in the
    // tests.
    static std::vector<int> Shown()
    {
        return {GetCtrlInt(teachpanel2, TEACHP2_X), GetCtrlInt(teachpanel2, TEACHP2_Y),
                GetCtrlInt(teachpanel2, TEACHP2_INT)};
    }

    // Cursor 1 of the three graphs, as (x, y) pairs.
    static std::vector<double> Cursors()
    {
        std::vector<double> v;
        for (int g : graphs) {
            // GetGraphCursor writes x and y. Starting them at -1 makes a cursor that was never
            // written show up as -1 in a failed comparison.
            double x = -1, y = -1;
            GetGraphCursor(teachpanel2, g, 1, &x, &y);
            v.push_back(x);
            v.push_back(y);
        }
        return v;
    }

    // TEACHP2_COUNTER is the number of records in the current series. The end-of-buffer test
    // writes it directly to jump to the last slot.
    static int Counter() { return GetCtrlInt(teachpanel2, TEACHP2_COUNTER); }
};

using Ints = std::vector<int>;
using Doubles = std::vector<double>;

} // namespace

TEST_F(TeachPanel2, EachFrameIsShownPlottedInEveryProjectionAndStored)
{
    // A poll of 1 stands for a running live loop. The frames below must store without stopping it;
    // only a full buffer stops it.
    sensor::poll = 1;
    Frame(100, 200, 1000);
    Frame(4000, 3000, 65535);
    EXPECT_EQ(sensor::poll, 1);
    // poll is put back to 0 here so that the later checks see the panel's own effect and not the
    // value this test set.
    sensor::poll = 0;
    EXPECT_EQ(Counter(), 2);
    EXPECT_EQ(Shown(), (Ints{4000, 3000, 65535}));
    // The cursors follow the last frame, 4000/3000/65535. The pairs read as XY (4000,3000), X/INT
    // (4000,65535) and Y/INT (3000,65535).
    EXPECT_EQ(Cursors(), (Doubles{4000, 3000, 4000, 65535, 3000, 65535}));
    // Each of the two frames adds one plot to each projection, so every graph counts 2.
    for (int g : graphs)
        EXPECT_EQ(GraphPlotCount(teachpanel2, g), 2);
    // xyibuf[n] holds frame n as X, Y, INT, and n counts from 0 within the series.
    EXPECT_EQ(xyibuf[0][0], 100);
    EXPECT_EQ(xyibuf[0][1], 200);
    EXPECT_EQ(xyibuf[0][2], 1000);
    EXPECT_EQ(xyibuf[1][2], 65535);

    CallCtrlCallback(teachpanel2, TEACHP2_RESET, EVENT_COMMIT);
    EXPECT_EQ(Counter(), 0);
    for (int g : graphs)
        EXPECT_EQ(GraphPlotCount(teachpanel2, g), 0);
    EXPECT_EQ(xyibuf[1][0], 4000) << "RESET leaves the buffer, a new series overwrites it";
    // After RESET the counter is 0, so the next frame goes to slot 0 and overwrites 4000 with 7.
    Frame(7, 8, 9);
    EXPECT_EQ(xyibuf[0][0], 7);
    EXPECT_EQ(Counter(), 1);
}

TEST_F(TeachPanel2, AMovedCursorPicksTheEarliestMatchingRecordInAllThreeGraphs)
{
    Frame(100, 200, 1000);
    Frame(110, 210, 1100);
    // Records 1 and 2 share X/Y 110/210 and differ only in INT (1100 and 1500). This lets the
    // cases test which one wins.
    Frame(110, 210, 1500); // the same X/Y again, brighter
    Frame(120, 220, 1200);
    struct Case {
        int graph;
        double cx, cy;
        Ints shown;
    };
    // Worked cases. On XY at 110/210, records 1 and 2 match and the earlier one, record 1, is
    // shown with INT 1100. On X/INT at 110/1500 only record 2 matches. On Y/INT at 220/1200 only
    // record 3 matches. At 999/999 nothing matches, so record 0 is shown.
    const Case cases[] = {
        {0, 110, 210, {110, 210, 1100}},  // recorded twice: the earlier one with its INT
        {1, 110, 1500, {110, 210, 1500}}, // X/INT tells them apart
        {2, 220, 1200, {120, 220, 1200}},
        {0, 999, 999, {100, 200, 1000}},  // matches nothing: record 0
    };
    for (const Case &c : cases) {
        // The cursor is placed first and the commit callback is called after it, which is the
        // order an operator's drag produces. A programmatic SetGraphCursor calls no callback by
        // itself.
        SetGraphCursor(teachpanel2, graphs[c.graph], 1, c.cx, c.cy);
        CallCtrlCallback(teachpanel2, graphs[c.graph], EVENT_COMMIT);
        EXPECT_EQ(Shown(), c.shown) << "graph " << c.graph << " at " << c.cx << "/" << c.cy;
        const double x = c.shown[0], y = c.shown[1], i = c.shown[2];
        // Moving the cursor in one graph moves all three cursors onto the chosen record, so each
        // pair is built from that record's X, Y and INT.
        EXPECT_EQ(Cursors(), (Doubles{x, y, x, i, y, i}));
    }
    EXPECT_EQ(Counter(), 4) << "cursor moves record nothing";

    // After RESET no record counts: the cursor lands on record 0 of the old series.
    CallCtrlCallback(teachpanel2, TEACHP2_RESET, EVENT_COMMIT);
    SetGraphCursor(teachpanel2, TEACHP2_GRAPHXY, 1, 120, 220);
    CallCtrlCallback(teachpanel2, TEACHP2_GRAPHXY, EVENT_COMMIT);
    EXPECT_EQ(Shown(), (Ints{100, 200, 1000}));
}

TEST_F(TeachPanel2, TheSixtyThousandthValueEndsTheRecordingAndStartThenAsksForReset)
{
    // Setting the counter to anzxyi - 1 leaves exactly one free slot, so a single frame fills the
    // buffer.
    SetCtrlVal(teachpanel2, TEACHP2_COUNTER, anzxyi - 1);
    sensor::poll = 1;
    Frame(1, 2, 3);
    // Storing into the last slot stops the live loop: poll drops to 0 while the counter reaches
    // anzxyi.
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_EQ(Counter(), anzxyi);
    EXPECT_EQ(xyibuf[anzxyi - 1][2], 3);

    // Nothing is stored beyond the buffer, even if a frame still arrives.
    sensor::poll = 1;
    // Once the buffer is full, a further frame stores nothing: the counter stays at anzxyi and
    // poll is set to 0 again.
    Frame(4, 5, 6);
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_EQ(Counter(), anzxyi);

    PopupSeamClear();
    // With a full buffer, START shows one popup titled INFO! whose text names RESET. The counter
    // is unchanged and MAINP_GO stays undimmed.
    CallCtrlCallback(teachpanel2, TEACHP2_START, EVENT_COMMIT);
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].title, "INFO!");
    EXPECT_NE(PopupSeamRecords()[0].text.find("RESET"), std::string::npos);
    EXPECT_EQ(Counter(), anzxyi);
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
}

TEST_F(TeachPanel2, TeachWritesTheShownValueWithDefaultTolerancesAndLeavesTheParameterSet)
{
    struct Case {
        int calcmode, evalmode, row;
        Ints cells; // columns 1..5 of the row afterwards; it held 1..5
    };
    // Columns are X, Y, then two mode-dependent cells. In modes 0/0 the row becomes 321, 654, 100,
    // 987, 100. In modes 1/2 the two tolerances become 40 and 50. In calc mode 3 INT moves to
    // column 3 and column 5 keeps the 5 it held.
    const Case cases[] = {
        {0, 0, 3, {321, 654, 100, 987, 100}},
        {1, 2, 4, {321, 654, 40, 987, 50}},
        {3, 0, 30, {321, 654, 987, 100, 5}}, // s, i, M, TOL; column 5 untouched
    };
    // Auto increment is on, so after each TEACH the row field moves one down, except at row 30,
    // where it stays.
    SetCtrlVal(ttpanel, TTP_INC, 1);
    // Two frames are recorded and the cursor is then put back on the first. TEACH must take the
    // shown record 321/654/987, not the last frame 1/1/1.
    Frame(321, 654, 987);
    Frame(1, 1, 1);
    SetGraphCursor(teachpanel2, TEACHP2_GRAPHXY, 1, 321, 654);
    CallCtrlCallback(teachpanel2, TEACHP2_GRAPHXY, EVENT_COMMIT);
    for (const Case &c : cases) {
        SetCtrlVal(parapanel1, PARAP1_CALCMODE, c.calcmode);
        SetCtrlVal(parapanel1, PARAP1_EVALMODE, c.evalmode);
        SetCtrlVal(teachpanel2, TEACHP2_ROWNO, c.row);
        // Each cell is prefilled with its own column number, so an untouched cell keeps a
        // recognisable value. Table rows are 1-based and TEACHP2_ROWNO is 0-based, hence row + 1.
        for (int col = 1; col <= 5; ++col)
            SetTableCellVal(ttpanel, TTP_CTT, col, c.row + 1, col);
        const std::vector<uint16_t> paraBefore(paraTeachTable, paraTeachTable + anzVec * anzTeachValues);
        CallCtrlCallback(teachpanel2, TEACHP2_TEACH, EVENT_COMMIT);
        Ints cells;
        for (int col = 1; col <= 5; ++col)
            cells.push_back(GetTableCellInt(ttpanel, TTP_CTT, col, c.row + 1));
        EXPECT_EQ(cells, c.cells) << "mode " << c.calcmode;
        EXPECT_EQ(GetCtrlInt(teachpanel2, TEACHP2_ROWNO), c.row == 30 ? 30 : c.row + 1);
        EXPECT_EQ(std::vector<uint16_t>(paraTeachTable, paraTeachTable + anzVec * anzTeachValues), paraBefore);
        // dataINT holds the shown record's 987 rather than the last frame's 1.
        EXPECT_EQ(dataINT, 987);
    }
}

TEST_F(TeachPanel2, OpeningShowsAndLabelsThePanelWithoutRecording)
{
    // Calc mode 3 is set both in the panel field and in paraCalcmode, and the panel is then opened
    // from the data panel's TEACHRECVAL button.
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, 3);
    paraCalcmode = 3;
    CallCtrlCallback(datapanel, DATAP_TEACHRECVAL, EVENT_COMMIT);
    EXPECT_TRUE(IsPanelVisible(teachpanel2));
    // In calc mode 3 the X/INT graph is labelled s/M.
    EXPECT_EQ(GetCtrlLabel(teachpanel2, TEACHP2_GRAPHXINT), "s/M");
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(sensor::poll, 0);
    // Both the field and the global are put back to 0 so that neither is left at 3 after this
    // test.
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, 0);
    paraCalcmode = 0;
}
