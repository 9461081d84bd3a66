// The data panel's graphs and the three-sided view on the real panels: histories, the band of
// the selected row, zoomed ranges, cursors and the static circles.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QEnterEvent>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <cstdlib>
#include <algorithm>
#include <qcustomplot.h>
#include <vector>

#include "display/graphs.h"
#include "display/livedisplay.h"
#include "link/packet.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "support/program_panels.h"
#include "teach/attributes.h"
#include "uir_ids.h"

namespace {

// Each test gets its own ProgramPanels, constructed before SetUp runs. A fatal assertion in SetUp
// skips the test body, so no test runs against a program that did not start.
class Graphs : public ::testing::Test {
protected:
    ProgramPanels program;
    void SetUp() override { ASSERT_TRUE(program.started); }
};

void SetCalcmode(int mode)
{
    // Writing the control alone is not enough; the two init calls make the program read the new
    // mode. Call this before anything whose behaviour depends on the mode.
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, mode);
    InitCalcMode();
    InitEvalMode();
}

void SelectSource(int s)
{
    // Firing the commit callback by hand makes the source choice take effect as if the operator
    // had made it.
    SetCtrlVal(datapanel, DATAP_SOURCE, s);
    CallCtrlCallback(datapanel, DATAP_SOURCE, EVENT_COMMIT);
}

void Frame(int r, int g, int b, int x = 0, int y = 0, int in = 0)
{
    // Simulates one received record. Each channel is truncated to uint16_t. SetPanelData and
    // ShowGraph then run once each, so every call adds exactly one sample to each history.
    dataR = uint16_t(r), dataG = uint16_t(g), dataB = uint16_t(b);
    dataX = uint16_t(x), dataY = uint16_t(y), dataINT = uint16_t(in);
    SetPanelData();
    ShowGraph();
}

// Table row (1-based) of TTP_CTT, columns 1..5.
void SetCttRow(int row, std::vector<int> values)
{
    // Column c + 1 gets values[c]. Columns beyond the vector's length keep whatever they held.
    for (int c = 0; c < int(values.size()); ++c)
        SetTableCellVal(ttpanel, TTP_CTT, c + 1, row, values[c]);
}

void ClearTeachTable()
{
    // Zeroes every word of the teach table, so rows a test does not set read as all zero.
    std::fill(std::begin(paraTeachTable), std::end(paraTeachTable), 0);
}

// The graph widget itself, for what the toolkit does not report (items and their colours): the
// one at the control's place, or the one shown there when views share the place.
QCustomPlot *Plot(int panel, int control)
{
    // GetCtrlPos reports top before left, while QPoint takes x first; hence QPoint(left, top).
    int top = 0, left = 0;
    GetCtrlPos(panel, control, &top, &left);
    std::vector<QCustomPlot *> here, shown;
    for (QCustomPlot *p : static_cast<QWidget *>(PanelWidget(panel))->findChildren<QCustomPlot *>())
        if (p->pos() == QPoint(left, top)) {
            here.push_back(p);
            if (!p->isHidden())
                shown.push_back(p);
        }
    // A single plot at that position is taken even if hidden. When several views share the place,
    // only the visible ones count. Any other count fails the test softly and returns nullptr.
    const std::vector<QCustomPlot *> &found = here.size() == 1 ? here : shown;
    EXPECT_EQ(found.size(), 1u) << "no single graph at the place of " << CtrlName(panel, control);
    return found.size() == 1 ? found[0] : nullptr;
}

template <class Item> std::vector<Item *> Items(QCustomPlot *plot)
{
    std::vector<Item *> out;
    // The plot check turns a null plot into an empty list. A later .at(0) on that list throws
    // std::out_of_range instead of dereferencing null.
    for (int i = 0; plot && i < plot->itemCount(); ++i)
        if (auto *it = qobject_cast<Item *>(plot->item(i)))
            out.push_back(it);
    return out;
}

