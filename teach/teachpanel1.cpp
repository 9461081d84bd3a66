/*
 * Runs teach panel 1. Each CAPTURE copies the live frame's six values into the next row of the
 * capture table, then recomputes and shows the column means and the largest deviation from the
 * mean. The capture count lives only in the panel's counter control, and the captures are read
 * back from the table every time, so values typed into the grid count like captured ones. TEACH
 * writes the shown mean X, Y and INT and the chosen tolerances into the teach-table row named on
 * the panel. InitTeachPanel relabels both teach panels per calculation mode. Modes 2 and 3 are
 * 3-D: INT enters the distance there, and the intensity tolerance controls are hidden.
 */
#include "teach/teachpanel1.h"

#include <algorithm>
#include <cmath>

#include "app/infotexts.h"
#include "app/startup.h"
#include "display/graphs.h"
#include "link/packet.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "panels/panelvalues.h"
#include "platform/events.h"
#include "platform/ui.h"
#include "teach/teachtable.h"
#include "uir_ids.h"

// Written by CalcMeanValues only while at least one capture exists. CalcMaxDelta measures each
// capture against meanx, meany and meanint, so these must be current before it runs.
uint16_t meanr = 0, meang = 0, meanb = 0, meanx = 0, meany = 0, meanint = 0;

