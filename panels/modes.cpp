/*
 * Shapes the parameter, data, teach and view panels by the modes chosen on PARAP1 and PARAP2. Each
 * Init routine reads its mode controls into the para fields, then dims, shows or hides controls.
 * Through Force it may also set a dependent control and its field to the value a mode fixes.
 * InitPanelCtrlAttr runs them all in one fixed order, because later routines read controls that
 * earlier ones may have forced.
 */
#include "panels/modes.h"

#include <string>

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/packet.h"
#include "panels/groups.h"
#include "panels/navigation.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "teach/teachpanel1.h"
#include "uir_ids.h"

// In DispVis, 0 shows the RGB displays and graph, 1 the first data graph, 2 the intensity graph,
// and 3 the second data graph with the intensity band.
uint16_t source = 0;
bool showingReadSet;

namespace {

// Ring values of PARAP1.
enum { PMODE_STAT = 0, PMODE_DYN = 1 };
enum { LEDMODE_OFF = 3 };
enum { EXTEACH_OFF = 0, EXTEACH_ON = 1, EXTEACH_STAT1 = 2, EXTEACH_DYN1 = 3 };
enum { TRIGGER_CONT = 0, TRIGGER_SELF = 1, TRIGGER_EXT1 = 2, TRIGGER_EXT4 = 5 };
enum { OUTMODE_BINARY = 1 };
enum { EVALMODE_FIXED_TOL = 2, EVALMODE_COL5 = 3 };
enum { CALC_XY_INT = 0, CALC_SI_M = 1, CALC_XY_INT_3D = 2, CALC_SI_M_3D = 3 };

// Row label colours: rows up to the maximum colour number get the first, the others the second.
const int rowActiveColor = 0x008000;
const int rowInactiveColor = 0xFF0000;
const int trigExtItems = 4; // EXT1..EXT4 follow CONT and SELF in the trigger ring

// Sets the control and its field together, so both agree until the next read of the panels.
// A set just read keeps its values: the sensor's configuration is not changed by showing it.
void Force(int panel, int control, uint16_t value, uint16_t &field)
{
    if (showingReadSet)
        return;
    SetCtrlVal(panel, control, static_cast<int>(value));
    field = value;
}

// Forced and no longer operable: the mode fixes this value.
void ForceDimmed(int panel, int control, uint16_t value, uint16_t &field)
{
    Force(panel, control, value, field);
    // Dims even while showingReadSet, when Force has left the value alone, so a read set still
    // gets the shape of its modes.
    SetCtrlDimmed(panel, control, true);
}

uint16_t Read(int panel, int control)
{
    return static_cast<uint16_t>(GetCtrlInt(panel, control));
}

void SetDynWinDimmed(bool dimmed)
{
    SetCtrlDimmed(parapanel1, PARAP1_DYNWINLO, dimmed);
    SetCtrlDimmed(parapanel1, PARAP1_DYNWINHI, dimmed);
}

void ShowOutputIndicators(bool visible)
{
    for (int control : {DATAP_OUT1, DATAP_OUT2, DATAP_OUT4, DATAP_OUT8, DATAP_OUT16})
        SetCtrlVisible(datapanel, control, visible);
}

void SetRowColor(int row, int rgb)
{
    SetTableRowLabelColor(ttpanel, TTP_CTT, row, rgb);
    SetTableRowLabelColor(tapanel, TAP_SPECTABLE, row, rgb);
    SetTableRowLabelColor(parapanel2, PARAP2_GRIDGROUPS, row, rgb);
    // The hold table has the row for colour number 255 on top.
    SetTableRowLabelColor(parapanel2, PARAP2_GRIDHOLD, row + 1, rgb);
}

// Copies the group column into paraGroupBuf (table row r + 1 into index r). The loop never stops
// early, so the buffer is filled completely even after a group above the outputs has been found.
bool AnyGroupAboveOutputs()
{
    bool above = false;
    for (int r = 0; r < anzVec; r++) {
        paraGroupBuf[r] = static_cast<uint16_t>(GetTableCellInt(parapanel2, PARAP2_GRIDGROUPS, 1, r + 1));
        if (paraGroupBuf[r] > anzOut - 1)
            above = true;
    }
    return above;
}

struct CalcModeNames {
    const char *columns[5];
    const char *sources[3];
    const char *sides[3]; // three-sided view graphs; null in the 2-D modes
};

// Indexed by calculation mode 0 to 3; its caller returns on a higher mode first. The empty sides
// braces leave those pointers null, which marks a 2-D mode.
const CalcModeNames calcModeNames[] = {
    {{"X", "Y", "CTO", "INT", "ITO"}, {"X/Y", "INT", "X/Y INT"}, {}},
    {{"s", "i", "siTO", "M", "MTO"}, {"s/i", "M", "s/i M"}, {}},
    {{"X", "Y", "INT", "TOL", ""}, {"X/Y", "INT", "X/Y/INT"}, {"X/Y", "X/INT", "Y/INT"}},
    {{"s", "i", "M", "TOL", ""}, {"s/i", "M", "s/i/M"}, {"s/i", "s/M", "i/M"}},
};

// In FamilyLook order: names, then the X label and text backgrounds, the Y label and text
// backgrounds, and the four axis maxima.
const FamilyLook xyFamily = {{"X", "Y", "INT"}, 0xE0E0E0, 0xFF0000, 0xE0E0E0, 0x00FF00, 4096, 4096, 4096, 4096};
const FamilyLook siFamily = {{"s", "i", "M"}, 0x00FF00, 0xFF0000, 0x80FFFF, 0xFFFF00, 4000, 10000, 1200, 1200};

} // namespace