// The arguments are left, bottom, right, top in plot coordinates. y1 is checked against
// bottomRight and y2 against topLeft because the y axis grows upward. For example, (3800, 0, 4096,
// 100) spans x 3800..4096 and y 0..100.
void ExpectBox(QCPItemRect *r, double x1, double y1, double x2, double y2)
{
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->topLeft->coords().x(), x1);
    EXPECT_DOUBLE_EQ(r->bottomRight->coords().y(), y1);
    EXPECT_DOUBLE_EQ(r->bottomRight->coords().x(), x2);
    EXPECT_DOUBLE_EQ(r->topLeft->coords().y(), y2);
}

void ExpectRange(int panel, int control, UiAxis axis, double min, double max)
{
    // Ranges are compared with exact equality, so the program must produce exactly these doubles.
    double lo = 0, hi = 0;
    GetAxisRange(panel, control, axis, &lo, &hi);
    EXPECT_EQ(lo, min) << CtrlName(panel, control) << (axis == AXIS_X ? " x" : " y");
    EXPECT_EQ(hi, max) << CtrlName(panel, control) << (axis == AXIS_X ? " x" : " y");
}

void ExpectCursor(int panel, int control, double x, double y)
{
    double cx = 0, cy = 0;
    // Cursor number 1 is the graph's first cursor.
    GetGraphCursor(panel, control, 1, &cx, &cy);
    EXPECT_EQ(cx, x) << CtrlName(panel, control);
    EXPECT_EQ(cy, y) << CtrlName(panel, control);
}

} // namespace

TEST_F(Graphs, RgbChartShowsTheHundredNewestSamplesStartingFromZeros)
{
    // Source 0 drives the RGB strip chart, which holds 100 points and starts filled with zeros.
    SelectSource(0);
    Frame(4000, 2000, 100);
    for (int t = 0; t < 3; ++t) {
        const std::vector<double> trace = StripChartTrace(datapanel, DATAP_GRAPHRGB, t);
        ASSERT_EQ(trace.size(), 100u);
        // The newest sample is excluded, so the other 99 points must all still be the starting
        // zeros.
        EXPECT_EQ(std::count(trace.begin(), trace.end() - 1, 0.0), 99) << "trace " << t;
    }
    EXPECT_EQ(StripChartTrace(datapanel, DATAP_GRAPHRGB, 0).back(), 4000);
    EXPECT_EQ(StripChartTrace(datapanel, DATAP_GRAPHRGB, 1).back(), 2000);
    EXPECT_EQ(StripChartTrace(datapanel, DATAP_GRAPHRGB, 2).back(), 100);

    // After 150 more records the oldest have dropped out, in order.
    for (int k = 1; k <= 150; ++k)
        Frame(k, 2 * k, 3 * k);
    const std::vector<double> red = StripChartTrace(datapanel, DATAP_GRAPHRGB, 0);
    ASSERT_EQ(red.size(), 100u);
    // The initial frame plus 150 more makes 151 samples. The 100 newest are frames k = 51..150, so
    // red runs from 51 to 150 and blue ends at 3 × 150 = 450.
    EXPECT_EQ(red.front(), 51);
    EXPECT_EQ(red.back(), 150);
    EXPECT_EQ(StripChartTrace(datapanel, DATAP_GRAPHRGB, 2).back(), 450);
}

