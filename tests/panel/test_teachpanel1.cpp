// Teach panel 1 on the real panels: labels per mode, captures, undo, reset, edits and TEACH into
// the teach table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/packet.h"
#include "link/transport.h"
#include "panels/modes.h"
#include "platform/ui.h"
#include "support/program_fixture.h"
#include "teach/teachpanel1.h"
#include "uir_ids.h"

namespace {

// Each test starts with calculation and evaluation mode 0 and an empty teach mean table, whatever
// an earlier test left.
class TeachPanel1 : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        SetMode(PARAP1_CALCMODE, 0);
        SetMode(PARAP1_EVALMODE, 0);
        ResetTeachMeanPanelTable();
    }

    // Sets the mode control. For CALCMODE it also keeps the global paraCalcmode in step with the
    // control. EVALMODE is set on the control only.
    static void SetMode(int control, int value)
    {
        SetCtrlVal(parapanel1, control, value);
        if (control == PARAP1_CALCMODE)
            paraCalcmode = uint16_t(value);
    }

    // Loads one measurement into the data globals and commits CAPTURE, which adds it to the next
    // row of the values table.
    static void Capture(uint16_t r, uint16_t g, uint16_t b, uint16_t x, uint16_t y, uint16_t i)
    {
        dataR = r, dataG = g, dataB = b, dataX = x, dataY = y, dataINT = i;
        CallCtrlCallback(teachpanel1, TEACHP1_CAPTURE, EVENT_COMMIT);
    }

    // Reads columns 1 to 6 of a row: R, G and B, then the three columns whose labels depend on the
    // mode.
    static std::vector<int> Row(int control, int row)
    {
        std::vector<int> v;
        for (int c = 1; c <= 6; ++c)
            v.push_back(GetTableCellInt(teachpanel1, control, c, row));
        return v;
    }

    static int Counter() { return GetCtrlInt(teachpanel1, TEACHP1_COUNTER); }
    static int MaxDeltaXY() { return GetCtrlInt(teachpanel1, TEACHP1_MAXDELTAXY); }
    static int MaxDeltaInt() { return GetCtrlInt(teachpanel1, TEACHP1_MAXDELTAINT); }
    static int ActiveRow()
    {
        // Only the row of the active cell in the values table is returned. The column is ignored.
        int col = 0, row = 0;
        GetActiveTableCell(teachpanel1, TEACHP1_VALUES, &col, &row);
        return row;
    }

    static std::vector<std::string> RingLabels(int control)
    {
        std::vector<std::string> v;
        for (int i = 0; i < RingItemCount(teachpanel1, control); ++i)
            v.push_back(RingItemLabel(teachpanel1, control, i));
        return v;
    }
};

using Cells = std::vector<int>;

} // namespace

