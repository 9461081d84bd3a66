// The colour teach table on TTP: TEACH DATA TO with the defaults of the selected modes, auto
// increment and automatic row colours, RESET TABLE, APPLY FROM ALL and the row field.
#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <vector>

#include "display/livedisplay.h"
#include "link/packet.h"
#include "link/transport.h"
#include "platform/uiwidgets.h"
#include "support/program_fixture.h"
#include "teach/attributes.h"
#include "teach/teachtable.h"
#include "uir_ids.h"

namespace {

// STAT and DYN are the two values written into PARAP1_PMODE by SetModes.
enum { STAT = 0, DYN = 1 };
// KEEP marks an expected column 5 that TEACH DATA TO must leave as FillRow set it, 7777.
const int KEEP = -1;

// The fixture starts each test with manual row colours (TAP_SETCOLOR 0), auto increment off
// (TTP_INC 0) and no live loop (poll 0). Each test then switches on only what it checks.
class TeachTable : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        GetStartupArray(); // built-in row colours again
        SetCtrlVal(tapanel, TAP_SETCOLOR, 0);
        SetCtrlVal(ttpanel, TTP_INC, 0);
        sensor::poll = 0;
    }
};

// The modes are written into the PARAP1 fields rather than the globals. The first test shows that
// TEACH DATA TO copies them into paraCalcmode, paraEvalmode and paraPmode.
void SetModes(int calc, int eval, int pmode)
{
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, calc);
    SetCtrlVal(parapanel1, PARAP1_EVALMODE, eval);
    SetCtrlVal(parapanel1, PARAP1_PMODE, pmode);
}

// Columns 1..5 of table row (1-based).
std::vector<int> Row(int row)
{
    std::vector<int> v;
    for (int c = 1; c <= 5; ++c)
        v.push_back(GetTableCellInt(ttpanel, TTP_CTT, c, row));
    return v;
}

// FillRow() reads v[0]..v[4], so v must hold at least five values. The row is 1-based.
void FillRow(int row, std::vector<int> v)
{
    for (int c = 1; c <= 5; ++c)
        SetTableCellVal(ttpanel, TTP_CTT, c, row, v[c - 1]);
}

// The last frame as the live display shows it.
void ShowFrame(int x, int y, int in)
{
    SetCtrlVal(datapanel, DATAP_DISPX, x);
    SetCtrlVal(datapanel, DATAP_DISPY, y);
    // The conversion to uint16_t matches the type of dataINT. Values from 0 to 65535 pass through
    // unchanged.
    dataINT = uint16_t(in);
    dataX = dataY = 0; // stale: TEACH DATA TO takes X and Y from the display
}

void PressTeachDataTo()
{
    CallCtrlCallback(ttpanel, TTP_TEACHDATATO, EVENT_COMMIT);
}

// The four indicator cells of row r (0-based), in the order teach table, TAP, groups, hold.
std::vector<int> IndicatorCells(int r)
{
    return {GetTableCellColor(ttpanel, TTP_CTT, 6, r + 1), GetTableCellColor(tapanel, TAP_SPECTABLE, 2, r + 1),
            GetTableCellColor(parapanel2, PARAP2_GRIDGROUPS, 2, r + 1),
            GetTableCellColor(parapanel2, PARAP2_GRIDHOLD, 2, r + 2)};
}

// The helper collects every QCPItemEllipse on the graph's plot in item order. qobject_cast skips
// the other items, such as cursors and band rectangles.
std::vector<QCPItemEllipse *> Ellipses(int panel, int control)
{
    QCustomPlot *plot = uitk::FindCtrl(panel, control)->graph->plot;
    std::vector<QCPItemEllipse *> out;
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto *e = qobject_cast<QCPItemEllipse *>(plot->item(i)))
            out.push_back(e);
    return out;
}