TEST_F(Graphs, IntensityBandFollowsTheSelectedRowAndKeepsOlderLimits)
{
    SetCalcmode(0); // INT and ITO in columns 4 and 5
    SetCttRow(1, {1000, 1000, 40, 4000, 200});
    SetCttRow(2, {1000, 1000, 40, 100, 200});
    SelectSource(2);
    // TTP_NO counts from 0 and selects table row 1. Its band is 4000 ± 200: the box is clipped at
    // 4096 on the right, while the upper-limit trace below is clipped at 4095.
    SetCtrlVal(ttpanel, TTP_NO, 0);
    InitGraphInt2();
    ExpectBox(Items<QCPItemRect>(Plot(datapanel, DATAP_GRAPHINTBAND)).at(0), 3800, 0, 4096, 100);
    // This intensity sample is recorded while row 1's limits are active. The later row change must
    // not rewrite it.
    Frame(0, 0, 0, 0, 0, 3900);

    // Row 2 gives 100 ± 200. The lower limit of -100 is clipped to 0, which yields the box 0..300.
    SetCtrlVal(ttpanel, TTP_NO, 1);
    InitGraphInt2();
    const auto band = Items<QCPItemRect>(Plot(datapanel, DATAP_GRAPHINTBAND));
    ASSERT_EQ(band.size(), 1u) << "the old band is deleted";
    ExpectBox(band[0], 0, 0, 300, 100);
    Frame(0, 0, 0, 0, 0, 150);

    const std::vector<double> in = StripChartTrace(datapanel, DATAP_GRAPHINT, 0);
    const std::vector<double> hi = StripChartTrace(datapanel, DATAP_GRAPHINT, 1);
    const std::vector<double> lo = StripChartTrace(datapanel, DATAP_GRAPHINT, 2);
    ASSERT_EQ(in.size(), 100u);
    // In each trace the next-to-last point carries row 1's limits (3800..4095) and the last
    // carries row 2's (0..300).
    EXPECT_EQ(std::vector<double>(in.end() - 2, in.end()), (std::vector<double>{3900, 150}));
    EXPECT_EQ(std::vector<double>(hi.end() - 2, hi.end()), (std::vector<double>{4095, 300}));
    EXPECT_EQ(std::vector<double>(lo.end() - 2, lo.end()), (std::vector<double>{3800, 0}));

    // The 3-D modes take INT and TOL from columns 3 and 4.
    SetCalcmode(2);
    // In mode 2, INT is 2000 and TOL is 50, so the band runs from 1950 to 2050. The 999 in column
    // 5 is ignored.
    SetCttRow(2, {1000, 1000, 2000, 50, 999});
    InitGraphInt2();
    ExpectBox(Items<QCPItemRect>(Plot(datapanel, DATAP_GRAPHINTBAND)).at(0), 1950, 0, 2050, 100);
}

TEST_F(Graphs, ZoomedPlaneFitsTheTaughtRowsAndMovesBothCursors)
{
    SetCalcmode(0);
    SelectSource(3);
    ClearTeachTable();
    // With the whole teach table zero there is nothing to fit, so both axes show the full scale.
    Frame(0, 0, 0, 2000, 2000, 700);
    ExpectRange(datapanel, DATAP_GRAPHDATA2, AXIS_X, -25, 10025);
    ExpectRange(datapanel, DATAP_GRAPHDATA2, AXIS_Y, -25, 10025);

    const uint16_t row[] = {1000, 1200, 100, 800, 50};
    // Places the row at index 7 (the eighth row). Its X 1000 and Y 1200 must appear in the zoom
    // together with the frame's point (1500, 1100).
    std::copy(std::begin(row), std::end(row), paraTeachTable + anzTeachValues * 7);
    Frame(0, 0, 0, 1500, 1100, 700);
    // Both axes get the same span, 875..1525, even though the taught and current values differ per
    // axis.
    ExpectRange(datapanel, DATAP_GRAPHDATA2, AXIS_X, 875, 1525);
    ExpectRange(datapanel, DATAP_GRAPHDATA2, AXIS_Y, 875, 1525);
    ExpectCursor(datapanel, DATAP_GRAPHDATA2, 1500, 1100);
    // The intensity graph's cursor x follows the frame's INT of 700.
    ExpectCursor(datapanel, DATAP_GRAPHINTBAND, 700, 50);
}