void InitPowerMode()
{
    paraPmode = Read(parapanel1, PARAP1_PMODE);
    paraLedmode = Read(parapanel1, PARAP1_LEDMODE);
    paraExteach = Read(parapanel1, PARAP1_EXTEACH);

    // With the LED off, static power mode and power 0 are forced, and a DYN1 external teach falls
    // back to OFF. None of the shaping below runs.
    if (paraLedmode == LEDMODE_OFF) {
        if (paraExteach == EXTEACH_DYN1)
            Force(parapanel1, PARAP1_EXTEACH, EXTEACH_OFF, paraExteach);
        ForceDimmed(parapanel1, PARAP1_PMODE, PMODE_STAT, paraPmode);
        ForceDimmed(parapanel1, PARAP1_POWER, 0, paraPower);
        SetDynWinDimmed(true);
        return;
    }

    switch (paraExteach) {
    case EXTEACH_OFF:
    case EXTEACH_ON:
        SetCtrlDimmed(parapanel1, PARAP1_PMODE, false);
        SetCtrlDimmed(parapanel1, PARAP1_POWER, false);
        break;
    case EXTEACH_STAT1:
        ForceDimmed(parapanel1, PARAP1_PMODE, PMODE_STAT, paraPmode);
        SetCtrlDimmed(parapanel1, PARAP1_POWER, false);
        SetDynWinDimmed(true);
        break;
    case EXTEACH_DYN1:
        ForceDimmed(parapanel1, PARAP1_PMODE, PMODE_STAT, paraPmode);
        SetCtrlDimmed(parapanel1, PARAP1_POWER, true);
        SetDynWinDimmed(false);
        break;
    default:
        break;
    }

    // Read again, since ForceDimmed may just have changed the control; while a read set is shown,
    // the control's own value decides.
    paraPmode = Read(parapanel1, PARAP1_PMODE);
    // The power mode switch would undo the DYN1 shaping above, because static mode undims power
    // and dims the dynamic window.
    if (paraExteach == EXTEACH_DYN1)
        return;
    // Static mode keeps power and the intensity limit operable; dynamic mode dims power and forces
    // the intensity limit to 0.
    switch (paraPmode) {
    case PMODE_STAT:
        SetCtrlDimmed(parapanel1, PARAP1_POWER, false);
        SetDynWinDimmed(true);
        SetCtrlDimmed(parapanel1, PARAP1_INTLIM, false);
        break;
    case PMODE_DYN:
        SetCtrlDimmed(parapanel1, PARAP1_POWER, true);
        SetDynWinDimmed(false);
        ForceDimmed(parapanel1, PARAP1_INTLIM, 0, paraIntlim);
        break;
    default:
        break;
    }
}

