/*
 * Draws the course of seven recorded signals on the GRAPHP panel, adding one line segment per
 * signal for each new record, from the previous point to the newest. The shared state is graphcnt,
 * the x of the next record, and a two-element buffer per signal holding the previous and newest
 * point. InitPanelGraph must run first to clear the graphs and seed both buffer points with the
 * current values. SetPanelGraphData then shifts the buffers, draws, and advances graphcnt.
 * SetGraphVisible shows only the graph picked in GRAPHP_SIGNAL.
 */
#include "display/graphpanel.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/packet.h"
#include "uir_ids.h"

uint16_t graphcnt;
uint16_t bufcnt[2], bufr[2], bufg[2], bufb[2], bufx[2], bufy[2], bufint[2], buftemp[2];

namespace {

// field is read again at every record; buf is that signal's two-point buffer.
struct Signal {
    int graph;
    int colour;
    int display;
    const uint16_t *field;
    uint16_t *buf;
};

// Index = value of GRAPHP_SIGNAL.
const Signal signals[] = {
    {GRAPHP_GRAPHRED, 0xFF0000, GRAPHP_RED, &dataR, bufr},
    {GRAPHP_GRAPHGREEN, 0x00FF00, GRAPHP_GREEN, &dataG, bufg},
    {GRAPHP_GRAPHBLUE, 0x0000FF, GRAPHP_BLUE, &dataB, bufb},
    {GRAPHP_GRAPHX, 0xFF0000, GRAPHP_X, &dataX, bufx},
    {GRAPHP_GRAPHY, 0x00FF00, GRAPHP_Y, &dataY, bufy},
    {GRAPHP_GRAPHINT, 0x008080, GRAPHP_INT, &dataINT, bufint},
    {GRAPHP_GRAPHTEMP, 0x008080, GRAPHP_TEMP, &dataTemp, buftemp},
};
const int signalCount = sizeof signals / sizeof signals[0];

void ClearGraphs()
{
    for (const Signal &s : signals)
        DeleteGraphPlots(graphpanel, s.graph, true);
}

} // namespace

void InitPanelGraph()
{
    graphcnt = 0;
    ClearGraphs();
    bufcnt[0] = bufcnt[1] = 0;
    for (const Signal &s : signals)
        s.buf[0] = s.buf[1] = *s.field;
}

void SetPanelGraphData()
{
    for (const Signal &s : signals)
        SetCtrlVal(graphpanel, s.display, int(*s.field));
    bufcnt[0] = bufcnt[1];
    bufcnt[1] = graphcnt;
    for (const Signal &s : signals) {
        s.buf[0] = s.buf[1];
        s.buf[1] = *s.field;
    }
    // At x 0, whether the first record or after graphcnt wraps past 65535, the segment collapses
    // to a single point at x 0.
    if (graphcnt == 0) {
        // After 65535 records the x axis starts over: fresh curves, so no line runs back across
        // the graph from its right end.
        if (GraphPlotCount(graphpanel, signals[0].graph) > 0)
            ClearGraphs();
        bufcnt[0] = 0;
        for (const Signal &s : signals)
            s.buf[0] = s.buf[1];
    }
    for (const Signal &s : signals)
        PlotLine(graphpanel, s.graph, bufcnt[0], s.buf[0], bufcnt[1], s.buf[1], s.colour);
    graphcnt++;
}

void SetGraphVisible()
{
    int shown = GetCtrlInt(graphpanel, GRAPHP_SIGNAL);
    // An out-of-range choice falls back to the first graph, red.
    if (shown < 0 || shown >= signalCount)
        shown = 0;
    for (const Signal &s : signals)
        SetCtrlVisible(graphpanel, s.graph, false);
    SetCtrlVisible(graphpanel, signals[shown].graph, true);
}

int CBF_EditSignal(int, int, int event, void *, int, int)
{
    return OnCommit(event, SetGraphVisible, InfoEditSignal);
}