TEST_F(Graphs, ThreeSidedViewFollowsEveryFrameOnlyInThe3DModes)
{
    ClearTeachTable();
    const uint16_t row[] = {1000, 1200, 800, 100, 0};
    std::copy(std::begin(row), std::end(row), paraTeachTable);
    // Source 1 shows the XY point on DATAP_GRAPHDATA1 in every mode. The three-sided view is
    // driven only in the 3-D modes.
    SelectSource(1);

    SetCalcmode(0);
    Frame(300, 2000, 1000, 1500, 1100, 800);
    ExpectCursor(datapanel, DATAP_GRAPHDATA1, 1500, 1100);
    double x = 0, y = 0;
    GetGraphCursor(p3sidesview, P3SIDESVIEW_XY, 1, &x, &y);
    EXPECT_NE(x, 1500) << "the 2-D modes leave the three-sided view alone";

    SetCalcmode(2);
    // 100 frames refill the RGB history completely. Red rises from 300 to 399 and green falls from
    // 2000 to 1901, while X, Y and INT stay fixed.
    for (int k = 0; k < 100; ++k)
        Frame(300 + k, 2000 - k, 1000, 1500, 1100, 800);
    ExpectRange(p3sidesview, P3SIDESVIEW_XY, AXIS_X, 875, 1525);
    ExpectRange(p3sidesview, P3SIDESVIEW_XY, AXIS_Y, 875, 1525);
    ExpectRange(p3sidesview, P3SIDESVIEW_XINT, AXIS_X, 875, 1525);
    ExpectRange(p3sidesview, P3SIDESVIEW_XINT, AXIS_Y, 475, 1125);
    ExpectRange(p3sidesview, P3SIDESVIEW_YINT, AXIS_X, 1075, 1325);
    ExpectRange(p3sidesview, P3SIDESVIEW_YINT, AXIS_Y, 675, 925);
    // Each side's cursor pairs the frame's values: XY takes (X, Y), XINT takes (X, INT) and YINT
    // takes (Y, INT).
    ExpectCursor(p3sidesview, P3SIDESVIEW_XY, 1500, 1100);
    ExpectCursor(p3sidesview, P3SIDESVIEW_XINT, 1500, 800);
    ExpectCursor(p3sidesview, P3SIDESVIEW_YINT, 1100, 800);
    // The lowest sample is red's 300 and the highest is green's 2000. The range adds 15 on each
    // side, giving 285..2015.
    ExpectRange(p3sidesview, P3SIDESVIEW_RGB, AXIS_Y, 285, 2015);
    EXPECT_EQ(StripChartTrace(p3sidesview, P3SIDESVIEW_RGB, 0).back(), 399);
    EXPECT_EQ(StripChartTrace(p3sidesview, P3SIDESVIEW_RGB, 1).size(), 100u);
}