void InitEvalMode()
{
    paraCalcmode = Read(parapanel1, PARAP1_CALCMODE);
    paraEvalmode = Read(parapanel1, PARAP1_EVALMODE);

    // In this evaluation mode the teach routines write a fixed colour tolerance.
    SetTableColumnReadOnly(ttpanel, TTP_CTT, 3, false);
    SetTableColumnReadOnly(ttpanel, TTP_CTT, 4, false);
    // Both columns were made writable first, so a mode change never leaves one locked. Fixed
    // tolerance then locks column 3 (CTO or siTO) in the 2-D modes and column 4 (TOL) in the 3-D
    // modes.
    if (paraEvalmode == EVALMODE_FIXED_TOL) {
        if (paraCalcmode == CALC_XY_INT || paraCalcmode == CALC_SI_M)
            SetTableColumnReadOnly(ttpanel, TTP_CTT, 3, true);
        else if (paraCalcmode == CALC_XY_INT_3D || paraCalcmode == CALC_SI_M_3D)
            SetTableColumnReadOnly(ttpanel, TTP_CTT, 4, true);
    }

    // Modes below COL5 undim what COL5 dims; modes above it change none of these controls.
    if (paraEvalmode < EVALMODE_COL5) {
        ShowOutputIndicators(false);
        SetCtrlVisible(datapanel, DATAP_DISPDELTAC, true);
        SetCtrlVisible(datapanel, DATAP_DISPCOL, true);
        SetCtrlDimmed(parapanel1, PARAP1_MAXCOLNO, false);
        SetCtrlDimmed(parapanel1, PARAP1_OUTMODE, false);
        SetCtrlDimmed(parapanel2, PARAP2_COLORGROUPS, false);
        SetCtrlDimmed(parapanel2, PARAP2_GRIDGROUPS, false);
        SetCtrlDimmed(parapanel2, PARAP2_RESETGROUPTABLE, false);
    } else if (paraEvalmode == EVALMODE_COL5) {
        // The colour number goes out as a 5-bit pattern: five colours, binary, no groups.
        SetCtrlVisible(datapanel, DATAP_DISPCOL, false);
        SetCtrlVisible(datapanel, DATAP_DISPDELTAC, false);
        ShowOutputIndicators(true);
        ForceDimmed(parapanel2, PARAP2_COLORGROUPS, 0, paraColorGroup);
        SetCtrlDimmed(parapanel2, PARAP2_GRIDGROUPS, true);
        SetCtrlDimmed(parapanel2, PARAP2_RESETGROUPTABLE, true);
        SetCtrlVisible(datapanel, DATAP_DISPGROUP, false);
        HidePanel(grpbigpanel);
        ForceDimmed(parapanel1, PARAP1_MAXCOLNO, anzOut, paraMaxVecNo);
        ForceDimmed(parapanel1, PARAP1_OUTMODE, OUTMODE_BINARY, paraOutmode);
        // Re-reads the forced maximum, output mode and colour groups to recolour the table rows.
        InitMaxVecNo();
    }

    SetDispNames();
}

void InitCalcMode()
{
    paraCalcmode = Read(parapanel1, PARAP1_CALCMODE);
    // Above mode 3, calcModeNames has no entry, so every label stays as it is.
    if (paraCalcmode > CALC_SI_M_3D)
        return;
    const CalcModeNames &names = calcModeNames[paraCalcmode];
    for (int c = 0; c < 5; c++)
        SetTableColumnLabel(ttpanel, TTP_CTT, c + 1, names.columns[c]);
    for (int i = 0; i < 3; i++)
        RingReplaceItem(datapanel, DATAP_SOURCE, i + 1, names.sources[i], i + 1);
    if (!names.sides[0]) {
        HidePanel(p3sidesview);
        return;
    }
    SetCtrlLabel(p3sidesview, P3SIDESVIEW_XY, names.sides[0]);
    SetCtrlLabel(p3sidesview, P3SIDESVIEW_XINT, names.sides[1]);
    SetCtrlLabel(p3sidesview, P3SIDESVIEW_YINT, names.sides[2]);
    DisplayPanel(p3sidesview);
}

