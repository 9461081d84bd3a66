/*
 * Draws the data panel's graphs. InitGraphs and InitGraphInt2 lay down the static plots: the X+Y
 * edge, the tolerance circles and the selected row's intensity band. For each data record,
 * InitGraphBuffers pushes samples into the two interleaved histories, and ShowGraph redraws only
 * the view that source selects. The axis ranges come from the graphranges helpers, fed from
 * paraTeachTable and the live data values. In the 3-D modes (paraCalcmode above 1) the three-sided
 * view is also refreshed on every frame.
 */
#include "display/graphs.h"

#include <cstring>

#include "app/startup.h"
#include "display/threesides.h"
#include "link/packet.h"
#include "panels/modes.h"
#include "platform/ui.h"
#include "teach/attributes.h"
#include "uir_ids.h"

double rawbuf[anzHistoryValues] = {};
double intbuf[anzHistoryValues] = {};

namespace {

enum { SOURCE_RGB = 0, SOURCE_PLANE = 1, SOURCE_INT = 2, SOURCE_ZOOM = 3 };

const int stripPointsPerScreen = anzHistory + 1;
const int historyBandMax = 4095; // the strip chart's band traces
const int bandRectMax = 4096;    // the band rectangle reaches the end of its axis
const double bandHeight = 100.0;
const double bandCursorY = 50.0;
const int bandColor = 0x408080;
const int rampColor = 0xA0A0A0;
// The zoomed plane draws each circle three times, slightly offset, so it reads as a thick line.
const double thickenShift = 0.025, thickenLow = 0.05, thickenHigh = 0.005;

bool Is3D()
{
    return paraCalcmode > 1;
}

// Intensity band of the selected row, from the teach table as the operator sees it.
Band SelectedBand(int upper)
{
    // paraCalcmode is refreshed from the panel control here, so Is3D below follows the mode
    // currently shown.
    paraCalcmode = uint16_t(GetCtrlInt(parapanel1, PARAP1_CALCMODE));
    const int row = GetCtrlInt(ttpanel, TTP_NO) + 1;
    // The 3-D modes keep value and tolerance in columns 3 and 4, the 2-D modes in 4 and 5. The
    // tolerance is the column after the value in both cases.
    const int valueCol = Is3D() ? 3 : 4;
    return BandLimits(GetTableCellInt(ttpanel, TTP_CTT, valueCol, row),
                      GetTableCellInt(ttpanel, TTP_CTT, valueCol + 1, row), upper);
}

// The oldest sample drops out at index 0, the newest goes to the end.
void PushSample(double *history, double a, double b, double c)
{
    // Shifts all traces back by one sample of anzTraces doubles. With anzHistory 100 that moves
    // 297 values and frees the last three slots.
    std::memmove(history, history + anzTraces, (anzHistoryValues - anzTraces) * sizeof(double));
    history[anzHistoryValues - 3] = a;
    history[anzHistoryValues - 2] = b;
    history[anzHistoryValues - 1] = c;
}

void PlotCircle(int panel, int control, double x1, double y1, double x2, double y2, int rgb)
{
    PlotOval(panel, control, x1, y1, x2, y2, rgb, COLOR_TRANSPARENT);
}

void PlotTeachCircles()
{
    const int tolWord = ColourToleranceWord(paraCalcmode);
    for (int i = 0; i < anzVec; ++i) {
        const uint16_t *row = paraTeachTable + anzTeachValues * i;
        // The radius is the row's colour tolerance word. In 3-D the same t also sizes the X/INT
        // and Y/INT circles.
        const double x = row[0], y = row[1], t = row[tolWord];
        const int rgb = sicolarr[i];
        if (Is3D()) {
            const double in = row[2];
            PlotCircle(p3sidesview, P3SIDESVIEW_XY, x - t, y - t, x + t, y + t, rgb);
            PlotCircle(p3sidesview, P3SIDESVIEW_XINT, x - t, in - t, x + t, in + t, rgb);
            PlotCircle(p3sidesview, P3SIDESVIEW_YINT, y - t, in - t, y + t, in + t, rgb);
        }
        // Every one of the anzVec rows is drawn here, while TaughtExtent skips the rows it treats
        // as empty.
        PlotThickCircle(datapanel, DATAP_GRAPHDATA2, x, y, t, rgb);
    }
}

// The diagonal X + Y = 4095, the edge of the X/Y plane.
void PlotPlaneEdge()
{
    // The ramp points are copied into double arrays for PlotXY. Being static, the arrays live
    // outside the stack.
    static double xs[anzramp], ys[anzramp];
    for (int i = 0; i < anzramp; ++i) {
        xs[i] = xramp[i];
        ys[i] = yramp[i];
    }
    PlotXY(datapanel, DATAP_GRAPHDATA1, xs, ys, anzramp, rampColor, PLOT_LINE);
}

} // namespace

