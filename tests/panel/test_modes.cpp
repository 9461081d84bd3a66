// Mode shaping on the real panels: what each operating mode forces, dims, hides and relabels.
#include <gtest/gtest.h>

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/packet.h"
#include "panels/groups.h"
#include "panels/modes.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "panels/navigation.h"
#include "support/program_fixture.h"
#include "uir_ids.h"

namespace {

// Expected row label colours: green for rows within the active colour count, red for the rest.
const int green = 0x008000;
const int red = 0xFF0000;

class Modes : public ProgramTest {};

int P1(int control)
{
    return GetCtrlInt(parapanel1, control);
}

bool Dim1(int control)
{
    return IsCtrlDimmed(parapanel1, control);
}

TEST_F(Modes, PowerModeForcesAndDimsTheTransmitterControls)
{
    // led, exteach and pmode are the starting ring values and intlimDimBefore the starting INTLIM
    // dimming; the fields after it are what InitPowerMode must leave behind.
    struct Case {
        const char *name;
        int led, exteach, pmode;
        bool intlimDimBefore;
        int exteachAfter, pmodeAfter;
        bool pmodeDim;
        int power; // -1: unchanged
        bool powerDim, dynDim;
        int intlim; // -1: unchanged
        bool intlimDim;
    };
    // LED mode 3 forces EXTEACH, PMODE and POWER to 0 with PMODE and POWER dimmed, and INTLIM
    // keeps whatever dimming it had; EXTEACH 2 or 3 forces PMODE to 0 dimmed; EXTEACH 1 with PMODE
    // 1 keeps both, dims POWER, frees the dynamic window and forces INTLIM to 0 dimmed.
    const Case cases[] = {
        {"LED OFF, DYN1", 3, 3, 1, true, 0, 0, true, 0, true, true, -1, true},
        {"LED OFF, DYN1, INTLIM operable", 3, 3, 1, false, 0, 0, true, 0, true, true, -1, false},
        {"DYN1 with LED DC leaves INTLIM", 0, 3, 1, true, 3, 0, true, -1, true, false, -1, true},
        {"DYN1 with LED AC leaves INTLIM", 1, 3, 0, false, 3, 0, true, -1, true, false, -1, false},
        {"STAT1", 0, 2, 1, true, 2, 0, true, -1, false, true, -1, false},
        {"OFF, STAT", 2, 0, 0, true, 0, 0, false, -1, false, true, -1, false},
        {"ON, DYN", 0, 1, 1, false, 1, 1, false, -1, true, false, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetCtrlVal(parapanel1, PARAP1_LEDMODE, c.led);
        SetCtrlVal(parapanel1, PARAP1_EXTEACH, c.exteach);
        SetCtrlVal(parapanel1, PARAP1_PMODE, c.pmode);
        // 700 and 77 differ from every forced value, so an expected -1 (unchanged) can be told
        // apart from a forced 0.
        SetCtrlVal(parapanel1, PARAP1_POWER, 700);
        SetCtrlVal(parapanel1, PARAP1_INTLIM, 77);
        // Sets INTLIM's dimming per case to see which cases keep it and which override it.
        SetCtrlDimmed(parapanel1, PARAP1_INTLIM, c.intlimDimBefore);
        // Undimmed here, so the check below shows InitPowerMode leaves EXTEACH operable in each of
        // these cases.
        SetCtrlDimmed(parapanel1, PARAP1_EXTEACH, false);

        InitPowerMode();

        EXPECT_EQ(P1(PARAP1_EXTEACH), c.exteachAfter);
        EXPECT_FALSE(Dim1(PARAP1_EXTEACH));
        EXPECT_EQ(P1(PARAP1_PMODE), c.pmodeAfter);
        EXPECT_EQ(Dim1(PARAP1_PMODE), c.pmodeDim);
        EXPECT_EQ(P1(PARAP1_POWER), c.power < 0 ? 700 : c.power);
        EXPECT_EQ(Dim1(PARAP1_POWER), c.powerDim);
        EXPECT_EQ(Dim1(PARAP1_DYNWINLO), c.dynDim);
        EXPECT_EQ(Dim1(PARAP1_DYNWINHI), c.dynDim);
        EXPECT_EQ(P1(PARAP1_INTLIM), c.intlim < 0 ? 77 : c.intlim);
        EXPECT_EQ(Dim1(PARAP1_INTLIM), c.intlimDim);
        // The forced values must also reach the parameter globals, not only the rings.
        EXPECT_EQ(paraExteach, c.exteachAfter);
        EXPECT_EQ(paraPmode, c.pmodeAfter);
    }
    EXPECT_TRUE(PopupSeamRecords().empty());
}

TEST_F(Modes, ExternalTeachTakesTheExternalTriggersAndGivesThemBack)
{
    SetCtrlVal(parapanel1, PARAP1_TRIGGER, 4); // EXT3
    SetCtrlVal(parapanel1, PARAP1_EXTEACH, 1); // ON
    InitExteach();
    // Taking the triggers resets the EXT3 selection to 0 and cuts the ring to its first two items.
    EXPECT_EQ(P1(PARAP1_TRIGGER), 0);
    EXPECT_EQ(paraTrigger, 0);
    ASSERT_EQ(RingItemCount(parapanel1, PARAP1_TRIGGER), 2);
    EXPECT_EQ(RingItemLabel(parapanel1, PARAP1_TRIGGER, 0), "CONT");
    EXPECT_EQ(RingItemLabel(parapanel1, PARAP1_TRIGGER, 1), "SELF");

    SetCtrlVal(parapanel1, PARAP1_EXTEACH, 3); // DYN1: nothing left to remove
    InitExteach();
    EXPECT_EQ(RingItemCount(parapanel1, PARAP1_TRIGGER), 2);

    SetCtrlVal(parapanel1, PARAP1_EXTEACH, 0);
    InitExteach();
    InitExteach(); // a second OFF adds nothing twice
    // CONT and SELF keep indices 0 and 1, and EXT1 to EXT4 return at indices 2 to 5 with value
    // equal to index, so EXT3 is again 4 as set at the start.
    ASSERT_EQ(RingItemCount(parapanel1, PARAP1_TRIGGER), 6);
    for (int k = 2; k < 6; k++) {
        EXPECT_EQ(RingItemLabel(parapanel1, PARAP1_TRIGGER, k), "EXT" + std::to_string(k - 1));
        EXPECT_EQ(RingItemValue(parapanel1, PARAP1_TRIGGER, k), k);
    }
    // Value 5, EXT4, is selectable again once the items are back.
    SetCtrlVal(parapanel1, PARAP1_TRIGGER, 5);
    EXPECT_EQ(P1(PARAP1_TRIGGER), 5);
}

TEST_F(Modes, TriggerModeDecidesExternalTeachAndTheTriggerIndicator)
{
    struct Case {
        int trigger;
        bool exteachForcedOff, indicator;
    };
    // Trigger 0 shows no indicator; 1 shows it but leaves EXTEACH alone; 3 and 5 also force
    // EXTEACH to 0 and dim it.
    const Case cases[] = {{0, false, false}, {1, false, true}, {3, true, true}, {5, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.trigger);
        SetCtrlVal(parapanel1, PARAP1_EXTEACH, 2);
        // Starts each case with the dimming opposite to the expected result, so the check sees
        // InitTrigger set it either way.
        SetCtrlDimmed(parapanel1, PARAP1_EXTEACH, !c.exteachForcedOff);
        SetCtrlVal(parapanel1, PARAP1_TRIGGER, c.trigger);
        InitTrigger();
        EXPECT_EQ(P1(PARAP1_EXTEACH), c.exteachForcedOff ? 0 : 2);
        EXPECT_EQ(Dim1(PARAP1_EXTEACH), c.exteachForcedOff);
        EXPECT_EQ(IsCtrlVisible(datapanel, DATAP_TRIGGER), c.indicator);
    }
}

// Rows 1 to m must be green and rows above m red in four tables; GRIDHOLD is offset by one because
// its row 1 is checked on its own. ASSERT stops at the first wrong row instead of reporting every
// later one.
void ExpectRowColors(int m)
{
    for (int r = 1; r <= anzVec; r++) {
        const int want = r <= m ? green : red;
        ASSERT_EQ(GetTableRowLabelColor(ttpanel, TTP_CTT, r), want) << "row " << r;
        ASSERT_EQ(GetTableRowLabelColor(tapanel, TAP_SPECTABLE, r), want) << "row " << r;
        ASSERT_EQ(GetTableRowLabelColor(parapanel2, PARAP2_GRIDGROUPS, r), want) << "row " << r;
        ASSERT_EQ(GetTableRowLabelColor(parapanel2, PARAP2_GRIDHOLD, r + 1), want) << "hold row " << r + 1;
    }
}

TEST_F(Modes, Col5ForcesFiveBinaryColoursWithoutGroups)
{
    // Sets values that evaluation mode 3 must override: 12 colours, output mode 0, groups on with
    // a group in row 20, and the big group panel shown.
    SetCtrlVal(parapanel1, PARAP1_MAXCOLNO, 12);
    SetCtrlVal(parapanel1, PARAP1_OUTMODE, 0);
    SetCtrlVal(parapanel2, PARAP2_COLORGROUPS, 1);
    SetTableCellVal(parapanel2, PARAP2_GRIDGROUPS, 1, 20, 9);
    DisplayPanel(grpbigpanel);
    SetCtrlVal(parapanel1, PARAP1_EVALMODE, 3);

    InitEvalMode();

    // Mode 3 forces 5 colours and output mode 1, and switches groups off.
    EXPECT_EQ(P1(PARAP1_MAXCOLNO), 5);
    EXPECT_EQ(P1(PARAP1_OUTMODE), 1);
    EXPECT_EQ(GetCtrlInt(parapanel2, PARAP2_COLORGROUPS), 0);
    EXPECT_TRUE(Dim1(PARAP1_MAXCOLNO));
    EXPECT_TRUE(Dim1(PARAP1_OUTMODE));
    for (int control : {PARAP2_COLORGROUPS, PARAP2_GRIDGROUPS, PARAP2_RESETGROUPTABLE})
        EXPECT_TRUE(IsCtrlDimmed(parapanel2, control)) << CtrlName(parapanel2, control);
    // With 5 active colours the hold row 1 is green.
    EXPECT_EQ(GetTableRowLabelColor(parapanel2, PARAP2_GRIDHOLD, 1), green);
    ExpectRowColors(5);
    for (int control : {DATAP_OUT1, DATAP_OUT2, DATAP_OUT4, DATAP_OUT8, DATAP_OUT16})
        EXPECT_TRUE(IsCtrlVisible(datapanel, control)) << CtrlName(datapanel, control);
    // These displays are hidden while the five output LEDs are shown instead.
    for (int control : {DATAP_DISPCOL, DATAP_DISPDELTAC, DATAP_DISPGROUP})
        EXPECT_FALSE(IsCtrlVisible(datapanel, control)) << CtrlName(datapanel, control);
    // The big group panel closes with groups switched off.
    EXPECT_FALSE(IsPanelVisible(grpbigpanel));
    EXPECT_TRUE(PopupSeamRecords().empty());

    // Another evaluation mode makes them operable again but keeps the forced values.
    SetCtrlVal(parapanel1, PARAP1_EVALMODE, 1);
    InitEvalMode();
    EXPECT_FALSE(Dim1(PARAP1_MAXCOLNO));
    EXPECT_FALSE(Dim1(PARAP1_OUTMODE));
    EXPECT_FALSE(IsCtrlDimmed(parapanel2, PARAP2_COLORGROUPS));
    // The forced 5 colours stay after leaving mode 3; only dimming and display visibility revert.
    EXPECT_EQ(P1(PARAP1_MAXCOLNO), 5);
    EXPECT_TRUE(IsCtrlVisible(datapanel, DATAP_DISPCOL));
    EXPECT_FALSE(IsCtrlVisible(datapanel, DATAP_OUT1));
}

TEST_F(Modes, FixedToleranceEvaluationLocksTheToleranceColumn)
{
    struct Case {
        int eval, calc;
        bool col3, col4;
    };
    // Evaluation mode 2 locks column 3 with calculation mode 0 and column 4 with calculation mode
    // 3; evaluation modes 1 and 0 lock neither.
    const Case cases[] = {{2, 0, true, false}, {2, 3, false, true}, {1, 2, false, false}, {0, 1, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "eval " << c.eval << " calc " << c.calc);
        SetCtrlVal(parapanel1, PARAP1_EVALMODE, c.eval);
        SetCtrlVal(parapanel1, PARAP1_CALCMODE, c.calc);
        InitEvalMode();
        EXPECT_EQ(IsTableColumnReadOnly(ttpanel, TTP_CTT, 3), c.col3);
        EXPECT_EQ(IsTableColumnReadOnly(ttpanel, TTP_CTT, 4), c.col4);
    }
}

TEST_F(Modes, ColourCountAndGroupsThatTheOutputsCannotShowAreReported)
{
    struct Case {
        const char *name;
        int maxcol, outmode, groups, groupRow, group;
        const char *warning; // nullptr: none
        bool para2Forward;
    };
    // 6 colours with output mode 0 and no groups warns; group 5 in row 31 with 3 colours warns
    // under output mode 2 and also brings PARAP2 forward, while the same group under output mode
    // 1, or group 4 under mode 0, does not.
    const Case cases[] = {
        {"MAXCOL 6, DIRECT, no groups", 6, 0, 0, 0, 0, InfoMaxColNo, false},
        {"MAXCOL 6, BINARY", 6, 1, 0, 0, 0, nullptr, false},
        {"MAXCOL 5, DIRECT", 5, 2, 0, 0, 0, nullptr, false},
        {"group 5 in an inactive row", 3, 2, 1, 31, 5, InfoGroupsOutmode, true},
        {"group 4 is allowed", 3, 0, 1, 2, 4, nullptr, false},
        {"group 5 with BINARY", 3, 1, 1, 31, 5, nullptr, false},
        {"MAXCOL 6 with groups on", 6, 0, 1, 2, 1, nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PopupSeamClear();
        // Each case starts on tab 2, so PARAP2 is visible afterwards only if InitMaxVecNo switched
        // to it.
        ShowChildPanelTab(2);
        // All group cells are cleared so only the case's row holds a group; groupRow 0 leaves them
        // all at 0.
        for (int r = 1; r <= anzVec; r++)
            SetTableCellVal(parapanel2, PARAP2_GRIDGROUPS, 1, r, 0);
        if (c.groupRow)
            SetTableCellVal(parapanel2, PARAP2_GRIDGROUPS, 1, c.groupRow, c.group);
        SetCtrlVal(parapanel1, PARAP1_MAXCOLNO, c.maxcol);
        SetCtrlVal(parapanel1, PARAP1_OUTMODE, c.outmode);
        SetCtrlVal(parapanel2, PARAP2_COLORGROUPS, c.groups);

        InitMaxVecNo();

        const auto &shown = PopupSeamRecords();
        if (c.warning) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "INFO!");
            EXPECT_EQ(shown[0].text, c.warning);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(IsPanelVisible(parapanel2), c.para2Forward);
        // A warning changes none of the values: they reach the globals as entered.
        EXPECT_EQ(paraMaxVecNo, c.maxcol);
        EXPECT_EQ(paraOutmode, c.outmode);
        EXPECT_EQ(paraColorGroup, c.groups);
        // Row colours follow the colour count whether or not a warning was shown.
        ExpectRowColors(c.maxcol);
    }
}

TEST_F(Modes, NoActiveColourLeavesTheNoColourHoldRowAlone)
{
    // 0x123456 is a marker distinct from green and red, so the check below shows a count of 0
    // leaves hold row 1 untouched.
    SetTableRowLabelColor(parapanel2, PARAP2_GRIDHOLD, 1, 0x123456);
    SetCtrlVal(parapanel1, PARAP1_MAXCOLNO, 0);
    InitMaxVecNo();
    EXPECT_EQ(GetTableRowLabelColor(parapanel2, PARAP2_GRIDHOLD, 1), 0x123456);
    // With no active colour every row must be red.
    ExpectRowColors(0);

    SetCtrlVal(parapanel1, PARAP1_MAXCOLNO, 31);
    InitMaxVecNo();
    // A count of 31 recolours the hold row green.
    EXPECT_EQ(GetTableRowLabelColor(parapanel2, PARAP2_GRIDHOLD, 1), green);
    ExpectRowColors(31);
}

// Display labels plus the upper axis limits of the graphs that the calculation mode changes.
struct Look {
    std::string dispX, dispY, dispInt;
    double data1Y, data1X, intY, bandX;
};

Look CurrentLook()
{
    Look l;
    l.dispX = GetCtrlLabel(datapanel, DATAP_DISPX);
    l.dispY = GetCtrlLabel(datapanel, DATAP_DISPY);
    l.dispInt = GetCtrlLabel(datapanel, DATAP_DISPINT);
    // Only the upper limits are kept; every lower limit is written to lo and dropped.
    double lo = 0;
    GetAxisRange(datapanel, DATAP_GRAPHDATA1, AXIS_Y, &lo, &l.data1Y);
    GetAxisRange(datapanel, DATAP_GRAPHDATA1, AXIS_X, &lo, &l.data1X);
    GetAxisRange(datapanel, DATAP_GRAPHINT, AXIS_Y, &lo, &l.intY);
    GetAxisRange(datapanel, DATAP_GRAPHINTBAND, AXIS_X, &lo, &l.bandX);
    return l;
}

void ChangeCalcMode(int mode)
{
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, mode);
    // InitEvalMode runs after InitCalcMode so state it derives from the calculation mode, such as
    // read-only tolerance columns, matches the new mode.
    InitCalcMode();
    InitEvalMode();
}

std::vector<std::string> ColumnLabels()
{
    std::vector<std::string> out;
    for (int c = 1; c <= 5; c++)
        out.push_back(GetTableColumnLabel(ttpanel, TTP_CTT, c));
    return out;
}

std::vector<std::string> SourceItems()
{
    std::vector<std::string> out;
    for (int i = 0; i < RingItemCount(datapanel, DATAP_SOURCE); i++) {
        out.push_back(RingItemLabel(datapanel, DATAP_SOURCE, i));
        // Each item's value must equal its position, the number stored as source.
        EXPECT_EQ(RingItemValue(datapanel, DATAP_SOURCE, i), i);
    }
    return out;
}

TEST_F(Modes, CalculationModeRelabelsTablesDisplaysAndGraphs)
{
    SetCtrlVal(parapanel1, PARAP1_EVALMODE, 0);
    ChangeCalcMode(0);
    // Item 0's label is captured here to show that no calculation mode changes it.
    const std::string rgbItem = RingItemLabel(datapanel, DATAP_SOURCE, 0);
    const Look xy = CurrentLook();
    EXPECT_EQ(xy.dispX, "X");
    EXPECT_EQ(xy.dispInt, "INT");
    EXPECT_EQ(xy.data1X, 4096);
    EXPECT_EQ(GetCtrlColor(datapanel, DATAP_DISPX, COLOR_TEXT_BG), 0xFF0000);
    EXPECT_EQ(GetCtrlColor(datapanel, DATAP_DISPY, COLOR_TEXT_BG), 0x00FF00);
    EXPECT_FALSE(IsPanelVisible(p3sidesview));

    // Within the X/Y family: display labels and ranges stay, everything else follows the mode.
    PlotPoint(datapanel, DATAP_GRAPHDATA1, 100, 100, 0);
    PlotPoint(p3sidesview, P3SIDESVIEW_XY, 100, 100, 0);
    // Mode 2 stays in the X/Y family, keeping display labels and ranges, but relabels table
    // columns and source items, opens the three-sided view and clears both graphs.
    ChangeCalcMode(2);
    const Look xy3 = CurrentLook();
    EXPECT_EQ(xy3.dispX, xy.dispX);
    EXPECT_EQ(xy3.data1Y, xy.data1Y);
    EXPECT_EQ(xy3.bandX, xy.bandX);
    EXPECT_EQ(ColumnLabels(), (std::vector<std::string>{"X", "Y", "INT", "TOL", ""}));
    EXPECT_EQ(SourceItems(), (std::vector<std::string>{rgbItem, "X/Y", "INT", "X/Y/INT"}));
    EXPECT_TRUE(IsPanelVisible(p3sidesview));
    EXPECT_EQ(GetCtrlLabel(p3sidesview, P3SIDESVIEW_XINT), "X/INT");
    EXPECT_EQ(GraphPlotCount(datapanel, DATAP_GRAPHDATA1), 0);
    EXPECT_EQ(GraphPlotCount(p3sidesview, P3SIDESVIEW_XY), 0);

    // Mode 1 switches to s/i: new labels, colours, axis ranges and table columns, and the
    // three-sided view closes.
    ChangeCalcMode(1);
    const Look si = CurrentLook();
    EXPECT_EQ(si.dispX, "s");
    EXPECT_EQ(si.dispY, "i");
    EXPECT_EQ(si.dispInt, "M");
    EXPECT_EQ(si.data1Y, 4000);
    EXPECT_EQ(si.data1X, 10000);
    EXPECT_EQ(si.intY, 1200);
    EXPECT_EQ(si.bandX, 1200);
    EXPECT_EQ(GetCtrlColor(datapanel, DATAP_DISPX, COLOR_LABEL_BG), 0x00FF00);
    EXPECT_EQ(GetCtrlColor(datapanel, DATAP_DISPY, COLOR_LABEL_BG), 0x80FFFF);
    EXPECT_EQ(GetCtrlColor(datapanel, DATAP_DISPY, COLOR_TEXT_BG), 0xFFFF00);
    EXPECT_EQ(ColumnLabels(), (std::vector<std::string>{"s", "i", "siTO", "M", "MTO"}));
    EXPECT_EQ(SourceItems(), (std::vector<std::string>{rgbItem, "s/i", "M", "s/i M"}));
    EXPECT_FALSE(IsPanelVisible(p3sidesview));
    EXPECT_EQ(GetCtrlLabel(graphpanel, GRAPHP_INT), "M");
    EXPECT_EQ(RingItemLabel(graphpanel, GRAPHP_SIGNAL, 3), "s");
    EXPECT_EQ(RingItemValue(graphpanel, GRAPHP_SIGNAL, 5), 5);

    // Mode 3 relabels the three-sided view with i/M and keeps the M labels of mode 1.
    ChangeCalcMode(3);
    EXPECT_EQ(GetCtrlLabel(p3sidesview, P3SIDESVIEW_YINT), "i/M");
    EXPECT_EQ(CurrentLook().dispInt, "M");
    EXPECT_EQ(ColumnLabels()[2], "M");
}

TEST_F(Modes, SourceSelectionPicksDisplaysAndGraph)
{
    const int rgbControls[] = {DATAP_RGB_RED, DATAP_RGB_GREEN, DATAP_RGB_BLUE};
    const int valueControls[] = {DATAP_DISPX, DATAP_DISPY, DATAP_DISPINT};
    const int graphs[] = {DATAP_GRAPHRGB, DATAP_GRAPHDATA1, DATAP_GRAPHINT, DATAP_GRAPHDATA2};
    // Hidden first, so the check after the loop shows that DispVis keeps it hidden in calculation
    // mode 0.
    HidePanel(p3sidesview);
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, 0);
    for (int s = 0; s <= 3; s++) {
        SCOPED_TRACE(s);
        SetCtrlVal(datapanel, DATAP_SOURCE, s);
        // DispVis reads the selection straight from the ring, without the ring's callback.
        DispVis();
        EXPECT_EQ(source, s);
        for (int control : rgbControls)
            EXPECT_EQ(IsCtrlVisible(datapanel, control), s == 0);
        for (int control : valueControls)
            EXPECT_EQ(IsCtrlVisible(datapanel, control), s != 0);
        for (int g = 0; g < 4; g++)
            EXPECT_EQ(IsCtrlVisible(datapanel, graphs[g]), g == s) << CtrlName(datapanel, graphs[g]);
        EXPECT_EQ(IsCtrlVisible(datapanel, DATAP_GRAPHINTBAND), s == 3);
    }
    EXPECT_FALSE(IsPanelVisible(p3sidesview)) << "2-D mode";

    // Calculation mode 2 with source 3 still selected makes DispVis open the three-sided view.
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, 2);
    DispVis();
    EXPECT_TRUE(IsPanelVisible(p3sidesview));
}

} // namespace