// Modes 0 and 2 give the X/Y look; any other value, even one out of range, gives the s/i look.
const FamilyLook &FamilyLookOf(int calcmode)
{
    return (calcmode == CALC_XY_INT || calcmode == CALC_XY_INT_3D) ? xyFamily : siFamily;
}

void SetFamilyDisplays(int panel, int dispX, int dispY, int dispInt, const FamilyLook &look)
{
    SetCtrlLabel(panel, dispX, look.names[0]);
    SetCtrlLabel(panel, dispY, look.names[1]);
    SetCtrlLabel(panel, dispInt, look.names[2]);
    SetCtrlColor(panel, dispX, COLOR_LABEL_BG, look.xLabelBg);
    SetCtrlColor(panel, dispX, COLOR_TEXT_BG, look.xTextBg);
    SetCtrlColor(panel, dispY, COLOR_LABEL_BG, look.yLabelBg);
    SetCtrlColor(panel, dispY, COLOR_TEXT_BG, look.yTextBg);
}

void SetDispNames()
{
    paraCalcmode = Read(parapanel1, PARAP1_CALCMODE);
    if (paraCalcmode > CALC_SI_M_3D)
        return;
    const FamilyLook &look = FamilyLookOf(paraCalcmode);
    SetFamilyDisplays(datapanel, DATAP_DISPX, DATAP_DISPY, DATAP_DISPINT, look);

    // Plots drawn for the previous family are removed before the axis ranges change.
    for (int control : {DATAP_GRAPHDATA1, DATAP_GRAPHDATA2, DATAP_GRAPHINTBAND})
        DeleteGraphPlots(datapanel, control, true);
    for (int control : {P3SIDESVIEW_XY, P3SIDESVIEW_XINT, P3SIDESVIEW_YINT})
        DeleteGraphPlots(p3sidesview, control, true);

    SetAxisRange(datapanel, DATAP_GRAPHDATA1, AXIS_Y, 0, look.data1Y);
    SetAxisRange(datapanel, DATAP_GRAPHDATA1, AXIS_X, 0, look.data1X);
    SetAxisRange(datapanel, DATAP_GRAPHINT, AXIS_Y, 0, look.intY);
    SetAxisRange(datapanel, DATAP_GRAPHINTBAND, AXIS_X, 0, look.intBandX);

    SetCtrlLabel(graphpanel, GRAPHP_X, look.names[0]);
    SetCtrlLabel(graphpanel, GRAPHP_Y, look.names[1]);
    SetCtrlLabel(graphpanel, GRAPHP_INT, look.names[2]);
    // Items 3 to 5 of the signal ring take the family names; earlier items stay.
    for (int i = 0; i < 3; i++)
        RingReplaceItem(graphpanel, GRAPHP_SIGNAL, i + 3, look.names[i], i + 3);
}

void InitExteach()
{
    paraExteach = Read(parapanel1, PARAP1_EXTEACH);
    switch (paraExteach) {
    case EXTEACH_OFF:
        // EXT1..EXT4 are put back after CONT and SELF only when the ring holds no more than those
        // two, so repeated calls add no duplicates. For example, a count of 2 gets items at 2, 3,
        // 4 and 5, giving 6.
        if (RingItemCount(parapanel1, PARAP1_TRIGGER) <= TRIGGER_EXT1) {
            for (int k = 0; k < trigExtItems; k++)
                RingInsertItem(parapanel1, PARAP1_TRIGGER, TRIGGER_EXT1 + k, "EXT" + std::to_string(k + 1),
                               TRIGGER_EXT1 + k);
        }
        break;
    case EXTEACH_ON:
    case EXTEACH_STAT1:
    case EXTEACH_DYN1:
        // External teach and an external trigger share the sensor's input.
        paraTrigger = Read(parapanel1, PARAP1_TRIGGER);
        // A trigger on any EXT item moves to CONT, except while a read set is shown.
        if (paraTrigger >= TRIGGER_EXT1)
            Force(parapanel1, PARAP1_TRIGGER, TRIGGER_CONT, paraTrigger);
        if (RingItemCount(parapanel1, PARAP1_TRIGGER) > TRIGGER_EXT1)
            RingDeleteItems(parapanel1, PARAP1_TRIGGER, TRIGGER_EXT1, -1);
        break;
    default:
        break;
    }
}