TEST_F(Graphs, StaticPlotsAreDrawnOnceInTheRowColours)
{
    for (int i = 0; i < anzVec; ++i) {
        // Row i has X 1000 + 10i, Y 2000 + 10i, word 2 = 500 + i and word 3 = 40 + i, so each
        // row's circle can be told apart by its coordinates.
        const uint16_t row[] = {uint16_t(1000 + 10 * i), uint16_t(2000 + 10 * i), uint16_t(500 + i), uint16_t(40 + i), 0};
        std::copy(std::begin(row), std::end(row), paraTeachTable + anzTeachValues * i);
    }
    SetRowIndicatorColor(4, 0x123456);

    SetCalcmode(2);
    InitGraphs();
    // A second InitGraphs must replace the plots, not add to them. The counts below would double
    // otherwise.
    InitGraphs(); // redrawn, not piled up
    EXPECT_EQ(GraphPlotCount(datapanel, DATAP_GRAPHDATA1), 1) << "the edge X + Y = 4095";
    // Three plots per teach row.
    EXPECT_EQ(GraphPlotCount(datapanel, DATAP_GRAPHDATA2), 3 * anzVec);
    EXPECT_EQ(GraphPlotCount(datapanel, DATAP_GRAPHINTBAND), 1);
    for (int control : {P3SIDESVIEW_XY, P3SIDESVIEW_XINT, P3SIDESVIEW_YINT})
        EXPECT_EQ(GraphPlotCount(p3sidesview, control), anzVec) << CtrlName(p3sidesview, control);

    // Row 4 of the X/INT side: X 1040, INT 504, TOL 44.
    const auto sides = Items<QCPItemEllipse>(Plot(p3sidesview, P3SIDESVIEW_XINT));
    ASSERT_EQ(sides.size(), size_t(anzVec));
    // Row 4's indicator colour was set above. Masking with 0xFFFFFF drops the alpha byte before
    // comparing RGB.
    EXPECT_EQ(sides[4]->pen().color().rgb() & 0xFFFFFF, 0x123456u);
    EXPECT_EQ(sides[4]->brush().style(), Qt::NoBrush);
    EXPECT_DOUBLE_EQ(sides[4]->topLeft->coords().x(), 1040 - 44);
    // The top-left corner has the larger y (INT + TOL) because the y axis grows upward.
    EXPECT_DOUBLE_EQ(sides[4]->topLeft->coords().y(), 504 + 44);
    EXPECT_DOUBLE_EQ(sides[4]->bottomRight->coords().x(), 1040 + 44);
    EXPECT_DOUBLE_EQ(sides[4]->bottomRight->coords().y(), 504 - 44);
    // Rows without a set indicator colour keep their default from sicolarr.
    EXPECT_EQ(sides[0]->pen().color().rgb() & 0xFFFFFF, uint32_t(sicolarr[0]));

    // The s/i modes: no plane edge, tolerance circles from word 2, no three-sided view.
    SetCalcmode(1);
    SelectSource(3);
    InitGraphs();
    EXPECT_EQ(GraphPlotCount(datapanel, DATAP_GRAPHDATA1), 0);
    EXPECT_EQ(GraphPlotCount(p3sidesview, P3SIDESVIEW_XY), 0);
    const auto circles = Items<QCPItemEllipse>(Plot(datapanel, DATAP_GRAPHDATA2));
    ASSERT_EQ(circles.size(), size_t(3 * anzVec));
    // Three circles per row, so indices 3..5 belong to row 1. Its radius is word 2, 500 + 1 = 501,
    // around X 1010.
    EXPECT_DOUBLE_EQ(circles[3]->topLeft->coords().x(), 1010 - 501); // row 1, first of three
    EXPECT_DOUBLE_EQ(circles[5]->bottomRight->coords().x(), 1010 + 501 + 0.005);
}

namespace {

// The screen's pixel ratio the run was started with (QT_SCALE_FACTOR), 1 without.
double ScaleOfRun()
{
    const char *f = std::getenv("QT_SCALE_FACTOR");
    // An unset or empty variable means scale 1. A non-numeric value makes atof return 0, which
    // fails the pixel-ratio check.
    return f && *f ? std::atof(f) : 1.0;
}

std::vector<std::string> Lines(const QString &path)
{
    QFile f(path);
    std::vector<std::string> lines;
    // An unreadable or missing file yields no lines, which the callers' ASSERT on emptiness
    // catches.
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    // Empty lines are dropped, so a trailing newline does not add a row to the count.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty())
            lines.push_back(line.toStdString());
    return lines;
}

} // namespace

