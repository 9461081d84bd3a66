/*
 * Fills teach-table rows from the live data (TeachDataTo) or from a teach panel (WriteTeachRow),
 * adding default tolerances chosen by the eval, p and calculation modes selected on the parameter
 * panel. 2-D rows hold X, Y, tolerance, INT and intensity tolerance; 3-D rows hold X, Y, INT and
 * tolerance. Also resets the whole table and plots each row of paraTeachTable into the
 * colour-plane graph.
 */
#include "teach/teachtable.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "display/graphranges.h"
#include "display/graphs.h"
#include "display/livedisplay.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/panelvalues.h"
#include "platform/ui.h"
#include "teach/attributes.h"
#include "uir_ids.h"

namespace {

enum { PMODE_STAT = 0 };
enum { EVALMODE_WIDE = 1, EVALMODE_FIXED_TOL = 2 };
enum { SETCOLOR_AUTO = 1 };
const uint16_t mtoDefault = 50;
const int valueColumns = 5;

bool Is3D(int calcmode)
{
    return calcmode > 1;
}

uint16_t ReadMode(int control)
{
    return uint16_t(GetCtrlInt(parapanel1, control));
}

} // namespace

// Example: eval mode 0, p mode 1 and calculation mode 0 give tolerance 100 and intensity tolerance
// 50. Calculation mode 1 sets the intensity tolerance to 50 whatever the eval mode, and the 3-D
// modes set it to 0.
TeachDefault TeachDefaults(int evalmode, int pmode, int calcmode)
{
    const bool stat = pmode == PMODE_STAT;
    TeachDefault d;
    switch (evalmode) {
    case EVALMODE_WIDE:
        d = {200, uint16_t(stat ? 200 : 100)};
        break;
    case EVALMODE_FIXED_TOL:
        d = {40, uint16_t(stat ? 200 : 100)};
        break;
    default:
        d = {100, uint16_t(stat ? 100 : 50)};
        break;
    }
    if (calcmode == 1)
        d.intensityTolerance = mtoDefault;
    else if (Is3D(calcmode))
        d.intensityTolerance = 0;
    return d;
}

void WriteTeachRow(int r, uint16_t x, uint16_t y, uint16_t intensity)
{
    // r counts from 0, table rows from 1.
    const int row = r + 1;
    SetTableCellVal(ttpanel, TTP_CTT, 1, row, x);
    SetTableCellVal(ttpanel, TTP_CTT, 2, row, y);
    // The modes selected now count, whether or not they were sent.
    paraCalcmode = ReadMode(PARAP1_CALCMODE);
    paraEvalmode = ReadMode(PARAP1_EVALMODE);
    paraPmode = ReadMode(PARAP1_PMODE);
    const TeachDefault d = TeachDefaults(paraEvalmode, paraPmode, paraCalcmode);
    if (Is3D(paraCalcmode)) {
        SetTableCellVal(ttpanel, TTP_CTT, 3, row, intensity);
        SetTableCellVal(ttpanel, TTP_CTT, 4, row, d.tolerance);
    } else {
        SetTableCellVal(ttpanel, TTP_CTT, 3, row, d.tolerance);
        SetTableCellVal(ttpanel, TTP_CTT, 4, row, intensity);
        SetTableCellVal(ttpanel, TTP_CTT, 5, row, d.intensityTolerance);
    }
}

void AdvanceTeachRowNo(int panel, int control, int r)
{
    // The field never moves past the last row, anzVec - 1, so further TEACHes keep writing that
    // row.
    if (GetCtrlInt(ttpanel, TTP_INC) == 1 && r < anzVec - 1)
        SetCtrlVal(panel, control, r + 1);
}

void TeachDataTo()
{
    // X and Y as shown, which is the last frame received.
    dataX = uint16_t(GetCtrlInt(datapanel, DATAP_DISPX));
    dataY = uint16_t(GetCtrlInt(datapanel, DATAP_DISPY));
    const int r = GetCtrlInt(ttpanel, TTP_NO);
    // INT comes from the data global, unlike X and Y, which come from the displays.
    WriteTeachRow(r, dataX, dataY, dataINT);
    AdvanceTeachRowNo(ttpanel, TTP_NO, r);
    // With automatic colouring, the row's indicator takes the colour last measured.
    if (GetCtrlInt(tapanel, TAP_SETCOLOR) == SETCOLOR_AUTO)
        SetRowIndicatorColor(r, rgbcolor);
}

void ResetTable()
{
    SetCtrlVal(ttpanel, TTP_NO, 0);
    SetCtrlVal(teachpanel1, TEACHP1_ROWNO, 0);
    SetCtrlVal(teachpanel2, TEACHP2_ROWNO, 0);
    // All anzVec rows, columns 1..5, get resetCellValue, including column 5 of 3-D rows.
    for (int row = 1; row <= anzVec; ++row)
        for (int col = 1; col <= valueColumns; ++col)
            SetTableCellVal(ttpanel, TTP_CTT, col, row, resetCellValue);
    for (int control : {DATAP_GRAPHDATA1, DATAP_GRAPHDATA2, DATAP_GRAPHINTBAND})
        DeleteGraphPlots(datapanel, control, true);
    for (int control : {P3SIDESVIEW_XY, P3SIDESVIEW_XINT, P3SIDESVIEW_YINT})
        DeleteGraphPlots(p3sidesview, control, true);
}

void ApplyFromAll()
{
    sensor::poll = 0;
    GetPanelValues();
    InitGraphs();
    // k selects the colour-tolerance word for the current mode; row[k] is passed to
    // PlotThickCircle with the row's X and Y.
    const int k = ColourToleranceWord(paraCalcmode);
    // Every row, also those beyond the number of active colours.
    for (int i = 0; i < anzVec; ++i) {
        const uint16_t *row = paraTeachTable + anzTeachValues * i;
        PlotThickCircle(datapanel, DATAP_GRAPHDATA1, row[0], row[1], row[k], sicolarr[i]);
    }
}

// ---- callbacks of TTP ---------------------------------------------------------------------------

int CBF_GridCtt(int, int, int event, void *, int, int)
{
    if (event == EVENT_VAL_CHANGED)
        sensor::poll = 0; // an edited cell ends the live loop
    return 0;
}

int CBF_ButtonTeachDataTo(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        TeachDataTo();
        GetPanelValues();
        InitGraphs();
    }
    return InfoCallback(event, InfoButtonTeachDataTo);
}

int CBF_ButtonApplyFromAll(int, int, int event, void *, int, int)
{
    return OnCommit(event, ApplyFromAll, InfoButtonApplyFromAll);
}

int CBF_ButtonResetTable(int, int, int event, void *, int, int)
{
    return OnCommit(event, ResetTable, InfoButtonResetTable);
}

int CBF_EditNo(int, int, int event, void *, int, int)
{
    return OnCommit(event, InitGraphInt2, InfoEditNo);
}