void InitTrigger()
{
    paraTrigger = Read(parapanel1, PARAP1_TRIGGER);
    switch (paraTrigger) {
    case TRIGGER_CONT:
        SetCtrlDimmed(parapanel1, PARAP1_EXTEACH, false);
        SetCtrlVisible(datapanel, DATAP_TRIGGER, false);
        break;
    case TRIGGER_SELF:
        SetCtrlDimmed(parapanel1, PARAP1_EXTEACH, false);
        SetCtrlVisible(datapanel, DATAP_TRIGGER, true);
        break;
    default:
        // EXT1 to EXT4 force external teach off and dim it; values above EXT4 change nothing.
        if (paraTrigger <= TRIGGER_EXT4) {
            ForceDimmed(parapanel1, PARAP1_EXTEACH, EXTEACH_OFF, paraExteach);
            SetCtrlVisible(datapanel, DATAP_TRIGGER, true);
        }
        break;
    }
}

void InitMaxVecNo()
{
    int m = Read(parapanel1, PARAP1_MAXCOLNO);
    paraMaxVecNo = static_cast<uint16_t>(m);
    paraOutmode = Read(parapanel1, PARAP1_OUTMODE);
    paraColorGroup = Read(parapanel2, PARAP2_COLORGROUPS);

    // Hold row 1 is coloured active when at least one colour is in use; this routine never colours
    // it inactive.
    if (m >= 1)
        SetTableRowLabelColor(parapanel2, PARAP2_GRIDHOLD, 1, rowActiveColor); // colour number 255
    // For example, m = 3 marks rows 1 to 3 active and the rest inactive in all four tables, one
    // row lower in the hold table.
    for (int r = 1; r <= anzVec; r++)
        SetRowColor(r, r <= m ? rowActiveColor : rowInactiveColor);

    if (m > anzOut && paraOutmode != OUTMODE_BINARY && paraColorGroup == 0)
        MessagePopup("INFO!", InfoMaxColNo);
    // Because && stops early, paraGroupBuf is refreshed only when groups are on and the output is
    // not binary. The tab is shown first so the operator sees the table.
    if (paraOutmode != OUTMODE_BINARY && paraColorGroup == 1 && AnyGroupAboveOutputs()) {
        ShowChildPanelTab(TAB_PARA2);
        MessagePopup("INFO!", InfoGroupsOutmode);
    }
}

void DispVis()
{
    source = Read(datapanel, DATAP_SOURCE);
    paraCalcmode = Read(parapanel1, PARAP1_CALCMODE);
    // Sources above 3 are still stored but leave every display as it is.
    if (source > 3)
        return;
    // The three-sided view is only opened here, never hidden; InitCalcMode hides it in the 2-D
    // modes.
    if (source == 3 && (paraCalcmode == CALC_XY_INT_3D || paraCalcmode == CALC_SI_M_3D))
        DisplayPanel(p3sidesview);
    bool rgb = source == 0;
    for (int control : {DATAP_RGB_RED, DATAP_RGB_GREEN, DATAP_RGB_BLUE})
        SetCtrlVisible(datapanel, control, rgb);
    for (int control : {DATAP_DISPX, DATAP_DISPY, DATAP_DISPINT})
        SetCtrlVisible(datapanel, control, !rgb);
    SetCtrlVisible(datapanel, DATAP_GRAPHRGB, source == 0);
    SetCtrlVisible(datapanel, DATAP_GRAPHDATA1, source == 1);
    SetCtrlVisible(datapanel, DATAP_GRAPHINT, source == 2);
    SetCtrlVisible(datapanel, DATAP_GRAPHDATA2, source == 3);
    SetCtrlVisible(datapanel, DATAP_GRAPHINTBAND, source == 3);
}

void InitPanelCtrlAttr()
{
    // InitExteach may force the trigger to CONT before InitTrigger reads it, and InitEvalMode's
    // forced values are what InitColorGroups and InitMaxVecNo read.
    InitPowerMode();
    InitEvalMode();
    InitCalcMode();
    InitExteach();
    InitTrigger();
    InitColorGroups();
    InitMaxVecNo();
    DispVis();
    InitTeachPanel();
}