// Ctrl+S on a focused strip chart or graph saves the picture at the screen's pixel ratio and the
// data with a header naming the series and one row per plotted point. (Also run at scale 2 and 1.5.)
TEST_F(Graphs, ExportSavesPictureAtPixelRatioAndEveryPlottedPoint)
{
    QTemporaryDir out;
    SelectSource(0);
    // Seven frames put seven real samples into a strip chart that also holds its starting zeros.
    for (int i = 0; i < 7; ++i)
        Frame(100 * i, 200 * i, 300 + i);
    ShowChildPanelTab(2);
    for (int i = 0; i < 4; ++i)
        PlotLine(graphpanel, GRAPHP_GRAPHRED, i, 10 * i, i + 1, 10 * (i + 1), 0xFF0000);
    for (int i = 0; i < 9; ++i)
        PlotPoint(teachpanel2, TEACHP2_GRAPHXY, 100 + i, 200 - i, 0x0000FF);

    struct Case {
        // Holds the address of the panel handle variable; it is read through *c.panel in each
        // case.
        int *panel;
        int control;
        std::string header;
        size_t rows;
        std::string firstRow;
    };
    // The strip chart exports every point it holds, including its starting zeros, so the expected
    // row count is read from the chart itself.
    const size_t stripPoints = StripChartTrace(datapanel, DATAP_GRAPHRGB, 0).size();
    const Case cases[] = {
        {&datapanel, DATAP_GRAPHRGB, "point,RED,GREEN,BLUE", stripPoints, ""},
        {&graphpanel, GRAPHP_GRAPHRED, "series,", 5, "RED,0,0"},
        {&teachpanel2, TEACHP2_GRAPHXY, "series,", 9, "RECORDED,100,200"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(CtrlName(*c.panel, c.control));
        DisplayPanel(*c.panel);
        auto *plot = static_cast<QCustomPlot *>(Widget(*c.panel, c.control));
        ASSERT_TRUE(plot);
        const double dpr = plot->devicePixelRatioF();
        EXPECT_DOUBLE_EQ(dpr, ScaleOfRun());
        // The click and setFocus make sure Ctrl+S reaches this plot and not another widget.
        QTest::mouseClick(plot, Qt::LeftButton, {}, QPoint(plot->width() / 2, plot->height() / 2));
        plot->setFocus();
        const QString png = out.filePath("graph.png"), csv = out.filePath("graph.csv");
        // Queues the name the next file prompt returns. A .png name is expected to produce a
        // picture and a .csv name the data.
        PopupSeamPushFile(png.toStdString());
        QTest::keyClick(plot, Qt::Key_S, Qt::ControlModifier);
        const QImage picture(png);
        ASSERT_FALSE(picture.isNull());
        // Widget size times the pixel ratio, rounded. For example, a 400×300 plot at ratio 1.5
        // gives a 600×450 picture.
        EXPECT_EQ(picture.size(), QSize(qRound(plot->width() * dpr), qRound(plot->height() * dpr)));

        PopupSeamPushFile(csv.toStdString());
        QTest::keyClick(plot, Qt::Key_S, Qt::ControlModifier);
        const std::vector<std::string> lines = Lines(csv);
        ASSERT_FALSE(lines.empty());
        // rfind with position 0 is a prefix test: the header must start with the expected text.
        EXPECT_EQ(lines[0].rfind(c.header, 0), 0u) << lines[0];
        EXPECT_EQ(lines.size() - 1, c.rows);
        // An empty firstRow means the first data row is not checked.
        if (!c.firstRow.empty() && lines.size() > 1) {
            EXPECT_EQ(lines[1], c.firstRow);
        }
    }
}

// The corner button offers the same two saves by a left click that leaves the graph's cursor
// where it is; the right click stays the info.
TEST_F(Graphs, CornerButtonSavesTheDataOfItsGraph)
{
    QTemporaryDir out;
    DisplayPanel(teachpanel2);
    for (int i = 0; i < 3; ++i)
        PlotPoint(teachpanel2, TEACHP2_GRAPHXY, 100 * i, 50 * i, 0x0000FF);
    auto *plot = static_cast<QCustomPlot *>(Widget(teachpanel2, TEACHP2_GRAPHXY));
    // The corner button is looked up as the plot's QToolButton child.
    auto *button = plot->findChild<QToolButton *>();
    ASSERT_TRUE(button) << "a button on the graph";
    {
        // Flat with its sign; raised under the mouse, the sign still there.
        const QImage still = button->grab().toImage();
        // Enter and Leave are sent directly so hovering does not depend on the real mouse
        // position.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(button, &enter);
        const QImage hovered = button->grab().toImage();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        EXPECT_NE(hovered, still);
        const QPoint middle(still.width() / 2, still.height() / 2);
        // The sign in the middle stays dark (grey below 80) both flat and hovered; only the rest
        // of the button may change.
        EXPECT_LT(qGray(still.pixel(middle)), 80);
        EXPECT_LT(qGray(hovered.pixel(middle)), 80);
    }
    double cx = 0, cy = 0;
    // Records the cursor before the click so the test can prove the click did not move it.
    GetGraphCursor(teachpanel2, TEACHP2_GRAPHXY, 1, &cx, &cy);
    const QString csv = out.filePath("recorded.csv");
    PopupSeamPushFile(csv.toStdString());
    // The zero timer fires once events are processed, while the popup opened by the click is up.
    // It triggers the menu's second entry, the data save, and closes the menu so the click
    // returns.
    QTimer::singleShot(0, [] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menu->actions().at(1)->trigger();
            menu->close();
        }
    });
    QTest::mouseClick(button, Qt::LeftButton);
    double cxAfter = 0, cyAfter = 0;
    GetGraphCursor(teachpanel2, TEACHP2_GRAPHXY, 1, &cxAfter, &cyAfter);
    EXPECT_EQ(cxAfter, cx) << "the click on the button leaves the cursor";
    EXPECT_EQ(cyAfter, cy);
    const std::vector<std::string> lines = Lines(csv);
    // A header plus the three plotted points, in plotting order; the third point is (200, 100).
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "RECORDED,0,0");
    EXPECT_EQ(lines[3], "RECORDED,200,100");
}