namespace {

// Table columns are 1-based, so a capture row array holds X at index COL_X - 1 = 3. The same
// numbers pick the relabelled columns in both tables.
enum { COL_X = 4, COL_Y = 5, COL_INT = 6 }; // table columns of TEACHP1_VALUES and TEACHP1_MEAN
enum { EVALMODE_FIXED_TOL = 2 };
// TeachToTable writes this colour tolerance instead of the ring's choice whenever PARAP1_EVALMODE
// is 2, and InitTeachPanel dims the CTO controls in that mode.
const uint16_t fixedColorTolerance = 40; // what the sensor works with in evaluation mode 2

// TP1 RESET TABLE shows the running colour while it clears the table and the idle colour
// afterwards.
const int buttonRunningColor = 0xFF0000;
const int buttonIdleColor = 0xE0E0E0;

// Calculation modes 2 and 3 are the 3-D ones: INT joins X and Y in the distance, and one tolerance
// column takes the place of two.
bool IsThreeD(int calcmode)
{
    return calcmode >= 2;
}

// ---- labels per calculation mode ----------------------------------------------------------------

struct TeachPanel1Look {
    const char *columns[3]; // columns 4..6 of the capture and mean tables
    const char *maxDeltaXY;
    const char *maxDeltaInt; // null: the label stays as it is
    const char *ctoWith;
    const char *ctoChoices[3];
    const char *valueCto;
    const char *itoWith; // null: the intensity tolerance is not used, labels stay
    const char *itoChoices[3];
    const char *valueIto;
};

// Indexed by calculation mode, one entry for each of modes 0..3; InitTeachPanel returns before the
// lookup for higher modes. Modes 0 and 2 name the columns X/Y/INT, modes 1 and 3 use s/i/M, and
// the 3-D entries leave itoWith null.
const TeachPanel1Look teachPanel1Looks[] = {
    {{"X", "Y", "INT"}, "d (X/Y)", "d INT", "TEACH CTO WITH", {"VALUE CTO", "d (X/Y)", "d (X/Y)+VALUE CTO"},
     "VALUE CTO", "TEACH ITO WITH", {"VALUE ITO", "d INT", "d INT+VALUE ITO"}, "VALUE ITO"},
    {{"s", "i", "M"}, "d (s/i)", "d M", "TEACH siTO WITH", {"VALUE siTO", "d (s/i)", "d (s/i)+VALUE siTO"},
     "VALUE siTO", "TEACH MTO WITH", {"VALUE MTO", "d M", "d M+VALUE MTO"}, "VALUE MTO"},
    {{"X", "Y", "INT"}, "d (X/Y/INT)", nullptr, "TEACH TOL WITH", {"VALUE TOL", "d (X/Y/INT)", "d (X/Y/INT)+VALUE TOL"},
     "VALUE TOL", nullptr, {}, nullptr},
    {{"s", "i", "M"}, "d (s/i/INT)", "d M", "TEACH TOL WITH", {"VALUE TOL", "d (s/i/INT)", "d (s/i/INT)+VALUE TOL"},
     "VALUE TOL", nullptr, {}, nullptr},
};

// Graph labels of teach panel 2 by family; the displays look like those of the data panel.
const char *const tp2GraphLabels[2][3] = {{"X/Y", "X/INT", "Y/INT"}, {"s/i", "s/M", "i/M"}};

// The three items get the values 0, 1 and 2, which TeachToTable reads back as TOL_WITH_VALUE,
// TOL_WITH_DELTA and TOL_WITH_DELTA_PLUS_VALUE.
void SetRingChoices(int control, const char *const labels[3])
{
    for (int i = 0; i < 3; i++)
        RingReplaceItem(teachpanel1, control, i, labels[i], i);
}

void InitTeachPanel1(int calcmode)
{
    const TeachPanel1Look &look = teachPanel1Looks[calcmode];
    for (int c = 0; c < 3; c++) {
        SetTableColumnLabel(teachpanel1, TEACHP1_VALUES, COL_X + c, look.columns[c]);
        SetTableColumnLabel(teachpanel1, TEACHP1_MEAN, COL_X + c, look.columns[c]);
    }
    SetCtrlLabel(teachpanel1, TEACHP1_MAXDELTAXY, look.maxDeltaXY);
    if (look.maxDeltaInt)
        SetCtrlLabel(teachpanel1, TEACHP1_MAXDELTAINT, look.maxDeltaInt);
    SetCtrlLabel(teachpanel1, TEACHP1_CTOWITH, look.ctoWith);
    SetRingChoices(TEACHP1_CTOWITH, look.ctoChoices);
    SetCtrlLabel(teachpanel1, TEACHP1_VALUECTO, look.valueCto);
    if (look.itoWith) {
        SetCtrlLabel(teachpanel1, TEACHP1_ITOWITH, look.itoWith);
        SetRingChoices(TEACHP1_ITOWITH, look.itoChoices);
        SetCtrlLabel(teachpanel1, TEACHP1_VALUEITO, look.valueIto);
    }
    // In the 3-D modes the intensity deviation and tolerance controls are hidden; mode 3 still
    // sets the d M label, which then stays invisible.
    const bool intensityShown = !IsThreeD(calcmode);
    for (int control : {TEACHP1_MAXDELTAINT, TEACHP1_ITOWITH, TEACHP1_VALUEITO})
        SetCtrlVisible(teachpanel1, control, intensityShown);
}

void InitTeachPanel2(int calcmode)
{
    // Modes 0 and 2 take the X/Y/INT graph labels, modes 1 and 3 the s/i/M ones.
    const bool xyFamily = calcmode == 0 || calcmode == 2;
    const FamilyLook &look = FamilyLookOf(calcmode);
    const int graphs[3] = {TEACHP2_GRAPHXY, TEACHP2_GRAPHXINT, TEACHP2_GRAPHYINT};
    // Graph 0 plots data1 X against data1 Y, graph 1 X against INT and graph 2 Y against INT, so
    // each axis takes the range of the quantity it shows.
    const double xMax[3] = {look.data1X, look.data1X, look.data1Y};
    const double yMax[3] = {look.data1Y, look.intY, look.intY};
    for (int g = 0; g < 3; g++) {
        SetCtrlLabel(teachpanel2, graphs[g], tp2GraphLabels[xyFamily ? 0 : 1][g]);
        // s reaches 10000: the resource's 0..4096 would cut the s/i series off
        SetAxisRange(teachpanel2, graphs[g], AXIS_X, 0, xMax[g]);
        SetAxisRange(teachpanel2, graphs[g], AXIS_Y, 0, yMax[g]);
    }
    SetFamilyDisplays(teachpanel2, TEACHP2_X, TEACHP2_Y, TEACHP2_INT, look);
}

// ---- the captures on the panel ------------------------------------------------------------------

int CaptureCount()
{
    // The counter control is the only record of how many table rows hold captures; every function
    // here that reads or writes captures goes through it.
    return GetCtrlInt(teachpanel1, TEACHP1_COUNTER);
}

// Rows are 1-based, and the six values fill columns 1..6 in the order R, G, B, X, Y, INT.
void SetCaptureRow(int row, const uint16_t values[anzCaptureValues])
{
    for (int c = 0; c < anzCaptureValues; c++)
        SetTableCellVal(teachpanel1, TEACHP1_VALUES, c + 1, row, int(values[c]));
}

void ShowMeanAndDeltas(const uint16_t mean[anzCaptureValues], uint16_t dmax, uint16_t imax)
{
    for (int c = 0; c < anzCaptureValues; c++)
        SetTableCellVal(teachpanel1, TEACHP1_MEAN, c + 1, 1, int(mean[c]));
    SetCtrlVal(teachpanel1, TEACHP1_MAXDELTAXY, int(dmax));
    SetCtrlVal(teachpanel1, TEACHP1_MAXDELTAINT, int(imax));
}

int ReadCaptures(uint16_t captures[anzCaptures][anzCaptureValues])
{
    // Clamping keeps a counter set outside 0..100 from reading past the array; an empty table
    // returns 0 and leaves captures unset.
    const int n = std::clamp(CaptureCount(), 0, anzCaptures);
    for (int r = 0; r < n; r++)
        for (int c = 0; c < anzCaptureValues; c++)
            captures[r][c] = uint16_t(GetTableCellInt(teachpanel1, TEACHP1_VALUES, c + 1, r + 1));
    return n;
}

uint16_t ReadU16(int panel, int control)
{
    return uint16_t(GetCtrlInt(panel, control));
}

} // namespace

