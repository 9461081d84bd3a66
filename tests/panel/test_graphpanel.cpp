// The graph panel fed record by record, the recorder panel's shaping and record time, and the
// choice of the record file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <cmath>
#include <functional>
#include <qcustomplot.h>

#include "display/graphpanel.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "platform/uiwidgets.h"
#include "record/recorder.h"
#include "record/recordfile.h"
#include "support/program_fixture.h"
#include "uir_ids.h"

namespace {

// The graphs are listed in signal order 0 to 6, the same index GRAPHP_SIGNAL, the displays array
// and SetRecord's offsets use.
const int graphs[] = {GRAPHP_GRAPHRED, GRAPHP_GRAPHGREEN, GRAPHP_GRAPHBLUE, GRAPHP_GRAPHX,
                      GRAPHP_GRAPHY,   GRAPHP_GRAPHINT,   GRAPHP_GRAPHTEMP};

QCustomPlot *Plot(int control)
{
    return uitk::FindCtrl(graphpanel, control)->graph->plot;
}

// Every plotted point of the graph, curve after curve, with the curve's colour.
struct Point {
    double x, y;
    int rgb;
    bool operator==(const Point &) const = default;
};
std::vector<Point> Points(int control)
{
    std::vector<Point> out;
    QCustomPlot *plot = Plot(control);
    for (int i = 0; i < plot->plottableCount(); ++i) {
        auto *cv = qobject_cast<QCPCurve *>(plot->plottable(i));
        for (auto it = cv->data()->constBegin(); it != cv->data()->constEnd(); ++it)
            out.push_back({it->key, it->value, int(cv->pen().color().rgb() & 0xFFFFFF)});
    }
    return out;
}

void SetRecord(uint16_t v)
{
    // Each signal is offset by its index, so signal s of record v plots v + s and curves cannot be
    // confused with one another.
    dataR = v, dataG = v + 1, dataB = v + 2, dataX = v + 3, dataY = v + 4, dataINT = v + 5, dataTemp = v + 6;
}

std::string ReadAll(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
}

class GraphPanel : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The record is zeroed before InitPanelGraph, so every test starts from the same data and
        // an empty graph.
        SetRecord(0);
        InitPanelGraph();
    }
};

} // namespace

TEST_F(GraphPanel, EachRecordAddsOneSegmentToAllSevenCurves)
{
    SetRecord(100);
    SetPanelGraphData();
    SetRecord(200);
    SetPanelGraphData();
    SetRecord(150);
    SetPanelGraphData();
    // These are the expected pen colours, in the same order as graphs.
    const int colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FF00, 0x008080, 0x008080};
    for (int s = 0; s < 7; ++s) {
        const int c = colours[s];
        // The first segment after a reset has zero length at x = 0; the rest join on.
        const std::vector<Point> expected = {{0, 100.0 + s, c}, {0, 100.0 + s, c}, {1, 200.0 + s, c}, {2, 150.0 + s, c}};
        EXPECT_EQ(Points(graphs[s]), expected) << "signal " << s;
        // GraphPlotCount reports one per record, although the plot holds a single curve, as the
        // axes test checks.
        EXPECT_EQ(GraphPlotCount(graphpanel, graphs[s]), 3);
    }
    EXPECT_EQ(graphcnt, 3);
    EXPECT_EQ(bufcnt[0], 1);
    EXPECT_EQ(bufcnt[1], 2);
    const int displays[] = {GRAPHP_RED, GRAPHP_GREEN, GRAPHP_BLUE, GRAPHP_X, GRAPHP_Y, GRAPHP_INT, GRAPHP_TEMP};
    for (int s = 0; s < 7; ++s)
        EXPECT_EQ(GetCtrlInt(graphpanel, displays[s]), 150 + s);

    InitPanelGraph();
    // A reset empties every curve and sets the x counter back to 0, so the next record again
    // starts with a doubled point at x = 0.
    EXPECT_EQ(graphcnt, 0);
    for (int g : graphs)
        EXPECT_TRUE(Points(g).empty());
    SetRecord(7);
    SetPanelGraphData();
    EXPECT_EQ(Points(GRAPHP_GRAPHRED), (std::vector<Point>{{0, 7, 0xFF0000}, {0, 7, 0xFF0000}}));
}