// The arguments are the lower-left corner (x1, y1) and the upper-right corner (x2, y2) in plot
// coordinates. With y pointing up, topLeft carries the small x and large y, and bottomRight the
// large x and small y. The pen colour is masked to 24 bits to drop alpha, and the oval must be
// drawn without fill. A failing ASSERT_TRUE returns only from this helper, not from the test.
void ExpectOval(const QCPItemEllipse *e, double x1, double y1, double x2, double y2, int rgb)
{
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->topLeft->coords().x(), x1);
    EXPECT_DOUBLE_EQ(e->bottomRight->coords().y(), y1);
    EXPECT_DOUBLE_EQ(e->bottomRight->coords().x(), x2);
    EXPECT_DOUBLE_EQ(e->topLeft->coords().y(), y2);
    EXPECT_EQ(int(e->pen().color().rgb() & 0xFFFFFF), rgb);
    EXPECT_EQ(e->brush().style(), Qt::NoBrush);
}

TEST_F(TeachTable, TeachDataToWritesTheShownColourWithTheDefaultsOfTheSelectedModes)
{
    struct Case {
        int calc, eval, pmode;
        int col3, col4, col5; // INT stands for the taught intensity, KEEP for an untouched cell
    };
    const int INT = 3000;
    // In calc modes 0 and 1, column 3 is the position tolerance, column 4 is INT and column 5 is
    // the intensity tolerance; for example, 0/0/DYN gives 100, INT, 50. In calc modes 2 and 3,
    // column 3 is INT, column 4 is the tolerance and column 5 is untouched.
    const Case cases[] = {
        {0, 0, DYN, 100, INT, 50},    {0, 1, STAT, 200, INT, 200}, {0, 1, DYN, 200, INT, 100},
        {0, 2, STAT, 40, INT, 200},   {0, 2, DYN, 40, INT, 100},   {0, 3, STAT, 100, INT, 100},
        {1, 0, STAT, 100, INT, 50},   {1, 1, STAT, 200, INT, 50},  {1, 2, DYN, 40, INT, 50},
        {2, 0, STAT, INT, 100, KEEP}, {2, 2, DYN, INT, 40, KEEP},  {3, 1, DYN, INT, 200, KEEP},
        {3, 3, STAT, INT, 100, KEEP},
    };
    const int r = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "calc " << c.calc << " eval " << c.eval << " pmode " << c.pmode);
        // The row is filled with 9s and 7777 before each case, so a value left over from the
        // previous case cannot pass as a written one.
        FillRow(r + 1, {9, 9, 9, 9, 7777});
        SetModes(c.calc, c.eval, c.pmode);
        SetCtrlVal(ttpanel, TTP_NO, r);
        // X is 65535, the largest value, so it shows that a full-range display value reaches the
        // table unchanged.
        ShowFrame(65535, 1200, INT);
        PressTeachDataTo();
        const std::vector<int> expected = {65535, 1200, c.col3, c.col4, c.col5 == KEEP ? 7777 : c.col5};
        EXPECT_EQ(Row(r + 1), expected);
        // ShowFrame zeroed dataX and dataY, so 65535/1200 here shows that TEACH DATA TO copied the
        // displayed X and Y back into them.
        EXPECT_EQ(dataX, 65535);
        EXPECT_EQ(dataY, 1200);
        EXPECT_EQ(paraCalcmode, c.calc);
        EXPECT_EQ(paraEvalmode, c.eval);
        EXPECT_EQ(paraPmode, c.pmode);
        // The callback copies the panel table into the parameter set.
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(paraTeachTable[anzTeachValues * r + k], expected[k]) << "word " << k;
        EXPECT_EQ(GetCtrlInt(ttpanel, TTP_NO), r) << "auto increment is off";
    }
    // The pure defaults agree with what the panel got.
    EXPECT_EQ(TeachDefaults(0, DYN, 0).tolerance, 100);
    EXPECT_EQ(TeachDefaults(0, DYN, 0).intensityTolerance, 50);
    EXPECT_EQ(TeachDefaults(1, DYN, 1).intensityTolerance, 50);
}