// ---- arithmetic ---------------------------------------------------------------------------------

void MeanOfCaptures(const uint16_t captures[][anzCaptureValues], int n, uint16_t mean[anzCaptureValues])
{
    for (int c = 0; c < anzCaptureValues; c++) {
        uint32_t sum = 0;
        for (int r = 0; r < n; r++)
            sum += captures[r][c];
        // The 32-bit sum holds 100 values of 65535. Example: 10 and 11 give 21 / 2 = 10. When n is
        // 0 the result is zero and no division happens.
        mean[c] = n > 0 ? uint16_t(sum / uint32_t(n)) : 0;
    }
}

void MaxDeltaOfCaptures(const uint16_t captures[][anzCaptureValues], int n, uint16_t mx, uint16_t my,
                        uint16_t mint, int calcmode, uint16_t *dmax, uint16_t *imax)
{
    // A 3-D distance can exceed 16 bits; the display then shows its largest value.
    const double maxShown = 65535;
    double d = 0;
    int i = 0;
    for (int r = 0; r < n; r++) {
        // Differences are taken in int before converting, so a capture below the mean gives a
        // negative dx rather than a wrapped 16-bit value.
        const double dx = int(captures[r][COL_X - 1]) - int(mx);
        const double dy = int(captures[r][COL_Y - 1]) - int(my);
        const int di = std::abs(int(captures[r][COL_INT - 1]) - int(mint));
        i = std::max(i, di);
        // Example: dx 3, dy 4, di 12 gives sqrt(25) = 5 in modes 0 and 1 but sqrt(169) = 13 in the
        // 3-D modes. Each distance is truncated before the maximum is taken.
        const double squares = dx * dx + dy * dy + (IsThreeD(calcmode) ? double(di) * di : 0);
        d = std::max(d, std::trunc(std::sqrt(squares)));
    }
    *dmax = uint16_t(std::min(d, maxShown));
    *imax = uint16_t(i);
}

// The sum is cut to 16 bits: value 65000 plus delta 1000 gives 66000 - 65536 = 464.
// TOL_WITH_NO_CHANGE and any unknown choice return inTable, so the row keeps its tolerance.
uint16_t ToleranceByChoice(int choice, uint16_t value, uint16_t delta, uint16_t inTable)
{
    switch (choice) {
    case TOL_WITH_VALUE:
        return value;
    case TOL_WITH_DELTA:
        return delta;
    case TOL_WITH_DELTA_PLUS_VALUE:
        return uint16_t(value + delta);
    default:
        return inTable;
    }
}

// ---- the panel ----------------------------------------------------------------------------------