TEST_F(GraphPanel, SignalShowsItsGraphWithEveryEarlierPoint)
{
    for (uint16_t v = 1; v <= 5; ++v) {
        SetRecord(v);
        SetPanelGraphData();
    }
    const struct {
        int signal, shown;
    } cases[] = {{6, GRAPHP_GRAPHTEMP}, {3, GRAPHP_GRAPHX}, {0, GRAPHP_GRAPHRED}, {99, GRAPHP_GRAPHRED}, {-1, GRAPHP_GRAPHRED}};
    for (const auto &c : cases) {
        SetCtrlVal(graphpanel, GRAPHP_SIGNAL, c.signal);
        CallCtrlCallback(graphpanel, GRAPHP_SIGNAL, EVENT_COMMIT);
        for (int g : graphs)
            EXPECT_EQ(IsCtrlVisible(graphpanel, g), g == c.shown) << "signal " << c.signal << " graph " << g;
    }
    SetCtrlVal(graphpanel, GRAPHP_SIGNAL, 6);
    SetGraphVisible();
    // With signal 6, the temperature graph shows all earlier points: 5 records plus the doubled
    // first point make 6. The last y is 5 + 6 = 11.
    EXPECT_EQ(Points(GRAPHP_GRAPHTEMP).size(), 6u);
    EXPECT_EQ(Points(GRAPHP_GRAPHTEMP).back().y, 11);
}

// The resource ranges are 0..1000 records and 0..100 for the temperature: a long recording and
// a warm sensor must still be seen whole, and a new recording starts with the resource's ranges.
TEST_F(GraphPanel, AxesGrowToTheWholeRecordingAndReturnOnReset)
{
    // 1500 records push x past 1000, and the temperature value 352 + 6 = 358 goes past 100.
    for (int i = 0; i < 1500; ++i) {
        SetRecord(352);
        SetPanelGraphData();
    }
    double lo = 0, hi = 0;
    GetAxisRange(graphpanel, GRAPHP_GRAPHRED, AXIS_X, &lo, &hi);
    EXPECT_EQ(lo, 0);
    // The last record sits at x = 1499, so the x range must reach at least that far.
    EXPECT_GE(hi, 1499);
    GetAxisRange(graphpanel, GRAPHP_GRAPHTEMP, AXIS_Y, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_GE(hi, 358);
    EXPECT_EQ(Plot(GRAPHP_GRAPHRED)->plottableCount(), 1) << "one curve, not one object per segment";
    InitPanelGraph();
    GetAxisRange(graphpanel, GRAPHP_GRAPHTEMP, AXIS_X, &lo, &hi);
    // After the reset, both axes return to the resource ranges: 1000 for x and 100 for
    // temperature.
    EXPECT_EQ(hi, 1000);
    GetAxisRange(graphpanel, GRAPHP_GRAPHTEMP, AXIS_Y, &lo, &hi);
    EXPECT_EQ(hi, 100);
}

TEST_F(GraphPanel, AfterRecord65535TheCurvesStartOverInsteadOfDrawingBackAcross)
{
    // The first record lands at x = 65534 and the second at 65535, after which the counter goes
    // back to 0.
    graphcnt = 65534;
    SetRecord(10);
    SetPanelGraphData();
    SetRecord(20);
    SetPanelGraphData(); // x = 65535
    EXPECT_EQ(graphcnt, 0);
    SetRecord(30);
    SetPanelGraphData();
    // Record 30 begins a fresh curve with a doubled point at x = 0, and everything plotted before
    // the wrap is gone.
    EXPECT_EQ(Points(GRAPHP_GRAPHRED), (std::vector<Point>{{0, 30, 0xFF0000}, {0, 30, 0xFF0000}}));
    EXPECT_EQ(graphcnt, 1);
}

namespace {

// What the operator sees of a graph, every repaint held back drawn.
QImage Shown(int control)
{
    // Pending events and held-back repaints are handled first, so the grab shows what the operator
    // would see.
    QApplication::processEvents();
    uitk::FlushGraphRepaints();
    return Plot(control)->grab().toImage();
}

// The same graph with its recorded points drawn by the plot itself as one plain curve.
QImage DrawnAsOneCurve(int control)
{
    const std::vector<Point> points = Points(control);
    std::vector<double> xs, ys;
    for (const Point &p : points)
        xs.push_back(p.x), ys.push_back(p.y);
    // The graph's plots are replaced by one line plot of the same points, drawn in the first
    // point's colour. Callers must grab the shown image before calling this.
    DeleteGraphPlots(graphpanel, control, false);
    PlotXY(graphpanel, control, xs.data(), ys.data(), int(xs.size()), points.at(0).rgb, PLOT_LINE);
    return Shown(control);
}

// Pixels further apart than the rounding of antialiased edges painted in another order.
int Differing(const QImage &a, const QImage &b)
{
    // The value -1 marks a size mismatch, so it can never pass as zero differing pixels.
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // A pixel counts as different only if some channel differs by more than 8.
            n += std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 || std::abs(qBlue(p) - qBlue(q)) > 8;
        }
    return n;
}

// Records first..last-1 of a series that swings over the whole range and touches its edges.
void Record(int first, int last)
{
    for (int k = first; k < last; ++k) {
        // This series reaches both range edges. For example, k = 0 gives 0 and k = 25 gives 4096;
        // every other k gives 2048 + 1900·sin(k/9), which lies between 148 and 3948.
        const uint16_t v = k % 50 == 0 ? 0 : k % 50 == 25 ? 4096 : uint16_t(2048 + 1900 * std::sin(k / 9.0));
        dataR = dataG = dataB = dataX = dataY = dataINT = v;
        // The temperature cycles through 340 to 346, above the first y range of 100, so its axis
        // has to grow.
        dataTemp = uint16_t(340 + k % 7);
        SetPanelGraphData();
    }
}

} // namespace