void PlotThickCircle(int panel, int control, double x, double y, double t, int rgb)
{
    PlotCircle(panel, control, x - t, y - t, x + t, y + t, rgb);
    // The second outline shifts the whole box by thickenShift. The third moves its lower corner by
    // thickenLow and its upper corner by thickenHigh, so it comes out 0.045 narrower.
    PlotCircle(panel, control, x - t + thickenShift, y - t + thickenShift, x + t + thickenShift, y + t + thickenShift,
               rgb);
    PlotCircle(panel, control, x - t + thickenLow, y - t + thickenLow, x + t + thickenHigh, y + t + thickenHigh, rgb);
}

void PlotHistory(int panel, int control, const double *history)
{
    // The points-per-screen count is set again on every call, before the whole buffer of
    // anzHistoryValues interleaved values is plotted.
    SetStripPointsPerScreen(panel, control, stripPointsPerScreen);
    PlotStripChart(panel, control, history, anzHistoryValues);
}

void SetSquareRanges(int panel, int control, AxisView h, AxisView v)
{
    AxisRange rh, rv;
    SquareRanges(h, v, &rh, &rv);
    SetAxisRange(panel, control, AXIS_X, rh.min, rh.max);
    SetAxisRange(panel, control, AXIS_Y, rv.min, rv.max);
}

void InitGraphBuffers()
{
    // The cap is historyBandMax, which keeps the band traces within 0..4095. The rectangle drawn
    // by InitGraphInt2 may reach 4096.
    const Band band = SelectedBand(historyBandMax);
    PushSample(rawbuf, dataR, dataG, dataB);
    // intbuf interleaves INT with the band's upper and then lower limit, in the same order as R,
    // G, B in rawbuf.
    PushSample(intbuf, dataINT, band.hi, band.lo);
}

void ShowGraph()
{
    // A source outside the four constants draws nothing here. In 3-D the three-sided view is still
    // refreshed below.
    switch (source) {
    case SOURCE_RGB:
        PlotHistory(datapanel, DATAP_GRAPHRGB, rawbuf);
        break;
    case SOURCE_PLANE:
        // The colour plane only moves cursor 1; its edge was drawn by InitGraphs.
        SetGraphCursor(datapanel, DATAP_GRAPHDATA1, 1, dataX, dataY);
        break;
    case SOURCE_INT:
        PlotHistory(datapanel, DATAP_GRAPHINT, intbuf);
        break;
    case SOURCE_ZOOM:
        ShowGraphData2();
        break;
    default:
        break;
    }
    if (Is3D())
        ShowGraph3SidesView();
}

void ShowGraphData2()
{
    AxisExtent ext[3];
    // The ranges are refitted on every call. They use the same tolerance word as the circles, so
    // each circle stays inside the view.
    TaughtExtent(paraTeachTable, anzVec, ColourToleranceWord(paraCalcmode), ext);
    SetSquareRanges(datapanel, DATAP_GRAPHDATA2, FitAxis(ext[0], dataX), FitAxis(ext[1], dataY));
    SetGraphCursor(datapanel, DATAP_GRAPHDATA2, 1, dataX, dataY);
    // The intensity cursor sits at bandCursorY, half of bandHeight, in the middle of the band
    // rectangle.
    SetGraphCursor(datapanel, DATAP_GRAPHINTBAND, 1, dataINT, bandCursorY);
}

void InitGraphs()
{
    // The band is redrawn first. The loops below clear only the plane plots and the three-sided
    // plots.
    InitGraphInt2();
    for (int control : {DATAP_GRAPHDATA1, DATAP_GRAPHDATA2})
        DeleteGraphPlots(datapanel, control, true);
    for (int control : {P3SIDESVIEW_XY, P3SIDESVIEW_XINT, P3SIDESVIEW_YINT})
        DeleteGraphPlots(p3sidesview, control, true);
    paraCalcmode = uint16_t(GetCtrlInt(parapanel1, PARAP1_CALCMODE));
    if (paraCalcmode == 0 || paraCalcmode == 2) // the s/i plane has no such edge
        PlotPlaneEdge();
    PlotTeachCircles();
}

void InitGraphInt2()
{
    const Band band = SelectedBand(bandRectMax);
    DeleteGraphPlots(datapanel, DATAP_GRAPHINTBAND, true);
    // The rectangle spans lo..hi horizontally and 0..bandHeight vertically, with its frame and
    // fill both in bandColor.
    PlotRectangle(datapanel, DATAP_GRAPHINTBAND, band.lo, 0.0, band.hi, bandHeight, bandColor, bandColor);
}