void InitTeachPanel()
{
    // The eval mode is read from the parameter panel each time, so the dimming follows the
    // selection even before it is sent.
    paraEvalmode = ReadU16(parapanel1, PARAP1_EVALMODE);
    const bool fixedTolerance = paraEvalmode == EVALMODE_FIXED_TOL;
    SetCtrlDimmed(teachpanel1, TEACHP1_CTOWITH, fixedTolerance);
    SetCtrlDimmed(teachpanel1, TEACHP1_VALUECTO, fixedTolerance);
    // Modes above 3 have no entry in teachPanel1Looks, so the labels of both panels stay as they
    // are.
    if (paraCalcmode > 3)
        return;
    InitTeachPanel1(paraCalcmode);
    InitTeachPanel2(paraCalcmode);
}

void CaptureFrame()
{
    // Example: a counter of 0 gives row 1. At 100 the result stays 100, so later captures
    // overwrite the last row instead of adding rows.
    const int n = std::min(CaptureCount(), anzCaptures - 1) + 1;
    SetCtrlVal(teachpanel1, TEACHP1_COUNTER, n);
    SetActiveTableCell(teachpanel1, TEACHP1_VALUES, 1, n);
    const uint16_t frame[anzCaptureValues] = {dataR, dataG, dataB, dataX, dataY, dataINT};
    SetCaptureRow(n, frame);
    CalcMeanValues();
}

void UndoCapture()
{
    // Undo on an empty table keeps the counter at 0 and zeroes row 1. Otherwise row n + 1, the
    // capture just dropped, is zeroed.
    int n = CaptureCount();
    if (n != 0)
        n--;
    SetCtrlVal(teachpanel1, TEACHP1_COUNTER, n);
    // Example: after undoing to 20 captures, row 15 becomes active; for counts below 6 it is row
    // 1.
    SetActiveTableCell(teachpanel1, TEACHP1_VALUES, 1, std::max(n - 5, 1));
    const uint16_t zero[anzCaptureValues] = {};
    SetCaptureRow(n + 1, zero);
    CalcMeanValues();
}

void ResetTeachMeanPanelTable()
{
    SetCtrlVal(teachpanel1, TEACHP1_COUNTER, 0);
    const uint16_t zero[anzCaptureValues] = {};
    for (int r = 1; r <= anzCaptures; r++)
        SetCaptureRow(r, zero);
    SetActiveTableCell(teachpanel1, TEACHP1_VALUES, 1, 1);
    ShowMeanAndDeltas(zero, 0, 0);
}

void CalcMeanValues()
{
    uint16_t captures[anzCaptures][anzCaptureValues];
    // Captures are read back from the table rather than kept in memory, so grid edits are
    // included.
    const int n = ReadCaptures(captures);
    uint16_t mean[anzCaptureValues] = {};
    // With no captures the displays show zeros, but the mean globals keep their values and
    // CalcMaxDelta is not called.
    if (n == 0) {
        ShowMeanAndDeltas(mean, 0, 0);
        return;
    }
    MeanOfCaptures(captures, n, mean);
    // CalcMaxDelta reads these globals, so they are written before it is called.
    uint16_t *const globals[anzCaptureValues] = {&meanr, &meang, &meanb, &meanx, &meany, &meanint};
    for (int c = 0; c < anzCaptureValues; c++) {
        *globals[c] = mean[c];
        SetTableCellVal(teachpanel1, TEACHP1_MEAN, c + 1, 1, int(mean[c]));
    }
    CalcMaxDelta();
}

void CalcMaxDelta()
{
    // The calculation mode is read again so the distance, 2-D or 3-D, follows the panel selection
    // even before it is sent.
    paraCalcmode = ReadU16(parapanel1, PARAP1_CALCMODE);
    uint16_t captures[anzCaptures][anzCaptureValues];
    const int n = ReadCaptures(captures);
    uint16_t dmax = 0, imax = 0;
    MaxDeltaOfCaptures(captures, n, meanx, meany, meanint, paraCalcmode, &dmax, &imax);
    SetCtrlVal(teachpanel1, TEACHP1_MAXDELTAXY, int(dmax));
    SetCtrlVal(teachpanel1, TEACHP1_MAXDELTAINT, int(imax));
}