// However the recorded segments are kept between repaints, the operator sees what the plot draws
// of the same points as one curve: after the axes grew, on a graph recorded while hidden, and
// after a reset or the x counter's wrap dropped the earlier curves.
TEST_F(GraphPanel, RecordedCurveLooksAsThePlotDrawsItAfterGrowthSwitchAndReset)
{
    // The show-graph button is clicked once before all cases. Each case then checks that the graph
    // it compares is visible.
    QTest::mouseClick(uitk::FindCtrl(datapanel, DATAP_SHOWGRAPH)->w, Qt::LeftButton);
    auto *signal = uitk::FindCtrl(graphpanel, GRAPHP_SIGNAL)->w;
    const struct {
        const char *what;
        int graph;
        std::function<void()> record;
    } cases[] = {
        {"within the first ranges", GRAPHP_GRAPHRED, [] { Record(0, 300); }},
        {"after the x axis grew", GRAPHP_GRAPHRED,
         [] {
             Record(0, 300);
             // Grabbing here forces a repaint at the first ranges, so the later records are drawn
             // after the axes grew.
             Shown(GRAPHP_GRAPHRED);
             Record(300, 1500);
         }},
        {"recorded while hidden, both axes grown", GRAPHP_GRAPHTEMP,
         [signal] {
             Record(0, 300);
             Shown(GRAPHP_GRAPHRED);
             Record(300, 1500);
             // End moves the signal selector to its last entry, the temperature graph, which was
             // hidden while recording.
             QTest::keyClick(signal, Qt::Key_End);
         }},
        {"after a reset", GRAPHP_GRAPHRED,
         [] {
             Record(0, 300);
             Shown(GRAPHP_GRAPHRED);
             InitPanelGraph();
             Record(0, 40);
         }},
        {"after record 65535", GRAPHP_GRAPHRED,
         [] {
             // The counter starts at 65450, so record k sits at x = 65450 + k. The wrap therefore
             // falls at k = 85, in the second batch, after the repaint.
             graphcnt = 65450;
             Record(0, 60);
             Shown(GRAPHP_GRAPHRED);
             Record(60, 130);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Home moves the selector back to the first entry, so each case starts with the red graph
        // shown.
        QTest::keyClick(signal, Qt::Key_Home);
        ASSERT_TRUE(IsCtrlVisible(graphpanel, GRAPHP_GRAPHRED));
        InitPanelGraph();
        c.record();
        ASSERT_TRUE(IsCtrlVisible(graphpanel, c.graph));
        const QImage shown = Shown(c.graph);
        // The reference replaces the graph's plots, which is why the shown image is grabbed before
        // it.
        const QImage reference = DrawnAsOneCurve(c.graph);
        int curvePixels = 0;
        for (int y = 0; y < reference.height(); ++y)
            for (int x = 0; x < reference.width(); ++x)
                curvePixels += qGreen(reference.pixel(x, y)) < 0xA0 && qBlue(reference.pixel(x, y)) < 0xA0;
        EXPECT_GT(curvePixels, 500) << "the curve is there to compare";
        EXPECT_EQ(Differing(shown, reference), 0);
    }
}

// ---- recorder panel ------------------------------------------------------------------------

TEST_F(GraphPanel, RecorderShowsTheControlsOfItsMode)
{
    // The controls are listed in the same order as the characters of each mode string.
    const int controls[] = {RECP_INTERVAL, RECP_RECVAL,   RECP_DAYS,     RECP_RECTIME,   RECP_RECORDED, RECP_COUNTER,
                            RECP_REMAINING, RECP_STARTTRIG, RECP_MANUAL, RECP_START, RECP_STOPTRIG, RECP_STOP};
    // A '1' marks a visible control. For example, manual mode shows only RECP_RECORDED and
    // RECP_MANUAL.
    const char *shown[] = {
        "111110100101", // interval, count
        "100001000101", // interval, until stopped
        "000010001000", // manual
        "000001010010", // triggered
    };
    for (int mode = 0; mode < 4; ++mode) {
        SetCtrlVal(recpanel, RECP_MODE, mode);
        CallCtrlCallback(recpanel, RECP_MODE, EVENT_COMMIT);
        std::string seen;
        for (int c : controls)
            seen += IsCtrlVisible(recpanel, c) ? '1' : '0';
        EXPECT_EQ(seen, shown[mode]) << "mode " << mode;
        // The hours field is visible only in mode 0, whatever the other modes show.
        EXPECT_EQ(IsCtrlVisible(recpanel, RECP_HOURS), mode == 0);
        EXPECT_TRUE(IsCtrlVisible(recpanel, RECP_SELRECFILE));
    }
}

TEST_F(GraphPanel, RecordTimeIsIntervalTimesCount)
{
    const struct {
        int interval, count, days, hours, minutes, seconds;
    } cases[] = {{3600, 48, 2, 0, 0, 0}, {1, 10, 0, 0, 0, 10}, {65535, 65535, 49708, 18, 3, 45}, {61, 61, 0, 1, 2, 1}};
    SetCtrlVal(recpanel, RECP_MODE, 0);
    for (const auto &c : cases) {
        SetCtrlVal(recpanel, RECP_INTERVAL, c.interval);
        SetCtrlVal(recpanel, RECP_RECVAL, c.count);
        // The recorded count is preset to 5 to prove that committing a count sets it back to 0.
        SetCtrlVal(recpanel, RECP_RECORDED, 5);
        CallCtrlCallback(recpanel, RECP_RECVAL, EVENT_COMMIT);
        EXPECT_EQ(GetCtrlInt(recpanel, RECP_DAYS), c.days);
        EXPECT_EQ(GetCtrlInt(recpanel, RECP_HOURS), c.hours);
        EXPECT_EQ(GetCtrlInt(recpanel, RECP_MINUTES), c.minutes);
        EXPECT_EQ(GetCtrlInt(recpanel, RECP_SECONDS), c.seconds);
        EXPECT_EQ(GetCtrlInt(recpanel, RECP_REMAINING), c.count);
        EXPECT_EQ(GetCtrlInt(recpanel, RECP_RECORDED), 0);
        // zeitint and anzwerte must take the interval and count shown on the panel.
        EXPECT_EQ(zeitint, c.interval);
        EXPECT_EQ(anzwerte, c.count);
    }
    // Opening the recorder in the count mode shows the time of what is set.
    SetCtrlVal(recpanel, RECP_INTERVAL, 3600);
    SetCtrlVal(recpanel, RECP_RECVAL, 48);
    // The days field is cleared first, so the 2 days read afterwards can only come from opening
    // the recorder.
    SetCtrlVal(recpanel, RECP_DAYS, 0);
    CallCtrlCallback(mainpanel, MAINP_RECORDER, EVENT_COMMIT);
    EXPECT_TRUE(IsPanelVisible(recpanel));
    EXPECT_EQ(GetCtrlInt(recpanel, RECP_DAYS), 2);
}

TEST_F(GraphPanel, ChangingTheModeStopsTheLoopResetsTheCurvesAndTheManualCount)
{
    SetPanelGraphData();
    // The manual count, the recorded field and the poll flag are all set non-zero, so the mode
    // change is seen to clear each one.
    otcrec = 4;
    SetCtrlVal(recpanel, RECP_RECORDED, 4);
    sensor::poll = 1;
    SetCtrlVal(recpanel, RECP_MODE, 2);
    CallCtrlCallback(recpanel, RECP_MODE, EVENT_COMMIT);
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_EQ(otcrec, 0);
    EXPECT_EQ(GetCtrlInt(recpanel, RECP_RECORDED), 0);
    // The mode change also empties the curves plotted by the record above.
    EXPECT_EQ(GraphPlotCount(graphpanel, GRAPHP_GRAPHRED), 0);
}

// ---- choosing the record file --------------------------------------------------------------

TEST_F(GraphPanel, ANewFileStartsWithExactlyTheHeader)
{
    const std::string path = dir->filePath("new.dat").toStdString();
    PopupSeamPushFile(path);
    CallCtrlCallback(recpanel, RECP_SELRECFILE, EVENT_COMMIT);
    EXPECT_EQ(recFileName, path);
    EXPECT_EQ(GetCtrlString(recpanel, RECP_RECFILE), path);
    // The file must hold recFileHeader and nothing more.
    EXPECT_EQ(ReadAll(path), recFileHeader);
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].kind, "file");
    EXPECT_EQ(PopupSeamRecords()[0].title, "FILENAME!");
    // The dialog's title and default file name are checked as well.
    EXPECT_EQ(PopupSeamRecords()[0].text, "RecordFile.dat");
}