TEST_F(TeachTable, AutoIncrementStopsAtTheLastRow)
{
    SetModes(0, 0, STAT);
    struct Case {
        int inc, from, to;
    };
    // Cases: with increment on, row 0 moves to 1 and row 29 moves to 30. Row 30 is the last row,
    // so it stays at 30. With increment off, row 12 stays at 12.
    for (const Case &c : {Case{1, 0, 1}, Case{1, 29, 30}, Case{1, 30, 30}, Case{0, 12, 12}}) {
        SCOPED_TRACE(testing::Message() << "inc " << c.inc << " from " << c.from);
        FillRow(c.from + 1, {1, 1, 1, 1, 1});
        SetCtrlVal(ttpanel, TTP_INC, c.inc);
        SetCtrlVal(ttpanel, TTP_NO, c.from);
        // X is 500 + from, so each case's taught row is identifiable and cannot be confused with
        // an earlier case.
        ShowFrame(500 + c.from, 600, 700);
        PressTeachDataTo();
        EXPECT_EQ(GetCtrlInt(ttpanel, TTP_NO), c.to);
        EXPECT_EQ(Row(c.from + 1)[0], 500 + c.from) << "the row taught is the one shown before";
    }
}

TEST_F(TeachTable, AutomaticRowColourTakesTheMeasuredColourOnlyInThatMode)
{
    SetModes(0, 0, STAT);
    const int r = 4;
    // sicolarr[r] is the row's colour. It is kept so the manual-mode step can show it is
    // unchanged.
    const int before = sicolarr[r];
    // rgbcolor holds the measured colour. Only automatic mode (TAP_SETCOLOR 1) copies it into the
    // row.
    rgbcolor = 0x123456;
    SetCtrlVal(ttpanel, TTP_NO, r);
    PressTeachDataTo();
    EXPECT_EQ(sicolarr[r], before) << "manual mode leaves the colour alone";
    // All four indicator cells of the row show the row's colour: the teach table, the TAP spectrum
    // table, the groups grid and the hold grid.
    EXPECT_EQ(IndicatorCells(r), std::vector<int>(4, before));

    SetCtrlVal(tapanel, TAP_SETCOLOR, 1);
    SetCtrlVal(ttpanel, TTP_NO, r);
    PressTeachDataTo();
    EXPECT_EQ(sicolarr[r], 0x123456);
    EXPECT_EQ(IndicatorCells(r), std::vector<int>(4, 0x123456));
    // Only the taught row changes. Row r + 1 keeps its own colour in all four cells.
    EXPECT_EQ(IndicatorCells(r + 1), std::vector<int>(4, sicolarr[r + 1])) << "the next row keeps its colour";
}

TEST_F(TeachTable, TeachDataToLetsARunningLiveLoopGoOnButAnEditedCellEndsIt)
{
    sensor::poll = 1;
    PressTeachDataTo();
    EXPECT_EQ(sensor::poll, 1);
    // The trailing 3, 2 are the event data. As the toolkit's table test shows, d1 is the 1-based
    // row and d2 the 1-based column.
    CallCtrlCallback(ttpanel, TTP_CTT, EVENT_COMMIT, 3, 2);
    EXPECT_EQ(sensor::poll, 1) << "only a changed value counts";
    // A changed cell value stops the live loop.
    CallCtrlCallback(ttpanel, TTP_CTT, EVENT_VAL_CHANGED, 3, 2);
    EXPECT_EQ(sensor::poll, 0);
}