// Each case lists what one calculation mode must show on both teach panels. The graphs pair the
// axis maxima: X/Y uses xMax and yMax, X/INT uses xMax and intMax, and Y/INT uses yMax and intMax.
// For mode 1 this gives 0..10000 by 0..4000 on the first graph.
TEST_F(TeachPanel1, ModesLabelAndShapeBothTeachPanels)
{
    struct Case {
        int calcmode;
        std::vector<std::string> columns, ctoChoices, itoChoices;
        const char *maxDeltaXY, *maxDeltaInt, *ctoWith, *valueCto, *itoWith, *valueIto;
        bool intensityShown;
        std::vector<std::string> graphs, displays;
        int xBg, yBg, xSecond, ySecond;
        double xMax, yMax, intMax;
    };
    // Run in this order: the 3-D modes leave the intensity controls' labels of the mode before.
    const Case cases[] = {
        {1, {"s", "i", "M"}, {"VALUE siTO", "d (s/i)", "d (s/i)+VALUE siTO", "NO CHANGE"},
         {"VALUE MTO", "d M", "d M+VALUE MTO", "NO CHANGE"}, "d (s/i)", "d M", "TEACH siTO WITH", "VALUE siTO",
         "TEACH MTO WITH", "VALUE MTO", true, {"s/i", "s/M", "i/M"}, {"s", "i", "M"},
         0xFF0000, 0xFFFF00, 0x00FF00, 0x80FFFF, 10000, 4000, 1200},
        {0, {"X", "Y", "INT"}, {"VALUE CTO", "d (X/Y)", "d (X/Y)+VALUE CTO", "NO CHANGE"},
         {"VALUE ITO", "d INT", "d INT+VALUE ITO", "NO CHANGE"}, "d (X/Y)", "d INT", "TEACH CTO WITH", "VALUE CTO",
         "TEACH ITO WITH", "VALUE ITO", true, {"X/Y", "X/INT", "Y/INT"}, {"X", "Y", "INT"},
         0xFF0000, 0x00FF00, 0xE0E0E0, 0xE0E0E0, 4096, 4096, 4096},
        {2, {"X", "Y", "INT"}, {"VALUE TOL", "d (X/Y/INT)", "d (X/Y/INT)+VALUE TOL", "NO CHANGE"},
         {"VALUE ITO", "d INT", "d INT+VALUE ITO", "NO CHANGE"}, "d (X/Y/INT)", "d INT", "TEACH TOL WITH", "VALUE TOL",
         "TEACH ITO WITH", "VALUE ITO", false, {"X/Y", "X/INT", "Y/INT"}, {"X", "Y", "INT"},
         0xFF0000, 0x00FF00, 0xE0E0E0, 0xE0E0E0, 4096, 4096, 4096},
        {3, {"s", "i", "M"}, {"VALUE TOL", "d (s/i/INT)", "d (s/i/INT)+VALUE TOL", "NO CHANGE"},
         {"VALUE ITO", "d INT", "d INT+VALUE ITO", "NO CHANGE"}, "d (s/i/INT)", "d M", "TEACH TOL WITH", "VALUE TOL",
         "TEACH ITO WITH", "VALUE ITO", false, {"s/i", "s/M", "i/M"}, {"s", "i", "M"},
         0xFF0000, 0xFFFF00, 0x00FF00, 0x80FFFF, 10000, 4000, 1200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("calculation mode " + std::to_string(c.calcmode));
        SetCtrlVal(parapanel1, PARAP1_CALCMODE, c.calcmode);
        InitPanelCtrlAttr(); // shapes the teach panels last
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(GetTableColumnLabel(teachpanel1, TEACHP1_VALUES, 4 + k), c.columns[k]);
            EXPECT_EQ(GetTableColumnLabel(teachpanel1, TEACHP1_MEAN, 4 + k), c.columns[k]);
        }
        EXPECT_EQ(GetTableColumnLabel(teachpanel1, TEACHP1_VALUES, 1), "R");
        EXPECT_EQ(GetCtrlLabel(teachpanel1, TEACHP1_MAXDELTAXY), c.maxDeltaXY);
        EXPECT_EQ(GetCtrlLabel(teachpanel1, TEACHP1_MAXDELTAINT), c.maxDeltaInt);
        EXPECT_EQ(GetCtrlLabel(teachpanel1, TEACHP1_CTOWITH), c.ctoWith);
        EXPECT_EQ(RingLabels(TEACHP1_CTOWITH), c.ctoChoices);
        EXPECT_EQ(GetCtrlLabel(teachpanel1, TEACHP1_VALUECTO), c.valueCto);
        EXPECT_EQ(GetCtrlLabel(teachpanel1, TEACHP1_ITOWITH), c.itoWith);
        EXPECT_EQ(RingLabels(TEACHP1_ITOWITH), c.itoChoices);
        EXPECT_EQ(GetCtrlLabel(teachpanel1, TEACHP1_VALUEITO), c.valueIto);
        // The intensity controls are hidden in modes 2 and 3, where intensity is part of one
        // combined tolerance.
        for (int control : {TEACHP1_MAXDELTAINT, TEACHP1_ITOWITH, TEACHP1_VALUEITO})
            EXPECT_EQ(IsCtrlVisible(teachpanel1, control), c.intensityShown) << CtrlName(teachpanel1, control);
        // The ring values 0 to 3 are in order. The TEACH cases below choose the tolerance source
        // by these values.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(RingItemValue(teachpanel1, TEACHP1_CTOWITH, i), i);

        const int graphs[] = {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT};
        const double xMax[] = {c.xMax, c.xMax, c.yMax}, yMax[] = {c.yMax, c.intMax, c.intMax};
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(GetCtrlLabel(teachpanel2, graphs[g]), c.graphs[g]);
            double lo = -1, hi = -1;
            GetAxisRange(teachpanel2, graphs[g], AXIS_X, &lo, &hi);
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, xMax[g]) << c.graphs[g];
            GetAxisRange(teachpanel2, graphs[g], AXIS_Y, &lo, &hi);
            EXPECT_EQ(hi, yMax[g]) << c.graphs[g];
        }
        EXPECT_EQ(GetCtrlLabel(teachpanel2, TEACHP2_X), c.displays[0]);
        EXPECT_EQ(GetCtrlLabel(teachpanel2, TEACHP2_Y), c.displays[1]);
        EXPECT_EQ(GetCtrlLabel(teachpanel2, TEACHP2_INT), c.displays[2]);
        EXPECT_EQ(GetCtrlColor(teachpanel2, TEACHP2_X, COLOR_TEXT_BG), c.xBg);
        EXPECT_EQ(GetCtrlColor(teachpanel2, TEACHP2_Y, COLOR_TEXT_BG), c.yBg);
        EXPECT_EQ(GetCtrlColor(teachpanel2, TEACHP2_X, COLOR_LABEL_BG), c.xSecond);
        EXPECT_EQ(GetCtrlColor(teachpanel2, TEACHP2_Y, COLOR_LABEL_BG), c.ySecond);
    }
}

