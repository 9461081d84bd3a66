/*
 * Records up to anzxyi frames from the live loop into xyibuf, plotting each one as a red dot in
 * the three projection graphs and counting it in TEACHP2_COUNTER. When a graph cursor is moved,
 * the series is searched for the record at the cursor, which is then shown in the X, Y and INT
 * displays. TEACH writes those displays into a teach-table row. The counter, not xyibuf, says how
 * many records are valid.
 */
#include "teach/teachpanel2.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/frame.h"
#include "linkui/live.h"
#include "link/packet.h"
#include "link/transport.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "teach/teachpanel1.h"
#include "teach/teachtable.h"
#include "uir_ids.h"

double xyibuf[anzxyi][3] = {};

namespace {

const int recordedDotColor = 0xFF0000;
const char seriesFullText[] = " The series already holds 60000 values. \n Press RESET to record a new series.";

struct GraphAxes {
    int control;
    int x, y; // indices into a record: 0 X, 1 Y, 2 INT
};
const GraphAxes tp2Graphs[3] = {{TEACHP2_GRAPHXY, 0, 1}, {TEACHP2_GRAPHXINT, 0, 2}, {TEACHP2_GRAPHYINT, 1, 2}};

int RecordedCount()
{
    return GetCtrlInt(teachpanel2, TEACHP2_COUNTER);
}

// Shows a record in the three displays and puts every graph's cursor on it.
void ShowRecord(const double record[3], bool plot)
{
    // The displays show the values cut to 16 bits, and TeachDataToTP2 later reads them back from
    // there.
    SetCtrlVal(teachpanel2, TEACHP2_X, int(uint16_t(record[0])));
    SetCtrlVal(teachpanel2, TEACHP2_Y, int(uint16_t(record[1])));
    SetCtrlVal(teachpanel2, TEACHP2_INT, int(uint16_t(record[2])));
    for (const GraphAxes &g : tp2Graphs) {
        if (plot)
            PlotPoint(teachpanel2, g.control, record[g.x], record[g.y], recordedDotColor);
        SetGraphCursor(teachpanel2, g.control, 1, record[g.x], record[g.y]);
    }
}

void RecordFrame()
{
    GetRxBufData();
    CopyDatatoVars();
    SetTP2Data();
}

} // namespace

int FindTP2Record(const double records[][3], int n, int graph, double cx, double cy)
{
    const GraphAxes &g = tp2Graphs[graph];
    for (int k = 0; k < n; k++)
        if (records[k][g.x] == cx && records[k][g.y] == cy)
            return k;
    return 0;
}

void GetDataTP2()
{
    RunDataLoop(RecordFrame);
}

void SetTP2Data()
{
    int n = RecordedCount();
    // A full series stops the loop without storing anything. The second check stops it as soon as
    // the last slot is filled: storing at index 59999 makes n 60000.
    if (n >= anzxyi) {
        sensor::poll = 0;
        return;
    }
    const double frame[3] = {double(dataX), double(dataY), double(dataINT)};
    ShowRecord(frame, true);
    xyibuf[n][0] = frame[0];
    xyibuf[n][1] = frame[1];
    xyibuf[n][2] = frame[2];
    n++;
    if (n >= anzxyi)
        sensor::poll = 0;
    SetCtrlVal(teachpanel2, TEACHP2_COUNTER, n);
}

void SetCursorTP2(int graph)
{
    // Only graphs 0..2 exist in tp2Graphs.
    if (graph < 0 || graph > 2)
        return;
    double cx = 0, cy = 0;
    GetGraphCursor(teachpanel2, tp2Graphs[graph].control, 1, &cx, &cy);
    // With no exact match, or no records at all, record 0 is shown.
    const int found = FindTP2Record(xyibuf, RecordedCount(), graph, cx, cy);
    ShowRecord(xyibuf[found], false);
}

void TeachDataToTP2()
{
    // The values taught are those in the displays, normally the record last shown, and they
    // replace the live data globals.
    dataX = uint16_t(GetCtrlInt(teachpanel2, TEACHP2_X));
    dataY = uint16_t(GetCtrlInt(teachpanel2, TEACHP2_Y));
    dataINT = uint16_t(GetCtrlInt(teachpanel2, TEACHP2_INT));
    const int r = GetCtrlInt(teachpanel2, TEACHP2_ROWNO);
    WriteTeachRow(r, dataX, dataY, dataINT);
    AdvanceTeachRowNo(teachpanel2, TEACHP2_ROWNO, r);
}

// ---- callbacks ----------------------------------------------------------------------------------

int CBF_ButtonTP2Start(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // Nothing may be stored beyond the last record: a full series is recorded anew after RESET.
        if (RecordedCount() >= anzxyi) {
            MessagePopup("INFO!", seriesFullText);
            return 0;
        }
        RunLoopFromPanels(GetDataTP2);
    }
    return InfoCallback(event, InfoButtonTP2Start);
}

int CBF_ButtonTP2Reset(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // xyibuf is not cleared; resetting the counter to 0 is what makes new frames overwrite it
        // from index 0.
        for (const GraphAxes &g : tp2Graphs)
            DeleteGraphPlots(teachpanel2, g.control, true);
        SetCtrlVal(teachpanel2, TEACHP2_COUNTER, 0);
    }
    return InfoCallback(event, InfoButtonTP2Reset);
}

int CBF_ButtonTP2Teach(int, int, int event, void *, int, int)
{
    return OnCommit(event, TeachDataToTP2, InfoButtonTP2TeachToTable);
}

static int CursorMoved(int event, int graph)
{
    if (event == EVENT_COMMIT)
        SetCursorTP2(graph);
    return InfoCallback(event, InfoGraphTP2);
}

int CBF_GraphXYTP2(int, int, int event, void *, int, int) { return CursorMoved(event, 0); }
int CBF_GraphXIntTP2(int, int, int event, void *, int, int) { return CursorMoved(event, 1); }
int CBF_GraphYIntTP2(int, int, int event, void *, int, int) { return CursorMoved(event, 2); }