TEST_F(TeachTable, ResetTableSetsEveryValueCellAndRowFieldButKeepsColoursAndTheParameterSet)
{
    SetModes(2, 0, STAT); // a 3-D mode, so the three-sided view has circles to delete
    // Every row gets distinct values so that the reset to all 1s is visible in each row.
    for (int row = 1; row <= anzVec; ++row)
        FillRow(row, {100 + row, 200 + row, 300 + row, 400 + row, 500 + row});
    // APPLY FROM ALL draws the rows into the graphs, giving RESET TABLE plots to delete.
    // paraTeachTable is read only after this call.
    CallCtrlCallback(ttpanel, TTP_APPLYFROMALL, EVENT_COMMIT);
    const std::vector<uint16_t> paraBefore(paraTeachTable, paraTeachTable + anzVec * anzTeachValues);
    const std::vector<int> coloursBefore(sicolarr, sicolarr + anzColors);
    // The three row fields are set to non-zero values so that their reset to 0 can be seen.
    SetCtrlVal(ttpanel, TTP_NO, 17);
    SetCtrlVal(teachpanel1, TEACHP1_ROWNO, 5);
    SetCtrlVal(teachpanel2, TEACHP2_ROWNO, 9);
    const struct {
        int panel, control;
    } graphs[] = {{datapanel, DATAP_GRAPHDATA1}, {datapanel, DATAP_GRAPHDATA2},  {datapanel, DATAP_GRAPHINTBAND},
                  {p3sidesview, P3SIDESVIEW_XY}, {p3sidesview, P3SIDESVIEW_XINT}, {p3sidesview, P3SIDESVIEW_YINT}};
    // This precondition makes sure each graph has plots, so that the count of 0 after RESET TABLE
    // shows a deletion.
    for (const auto &g : graphs)
        ASSERT_GT(GraphPlotCount(g.panel, g.control), 0) << CtrlName(g.panel, g.control);

    CallCtrlCallback(ttpanel, TTP_RESETTABLE, EVENT_COMMIT);

    for (int row = 1; row <= anzVec; ++row)
        EXPECT_EQ(Row(row), std::vector<int>(5, 1)) << "row " << row;
    EXPECT_EQ(GetCtrlInt(ttpanel, TTP_NO), 0);
    EXPECT_EQ(GetCtrlInt(teachpanel1, TEACHP1_ROWNO), 0);
    EXPECT_EQ(GetCtrlInt(teachpanel2, TEACHP2_ROWNO), 0);
    for (const auto &g : graphs)
        EXPECT_EQ(GraphPlotCount(g.panel, g.control), 0) << CtrlName(g.panel, g.control);
    EXPECT_EQ(std::vector<int>(sicolarr, sicolarr + anzColors), coloursBefore);
    for (int r = 0; r < anzVec; ++r)
        EXPECT_EQ(IndicatorCells(r), std::vector<int>(4, sicolarr[r])) << "row " << r;
    EXPECT_EQ(std::vector<uint16_t>(paraTeachTable, paraTeachTable + anzVec * anzTeachValues), paraBefore)
        << "the parameter set follows only at the next read of the panels";
}

TEST_F(TeachTable, ApplyFromAllAfterResetDrawsThirtyOneUnitCirclesInTheRowColours)
{
    SetModes(0, 0, STAT);
    // Row 30 gets cyan through SetRowIndicatorColor before RESET TABLE. Its oval must still be
    // cyan afterwards.
    SetRowIndicatorColor(30, 0x00FFFF);
    CallCtrlCallback(ttpanel, TTP_RESETTABLE, EVENT_COMMIT);
    sensor::poll = 1;
    CallCtrlCallback(ttpanel, TTP_APPLYFROMALL, EVENT_COMMIT);
    // APPLY FROM ALL stops a running live loop.
    EXPECT_EQ(sensor::poll, 0);
    const std::vector<QCPItemEllipse *> ovals = Ellipses(datapanel, DATAP_GRAPHDATA1);
    // Each row draws three ovals, so the plot holds 3 * anzVec ellipses.
    ASSERT_EQ(ovals.size(), 3u * anzVec);
    for (int i = 0; i < anzVec; ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        const int rgb = i == 30 ? 0x00FFFF : sicolarr[i];
        // After RESET TABLE every row is X 1, Y 1 with tolerance 1, so the first oval runs from 1
        // - 1 to 1 + 1 on both axes. The second and third ovals follow with the offsets shown.
        ExpectOval(ovals[3 * i], 0, 0, 2, 2, rgb);
        ExpectOval(ovals[3 * i + 1], 0.025, 0.025, 2.025, 2.025, rgb);
        ExpectOval(ovals[3 * i + 2], 0.05, 0.05, 2.005, 2.005, rgb);
    }
}