TEST_F(TeachPanel1, EvaluationModeTwoDimsTheColourToleranceChoice)
{
    // The sequence turns mode 2 on, off and on again. Only evaluation mode 2 dims the colour
    // tolerance controls, and the intensity choice is never dimmed.
    for (int evalmode : {2, 1, 2, 3, 0}) {
        SetCtrlVal(parapanel1, PARAP1_EVALMODE, evalmode);
        CallCtrlCallback(parapanel1, PARAP1_EVALMODE, EVENT_COMMIT);
        EXPECT_EQ(IsCtrlDimmed(teachpanel1, TEACHP1_CTOWITH), evalmode == 2) << evalmode;
        EXPECT_EQ(IsCtrlDimmed(teachpanel1, TEACHP1_VALUECTO), evalmode == 2) << evalmode;
        EXPECT_FALSE(IsCtrlDimmed(teachpanel1, TEACHP1_ITOWITH));
    }
}

TEST_F(TeachPanel1, CapturesFillRowsAndMeansAndTheHundredFirstOverwritesRowHundred)
{
    // Means are truncated. X is 100, 101, 103, whose mean is 101, and INT is 500, 500, 503, whose
    // mean is 501. B is 30, 31, 31, which is 92/3 and gives 30. The largest X/Y distance from
    // (101, 100) is the 2 of X = 103, and the largest intensity gap is 503-501 = 2.
    Capture(10, 20, 30, 100, 100, 500);
    Capture(11, 20, 31, 101, 100, 500);
    Capture(12, 21, 31, 103, 100, 503);
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(ActiveRow(), 3);
    EXPECT_EQ(Row(TEACHP1_VALUES, 2), (Cells{11, 20, 31, 101, 100, 500}));
    EXPECT_EQ(Row(TEACHP1_MEAN, 1), (Cells{11, 20, 30, 101, 100, 501}));
    EXPECT_EQ(meanx, 101);
    EXPECT_EQ(meanint, 501);
    EXPECT_EQ(MaxDeltaXY(), 2);
    EXPECT_EQ(MaxDeltaInt(), 2);

    // Captures 4 to 100 fill the table. The 101st capture overwrites row 100 and leaves the
    // counter at 100.
    for (int k = 4; k <= 100; ++k)
        Capture(1, 1, 1, 1, 1, 1);
    EXPECT_EQ(Counter(), 100);
    Capture(7, 7, 7, 7, 7, 7);
    EXPECT_EQ(Counter(), 100);
    EXPECT_EQ(ActiveRow(), 100);
    EXPECT_EQ(Row(TEACHP1_VALUES, 100), (Cells{7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(Row(TEACHP1_VALUES, 99), (Cells{1, 1, 1, 1, 1, 1}));
}

TEST_F(TeachPanel1, UndoZeroesTheRemovedCaptureAndStopsAtZero)
{
    Capture(10, 20, 30, 100, 100, 500);
    Capture(50, 50, 50, 200, 300, 900);
    // Undo removes the last capture and zeroes its row. The mean is then taken over the one
    // capture left, so every maximum deviation is 0.
    CallCtrlCallback(teachpanel1, TEACHP1_UNDO, EVENT_COMMIT);
    EXPECT_EQ(Counter(), 1);
    EXPECT_EQ(ActiveRow(), 1);
    EXPECT_EQ(Row(TEACHP1_VALUES, 2), Cells(6, 0));
    EXPECT_EQ(Row(TEACHP1_MEAN, 1), (Cells{10, 20, 30, 100, 100, 500}));
    EXPECT_EQ(MaxDeltaXY(), 0);

    // Undoing the last capture clears the mean row on the panel, but the mean globals keep the
    // values of the last capture.
    CallCtrlCallback(teachpanel1, TEACHP1_UNDO, EVENT_COMMIT);
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Row(TEACHP1_VALUES, 1), Cells(6, 0));
    EXPECT_EQ(Row(TEACHP1_MEAN, 1), Cells(6, 0));
    EXPECT_EQ(meanx, 100) << "the means of the last capture stay";

    // With nothing captured, undo still zeroes row 1 (an operator's edit there goes).
    SetTableCellVal(teachpanel1, TEACHP1_VALUES, 4, 1, 77);
    CallCtrlCallback(teachpanel1, TEACHP1_UNDO, EVENT_COMMIT);
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Row(TEACHP1_VALUES, 1), Cells(6, 0));

    // The active cell follows five rows above the last capture.
    for (int k = 0; k < 12; ++k)
        Capture(1, 1, 1, 1, 1, 1);
    CallCtrlCallback(teachpanel1, TEACHP1_UNDO, EVENT_COMMIT);
    EXPECT_EQ(ActiveRow(), 6);
}

TEST_F(TeachPanel1, ResetClearsThePanelButTheMeansStayInTheGlobals)
{
    Capture(10, 20, 30, 100, 100, 500);
    Capture(10, 20, 30, 110, 100, 510);
    // X values 100 and 110 give a mean of 105, so each capture is 5 away. Reset clears the panel,
    // but meanx and meanint stay at 105 and 505.
    ASSERT_EQ(MaxDeltaXY(), 5);
    CallCtrlCallback(teachpanel1, TEACHP1_RESET, EVENT_COMMIT);
    EXPECT_EQ(Counter(), 0);
    for (int r : {1, 2, 100})
        EXPECT_EQ(Row(TEACHP1_VALUES, r), Cells(6, 0)) << r;
    EXPECT_EQ(Row(TEACHP1_MEAN, 1), Cells(6, 0));
    EXPECT_EQ(MaxDeltaXY(), 0);
    EXPECT_EQ(MaxDeltaInt(), 0);
    EXPECT_EQ(ActiveRow(), 1);
    EXPECT_EQ(meanx, 105);
    EXPECT_EQ(meanint, 505);
    EXPECT_EQ(GetCtrlColor(teachpanel1, TEACHP1_RESET, COLOR_BUTTON), 0xE0E0E0);
}

TEST_F(TeachPanel1, EditingACapturedCellRecomputesMeansAndMaxima)
{
    Capture(10, 20, 30, 100, 100, 500);
    Capture(10, 20, 30, 100, 100, 500);
    SetTableCellVal(teachpanel1, TEACHP1_VALUES, 4, 2, 110);
    SetTableCellVal(teachpanel1, TEACHP1_VALUES, 6, 2, 520);
    // The changed cell is passed as event data. X 100/110 gives a mean of 105 and a deviation of
    // 5, and INT 500/520 gives 510 and 10. In 3-D the deviations 5, 0 and 10 combine to the square
    // root of 125, which truncates to 11.
    CallCtrlCallback(teachpanel1, TEACHP1_VALUES, EVENT_VAL_CHANGED, 2, 6);
    EXPECT_EQ(Row(TEACHP1_MEAN, 1), (Cells{10, 20, 30, 105, 100, 510}));
    EXPECT_EQ(MaxDeltaXY(), 5);
    EXPECT_EQ(MaxDeltaInt(), 10);
    // In a 3-D mode the intensity joins the distance: 5, 10 -> 11.
    SetMode(PARAP1_CALCMODE, 2);
    CallCtrlCallback(teachpanel1, TEACHP1_VALUES, EVENT_VAL_CHANGED, 2, 6);
    EXPECT_EQ(MaxDeltaXY(), 11);
}

TEST_F(TeachPanel1, TeachWritesTheMeanAndTheChosenTolerances)
{
    // Each case gives the modes and ring choices, and the teach-table row expected afterwards.
    struct Case {
        const char *what;
        int calcmode, evalmode, ctoWith, itoWith;
        Cells row; // columns 1..5 afterwards
    };
    // Captures (100, 200, 1000) and (110, 200, 1020): mean 105/200/1010, d 5 (11 in 3-D: 5, 0, 10), d INT 10.
    // VALUE CTO 30, VALUE ITO 60; the row held 1, 2, 3, 4, 5 before.
    const Case cases[] = {
        {"fixed values", 0, 0, 0, 0, {105, 200, 30, 1010, 60}},
        {"deviations", 0, 0, 1, 1, {105, 200, 5, 1010, 10}},
        {"deviation plus value", 1, 1, 2, 2, {105, 200, 35, 1010, 70}},
        {"no change keeps both tolerances", 0, 0, 3, 3, {105, 200, 3, 1010, 5}},
        {"evaluation mode 2 writes 40", 0, 2, 1, 1, {105, 200, 40, 1010, 10}},
        {"3-D: INT in column 3, TOL in 4, 5 untouched", 2, 0, 1, 0, {105, 200, 1010, 11, 5}},
        {"3-D no change keeps TOL", 3, 0, 3, 3, {105, 200, 1010, 4, 5}},
        {"3-D evaluation mode 2 writes 40", 3, 2, 2, 2, {105, 200, 1010, 40, 5}},
    };
    // With the increment off, the row number stays at 7 for every case. Teach row 7 is table row
    // 8, because table rows start at 1.
    SetCtrlVal(ttpanel, TTP_INC, 0);
    SetCtrlVal(teachpanel1, TEACHP1_VALUECTO, 30);
    SetCtrlVal(teachpanel1, TEACHP1_VALUEITO, 60);
    SetCtrlVal(teachpanel1, TEACHP1_ROWNO, 7);
    for (const Case &c : cases) {
        SetMode(PARAP1_CALCMODE, c.calcmode);
        SetMode(PARAP1_EVALMODE, c.evalmode);
        ResetTeachMeanPanelTable();
        Capture(0, 0, 0, 100, 200, 1000);
        Capture(0, 0, 0, 110, 200, 1020);
        // Row 8 is preset to 1 to 5 before each TEACH, so a NO CHANGE choice shows up as the old
        // value left in its column.
        for (int col = 1; col <= 5; ++col)
            SetTableCellVal(ttpanel, TTP_CTT, col, 8, col);
        SetCtrlVal(teachpanel1, TEACHP1_CTOWITH, c.ctoWith);
        SetCtrlVal(teachpanel1, TEACHP1_ITOWITH, c.itoWith);
        CallCtrlCallback(teachpanel1, TEACHP1_TEACH, EVENT_COMMIT);
        Cells row;
        for (int col = 1; col <= 5; ++col)
            row.push_back(GetTableCellInt(ttpanel, TTP_CTT, col, 8));
        EXPECT_EQ(row, c.row) << c.what;
        // Index 5*7 holds the X mean of teach row 7, which puts five values in each row of
        // paraTeachTable.
        EXPECT_EQ(paraTeachTable[5 * 7], 105) << c.what << ": the table reaches the parameter set";
        EXPECT_EQ(GetCtrlInt(teachpanel1, TEACHP1_ROWNO), 7) << c.what;
    }
}

TEST_F(TeachPanel1, TeachAdvancesTheRowNumberUpToTheLastRow)
{
    // With the increment on, TEACH moves the row number from 29 to 30 and then stops at the last
    // row, 30. The two TEACHes write table rows 30 and 31.
    SetCtrlVal(ttpanel, TTP_INC, 1);
    Capture(0, 0, 0, 321, 654, 987);
    SetCtrlVal(teachpanel1, TEACHP1_ROWNO, 29);
    CallCtrlCallback(teachpanel1, TEACHP1_TEACH, EVENT_COMMIT);
    EXPECT_EQ(GetCtrlInt(teachpanel1, TEACHP1_ROWNO), 30);
    CallCtrlCallback(teachpanel1, TEACHP1_TEACH, EVENT_COMMIT);
    EXPECT_EQ(GetCtrlInt(teachpanel1, TEACHP1_ROWNO), 30);
    EXPECT_EQ(GetTableCellInt(ttpanel, TTP_CTT, 1, 31), 321);
    EXPECT_EQ(GetTableCellInt(ttpanel, TTP_CTT, 2, 30), 654);
    // With no capture TEACH writes the zeros of the mean row.
    ResetTeachMeanPanelTable();
    CallCtrlCallback(teachpanel1, TEACHP1_TEACH, EVENT_COMMIT);
    EXPECT_EQ(GetTableCellInt(ttpanel, TTP_CTT, 1, 31), 0);
    EXPECT_EQ(GetTableCellInt(ttpanel, TTP_CTT, 4, 31), 0);
}

TEST_F(TeachPanel1, OpeningWhileTheLiveLoopRunsOnlyShowsAndLabelsThePanel)
{
    // Setting poll mimics the GO loop running. Opening the teach panel then only swaps the panels
    // and relabels for mode 1, and leaves GO undimmed.
    sensor::poll = 1; // the loop of GO runs around this callback
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, 1);
    paraCalcmode = 1;
    CallCtrlCallback(datapanel, DATAP_TEACHMEANVAL, EVENT_COMMIT);
    sensor::poll = 0;
    EXPECT_TRUE(IsPanelVisible(teachpanel1));
    EXPECT_FALSE(IsPanelVisible(datapanel));
    EXPECT_EQ(GetCtrlLabel(teachpanel1, TEACHP1_MAXDELTAXY), "d (s/i)");
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
    // Closing the teach panel brings the data panel back.
    CallCtrlCallback(teachpanel1, TEACHP1_CLOSE, EVENT_COMMIT);
    EXPECT_TRUE(IsPanelVisible(datapanel));
}