void TeachToTable()
{
    paraCalcmode = ReadU16(parapanel1, PARAP1_CALCMODE);
    paraEvalmode = ReadU16(parapanel1, PARAP1_EVALMODE);
    // The means and deviations are taken from the displays, so TEACH uses what was last shown,
    // including values typed into the mean row.
    auto mean = [](int col) { return uint16_t(GetTableCellInt(teachpanel1, TEACHP1_MEAN, col, 1)); };
    const uint16_t mx = mean(COL_X), my = mean(COL_Y), mint = mean(COL_INT);
    const uint16_t dmax = ReadU16(teachpanel1, TEACHP1_MAXDELTAXY);
    const uint16_t imax = ReadU16(teachpanel1, TEACHP1_MAXDELTAINT);
    // TEACHP1_ROWNO counts from 0 while table rows count from 1.
    const int r = GetCtrlInt(teachpanel1, TEACHP1_ROWNO);
    const int row = r + 1;
    auto cell = [row](int col) { return uint16_t(GetTableCellInt(ttpanel, TTP_CTT, col, row)); };

    const bool threeD = IsThreeD(paraCalcmode);
    // In 2-D the colour tolerance is column 3 and the intensity tolerance column 5. In 3-D the
    // single tolerance sits in column 4, so both fallbacks read it there.
    const int ctoCol = threeD ? 4 : 3;
    const int itoCol = threeD ? 4 : 5;
    const uint16_t cto = ToleranceByChoice(GetCtrlInt(teachpanel1, TEACHP1_CTOWITH),
                                           ReadU16(teachpanel1, TEACHP1_VALUECTO), dmax, cell(ctoCol));
    const uint16_t ito = ToleranceByChoice(GetCtrlInt(teachpanel1, TEACHP1_ITOWITH),
                                           ReadU16(teachpanel1, TEACHP1_VALUEITO), imax, cell(itoCol));
    // In eval mode 2 the fixed 40 replaces whatever the CTO ring chose.
    const uint16_t colorTolerance = paraEvalmode == EVALMODE_FIXED_TOL ? fixedColorTolerance : cto;

    SetTableCellVal(ttpanel, TTP_CTT, 1, row, int(mx));
    SetTableCellVal(ttpanel, TTP_CTT, 2, row, int(my));
    // Same column layout as WriteTeachRow. 3-D rows get INT in column 3 and TOL in column 4 and
    // keep their column 5. In 3-D, ito is computed but never written.
    if (threeD) {
        SetTableCellVal(ttpanel, TTP_CTT, 3, row, int(mint));
        SetTableCellVal(ttpanel, TTP_CTT, 4, row, int(colorTolerance));
    } else {
        SetTableCellVal(ttpanel, TTP_CTT, 3, row, int(colorTolerance));
        SetTableCellVal(ttpanel, TTP_CTT, 4, row, int(mint));
        SetTableCellVal(ttpanel, TTP_CTT, 5, row, int(ito));
    }
    // The row field moves on only when TTP_INC is set, so repeated TEACHes then fill consecutive
    // rows.
    AdvanceTeachRowNo(teachpanel1, TEACHP1_ROWNO, r);
}

// ---- callbacks ----------------------------------------------------------------------------------

int CBF_ButtonTP1Capture(int, int, int event, void *, int, int)
{
    return OnCommit(event, CaptureFrame, InfoButtonTP1Capture);
}

int CBF_ButtonTP1Undo(int, int, int event, void *, int, int)
{
    return OnCommit(event, UndoCapture, InfoButtonTP1Undo);
}

int CBF_ButtonTP1ResetTable(int panel, int control, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // ProcessSystemEvents lets the red button be drawn before the table is cleared, because
        // the reset runs inside this callback.
        SetCtrlColor(panel, control, COLOR_BUTTON, buttonRunningColor);
        ProcessSystemEvents();
        ResetTeachMeanPanelTable();
        SetCtrlColor(panel, control, COLOR_BUTTON, buttonIdleColor);
    }
    return InfoCallback(event, InfoButtonTP1ResetTable);
}

int CBF_ButtonTP1Teach(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        TeachToTable();
        GetPanelValues();
        InitGraphs();
    }
    return InfoCallback(event, InfoButtonTP1TeachToTable);
}

int CBF_GridTP1Values(int, int, int event, void *, int, int)
{
    // Any edit in the capture grid recomputes the means and deviations from the table as it now
    // stands.
    if (event == EVENT_VAL_CHANGED)
        CalcMeanValues();
    return InfoCallback(event, InfoGridTP1Values);
}