TEST_F(TeachTable, ApplyFromAllTakesTheRadiusFromTheModesToleranceColumn)
{
    // Column 3 is CTO in the 2-D modes, INT in the 3-D ones, where TOL is column 4.
    for (int calc : {0, 1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "calc " << calc);
        SetModes(calc, 0, STAT);
        FillRow(1, {1000, 1200, 200, 150, 5});
        CallCtrlCallback(ttpanel, TTP_APPLYFROMALL, EVENT_COMMIT);
        const std::vector<QCPItemEllipse *> ovals = Ellipses(datapanel, DATAP_GRAPHDATA1);
        ASSERT_EQ(ovals.size(), 3u * anzVec);
        // With the row 1000, 1200, 200, 150, 5, calc modes 0 and 1 take 200 from column 3. Their
        // oval spans x 800..1200 and y 1000..1400. Calc modes 2 and 3 take 150 from column 4.
        const double t = calc < 2 ? 200 : 150;
        ExpectOval(ovals[0], 1000 - t, 1200 - t, 1000 + t, 1200 + t, sicolarr[0]);
    }
    // A tolerance beyond the point reaches below zero.
    SetModes(0, 0, STAT);
    FillRow(1, {10, 20, 30, 1, 1});
    CallCtrlCallback(ttpanel, TTP_APPLYFROMALL, EVENT_COMMIT);
    // X 10, Y 20, tolerance 30 gives x from 10 - 30 = -20 to 40 and y from -10 to 50.
    ExpectOval(Ellipses(datapanel, DATAP_GRAPHDATA1).at(0), -20, -10, 40, 50, sicolarr[0]);
}

TEST_F(TeachTable, ChangingTheRowNumberRedrawsTheIntensityBandOfThatRow)
{
    SetModes(0, 0, STAT);
    // Table rows 3 and 4 (TTP_NO 2 and 3) differ only in INT, 1000 and 3000. Their band half-width
    // is 100 from column 5.
    FillRow(3, {1, 1, 1, 1000, 100});
    FillRow(4, {1, 1, 1, 3000, 100});
    // The lambda returns the x extent of the last QCPItemRect on the band plot, or -1/-1 when
    // there is none.
    const auto band = [] {
        QCustomPlot *plot = uitk::FindCtrl(datapanel, DATAP_GRAPHINTBAND)->graph->plot;
        QCPItemRect *rect = nullptr;
        for (int i = 0; i < plot->itemCount(); ++i)
            if (auto *r = qobject_cast<QCPItemRect *>(plot->item(i)))
                rect = r;
        return rect ? std::pair(rect->topLeft->coords().x(), rect->bottomRight->coords().x()) : std::pair(-1.0, -1.0);
    };
    for (const auto &[no, lo, hi] : {std::tuple{2, 900.0, 1100.0}, std::tuple{3, 2900.0, 3100.0}}) {
        SetCtrlVal(ttpanel, TTP_NO, no);
        CallCtrlCallback(ttpanel, TTP_NO, EVENT_COMMIT);
        // Exactly one plot after each change means the old band is replaced, not added to. Row 2
        // gives 1000 ± 100 = 900..1100.
        EXPECT_EQ(GraphPlotCount(datapanel, DATAP_GRAPHINTBAND), 1);
        EXPECT_EQ(band(), std::pair(lo, hi)) << "row " << no;
    }
}

} // namespace