// A larger main window gives the plots the room; the buttons below them move down, the
// displays on the right move right, and nothing leaves the data panel.
TEST_F(Graphs, LargerMainWindowGivesThePlotsTheRoom)
{
    auto *window = static_cast<QWidget *>(PanelWidget(mainpanel));
    auto *data = static_cast<QWidget *>(PanelWidget(datapanel));
    const QSize base = window->size();
    // The window grows by 300 wide and 200 high. The plot must grow by exactly this much, so every
    // other control moves by these amounts.
    const QSize more(300, 200);
    QWidget *rgb = Widget(datapanel, DATAP_GRAPHRGB), *send = Widget(mainpanel, MAINP_SEND),
            *progress = Widget(datapanel, DATAP_PROGRESS), *band = Widget(datapanel, DATAP_GRAPHINTBAND);
    const QRect rgb0 = rgb->geometry(), band0 = band->geometry();
    const QPoint send0 = send->pos(), progress0 = progress->pos();

    window->resize(base + more);
    // Layout may be applied after further events, so the test waits up to two seconds for the plot
    // size.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rgb->size() == rgb0.size() + more; }, 2000)) << "the plot grew";
    EXPECT_EQ(send->pos(), send0 + QPoint(0, more.height()));
    // The progress display sits right of and below the plot, so it moves by both amounts.
    EXPECT_EQ(progress->pos(), progress0 + QPoint(more.width(), more.height()));
    EXPECT_EQ(band->geometry().right(), band0.right() + more.width()) << "the side graph keeps to the right edge";
    // Every visible control must stay inside the data panel's own rectangle after the resize.
    for (int id : PanelControls(datapanel)) {
        QWidget *w = Widget(datapanel, id);
        if (w && !w->isHidden()) {
            EXPECT_TRUE(data->rect().contains(w->geometry())) << CtrlName(datapanel, id);
        }
    }

    window->resize(base);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rgb->geometry() == rgb0; }, 2000)) << "back to its place";
    // Shrinking back is allowed only to the laid-out size, which is also the minimum.
    EXPECT_EQ(window->minimumSize(), base) << "never smaller than laid out";
}