TEST_F(GraphPanel, AnExistingFileConfirmedStartsAfresh)
{
    const std::string path = dir->filePath("old.dat").toStdString();
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old lines\r\nmore\r\n");
    }
    PopupSeamPushFile(path);
    // Answering 1 to the existing-file question selects that file, and the file is then rewritten
    // with only the header.
    PopupSeamPushConfirm(1);
    CallCtrlCallback(recpanel, RECP_SELRECFILE, EVENT_COMMIT);
    EXPECT_EQ(ReadAll(path), recFileHeader);
    EXPECT_EQ(recFileName, path);
    const auto &shown = PopupSeamRecords();
    // Three popups are expected: the dialog, the existing-file question, then the reminder about
    // other programs.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "File already exist! \nDo you want to select existing file?");
    // The reminder's first line ends with 36 spaces before the line break.
    EXPECT_EQ(shown[2].text, " Make sure, that the file is not opened by any other program." + std::string(36, ' ') +
                                 "\n Otherwise it can not be saved.");
}

TEST_F(GraphPanel, NoToAnExistingFileKeepsThePreviousFile)
{
    const std::string previous = recFileName;
    const std::string path = dir->filePath("keep.dat").toStdString();
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me\r\n");
    }
    PopupSeamPushFile(path);
    // Answering 0 keeps the previous file name and leaves the chosen file untouched.
    PopupSeamPushConfirm(0);
    CallCtrlCallback(recpanel, RECP_SELRECFILE, EVENT_COMMIT);
    EXPECT_EQ(recFileName, previous);
    EXPECT_EQ(GetCtrlString(recpanel, RECP_RECFILE), previous);
    EXPECT_EQ(ReadAll(path), "keep me\r\n");
}

TEST_F(GraphPanel, CancelLeavesNoFileSoNothingIsWritten)
{
    // No path has been pushed, so the dialog returns as if cancelled, and the warning follows.
    CallCtrlCallback(recpanel, RECP_SELRECFILE, EVENT_COMMIT); // no scripted path: cancel
    ASSERT_EQ(PopupSeamRecords().size(), 2u);
    EXPECT_EQ(PopupSeamRecords()[1].title, "ATTENTION!");
    EXPECT_EQ(PopupSeamRecords()[1].text, "No filename was choosen! \nRecording will not be done! ");
    EXPECT_EQ(recFileName, "");
    EXPECT_EQ(GetCtrlString(recpanel, RECP_RECFILE), "");
    recLinesFailed = 0;
    // With no file chosen, one call to ToFile counts exactly one failed line.
    ToFile();
    EXPECT_EQ(recLinesFailed, 1);
}

TEST_F(GraphPanel, AHeaderThatCannotBeWrittenIsReported)
{
    // A path inside a folder that does not exist makes writing the header fail, and the message
    // must quote the full path.
    const std::string path = dir->filePath("missing-folder/rec.dat").toStdString();
    PopupSeamPushFile(path);
    CallCtrlCallback(recpanel, RECP_SELRECFILE, EVENT_COMMIT);
    ASSERT_EQ(PopupSeamRecords().size(), 2u);
    EXPECT_EQ(PopupSeamRecords()[1].title, "ATTENTION!");
    EXPECT_NE(PopupSeamRecords()[1].text.find(path), std::string::npos) << PopupSeamRecords()[1].text;
}
