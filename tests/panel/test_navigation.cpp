// Switching the tab and display areas, tab button marking, and the dimming around transfers.
#include "app/startup.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "support/program_fixture.h"
#include "uir_ids.h"

namespace {

// Pairs the address of a panel handle global with the name ShownOf prints for it.
struct PanelRef {
    int *handle;
    const char *name;
};
// Listed in the order of tab numbers 1 to 8 as the tab cases below expect them.
const PanelRef tabPanels[] = {{&interfacepanel, "INTERFACEP"}, {&parapanel1, "PARAP1"}, {&ttpanel, "TTP"},
                              {&parapanel2, "PARAP2"},         {&recpanel, "RECP"},     {&calibpanel1, "CALIBP1"},
                              {&tapanel, "TAP"},               {&calibpanel2, "CALIBP2"}};
const PanelRef displayPanels[] = {
    {&datapanel, "DATAP"}, {&graphpanel, "GRAPHP"}, {&teachpanel1, "TEACHP1"}, {&teachpanel2, "TEACHP2"}};
// Seven buttons for eight tabs: tab 8 marks MAINP_CALIBRATE, the same button as tab 6.
const int tabButtons[] = {MAINP_CONNECT,  MAINP_PARA1,     MAINP_TEACHTABLE, MAINP_PARA2,
                          MAINP_RECORDER, MAINP_CALIBRATE, MAINP_TABLEATTR};

// The one shown panel of a group, "" when none, "A+B" when several.
template <size_t N> std::string ShownOf(const PanelRef (&group)[N])
{
    // Names are joined in array order, so several shown panels produce a string such as
    // INTERFACEP+TTP.
    std::string shown;
    for (const PanelRef &p : group)
        if (IsPanelVisible(*p.handle))
            shown += (shown.empty() ? "" : "+") + std::string(p.name);
    return shown;
}

// The marked tab button, 0 when none, -1 when several.
int MarkedButton()
{
    int marked = 0;
    for (int b : tabButtons) {
        const int colour = GetCtrlColor(mainpanel, b, COLOR_BUTTON);
        // Every button must carry one of the two tab colours, selected or not.
        EXPECT_TRUE(colour == TAB_COLOR || colour == TAB_COLOR_SELECTED) << CtrlName(mainpanel, b) << " " << colour;
        // The first selected button is recorded; any further one turns the result to -1 and keeps
        // it there.
        if (colour == TAB_COLOR_SELECTED)
            marked = marked ? -1 : b;
    }
    return marked;
}

class Navigation : public ProgramTest {};

TEST_F(Navigation, EachTabShowsOnePanelAndMarksItsButton)
{
    struct Case {
        int tab;
        const char *panel;
        int button;
    } cases[] = {
        {1, "INTERFACEP", MAINP_CONNECT},  {2, "PARAP1", MAINP_PARA1},    {3, "TTP", MAINP_TEACHTABLE},
        {4, "PARAP2", MAINP_PARA2},        {5, "RECP", MAINP_RECORDER},   {6, "CALIBP1", MAINP_CALIBRATE},
        {7, "TAP", MAINP_TABLEATTR},       {8, "CALIBP2", MAINP_CALIBRATE}, {0, "", 0},
        {9, "", 0},                        {-1, "", 0},
    };
    for (const Case &c : cases) {
        // Showing tab 3 first means an out-of-range tab such as 0, 9 or -1 must actively hide TTP
        // and unmark its button.
        ShowChildPanelTab(3); // something else shown before
        ShowChildPanelTab(c.tab);
        EXPECT_EQ(ShownOf(tabPanels), c.panel) << "tab " << c.tab;
        EXPECT_EQ(MarkedButton(), c.button) << "tab " << c.tab;
    }
}

TEST_F(Navigation, OnlyTheConnectionTabDimsAcceptAndChangeBaudrate)
{
    // Both controls are undimmed before each tab so that tab 1 must dim them and every other tab
    // must leave them operable.
    for (int tab = 1; tab <= 8; ++tab) {
        SetCtrlDimmed(interfacepanel, INTERFACEP_ACCEPT, false);
        SetCtrlDimmed(interfacepanel, INTERFACEP_CHANGEBAUDRATE, false);
        ShowChildPanelTab(tab);
        EXPECT_EQ(IsCtrlDimmed(interfacepanel, INTERFACEP_ACCEPT), tab == 1) << "tab " << tab;
        EXPECT_EQ(IsCtrlDimmed(interfacepanel, INTERFACEP_CHANGEBAUDRATE), tab == 1) << "tab " << tab;
    }
}

TEST_F(Navigation, EachDisplayShowsOnePanel)
{
    // Display numbers 0 and 5 show none of the four panels.
    const char *expected[] = {"", "DATAP", "GRAPHP", "TEACHP1", "TEACHP2", ""};
    for (int display = 0; display <= 5; ++display) {
        ShowChildPanelDisp(3);
        ShowChildPanelDisp(display);
        EXPECT_EQ(ShownOf(displayPanels), expected[display]) << "display " << display;
    }
    ShowChildPanelDisp(1);
}

TEST_F(Navigation, ButtonsBoundInTheResourceSwitchTheAreas)
{
    struct Case {
        int *panel;
        int control;
        const char *tab;      // nullptr: the tab area is not expected to change
        const char *display;  // likewise
    } cases[] = {
        {&mainpanel, MAINP_CONNECT, "INTERFACEP", nullptr},
        {&mainpanel, MAINP_PARA1, "PARAP1", nullptr},
        {&mainpanel, MAINP_TEACHTABLE, "TTP", nullptr},
        {&mainpanel, MAINP_PARA2, "PARAP2", nullptr},
        {&mainpanel, MAINP_RECORDER, "RECP", nullptr},
        {&mainpanel, MAINP_CALIBRATE, "CALIBP1", nullptr},
        {&mainpanel, MAINP_TABLEATTR, "TAP", nullptr},
        {&datapanel, DATAP_SHOWGRAPH, nullptr, "GRAPHP"},
        {&graphpanel, GRAPHP_CLOSE, nullptr, "DATAP"},
        {&datapanel, DATAP_TEACHRECVAL, nullptr, "TEACHP2"},
        {&teachpanel2, TEACHP2_CLOSE, nullptr, "DATAP"},
    };
    for (const Case &c : cases) {
        // Each case starts from PARAP1 and DATAP, so a nullptr field expects that area to stay as
        // it was.
        ShowChildPanelTab(2);
        ShowChildPanelDisp(1);
        CallCtrlCallback(*c.panel, c.control, EVENT_COMMIT);
        EXPECT_EQ(ShownOf(tabPanels), c.tab ? c.tab : "PARAP1") << CtrlName(*c.panel, c.control);
        EXPECT_EQ(ShownOf(displayPanels), c.display ? c.display : "DATAP") << CtrlName(*c.panel, c.control);
    }
    EXPECT_TRUE(PopupSeamRecords().empty());
}

TEST_F(Navigation, ClosingTheThreeSidedViewOnlyHidesIt)
{
    DisplayPanel(p3sidesview);
    CallPanelCallback(p3sidesview, EVENT_CLOSE);
    EXPECT_FALSE(IsPanelVisible(p3sidesview));
    DisplayPanel(p3sidesview); // still there to be shown again
    EXPECT_TRUE(IsPanelVisible(p3sidesview));
    HidePanel(p3sidesview);
}

TEST_F(Navigation, ConnectButtonStopsAnAcquisition)
{
    // A nonzero poll flag is set beforehand; the connect button's callback must clear it.
    sensor::poll = 1;
    CallCtrlCallback(mainpanel, MAINP_CONNECT, EVENT_COMMIT);
    EXPECT_EQ(sensor::poll, 0);
}

TEST_F(Navigation, DimmingLeavesStopAndTabsOperableAndDoesNotNest)
{
    struct Ctl {
        int *panel;
        int control;
    };
    // Every one of these must be dimmed after SetButtonsDimmed(1).
    const Ctl dimmed[] = {
        {&mainpanel, MAINP_GO},          {&mainpanel, MAINP_SEND},
        {&mainpanel, MAINP_GET},         {&mainpanel, MAINP_RAM},
        {&mainpanel, MAINP_EEPROM},      {&mainpanel, MAINP_FILE},
        {&parapanel1, PARAP1_CALCMODE},  {&interfacepanel, INTERFACEP_TRYTOCONNECT},
        {&interfacepanel, INTERFACEP_SELECTBAUDRATE},
        {&recpanel, RECP_SELRECFILE},    {&recpanel, RECP_MODE},
        {&recpanel, RECP_START},         {&recpanel, RECP_STARTTRIG},
        {&teachpanel2, TEACHP2_START},
    };
    // These stay operable while the rest are dimmed, so stopping and tab switching remain possible
    // during an operation.
    const Ctl operable[] = {
        {&mainpanel, MAINP_STOP},      {&mainpanel, MAINP_CONNECT},   {&mainpanel, MAINP_PARA1},
        {&mainpanel, MAINP_TEACHTABLE}, {&mainpanel, MAINP_PARA2},    {&mainpanel, MAINP_RECORDER},
        {&mainpanel, MAINP_CALIBRATE}, {&mainpanel, MAINP_TABLEATTR}, {&recpanel, RECP_STOP},
        {&recpanel, RECP_STOPTRIG},    {&parapanel1, PARAP1_GAIN},    {&parapanel1, PARAP1_POWER},
    };
    // Dimming twice models one operation nested in another; two undims are needed below before the
    // controls come back.
    SetButtonsDimmed(1);
    SetButtonsDimmed(1);
    for (const Ctl &c : dimmed)
        EXPECT_TRUE(IsCtrlDimmed(*c.panel, c.control)) << CtrlName(*c.panel, c.control);
    for (const Ctl &c : operable)
        EXPECT_FALSE(IsCtrlDimmed(*c.panel, c.control)) << CtrlName(*c.panel, c.control);
    // The three command buttons of each calibration panel.
    for (int panel : {calibpanel1, calibpanel2}) {
        // Counts every dimmed control on the panel, so this also requires that nothing else on it
        // was dimmed before.
        int buttons = 0;
        for (int c : PanelControls(panel))
            if (IsCtrlDimmed(panel, c))
                ++buttons;
        EXPECT_EQ(buttons, 3) << "panel " << panel;
    }
    // An operation nested in another's wait ends first: its undim leaves the outer one's dimming.
    SetButtonsDimmed(0);
    for (const Ctl &c : dimmed)
        EXPECT_TRUE(IsCtrlDimmed(*c.panel, c.control)) << CtrlName(*c.panel, c.control);
    // The second undim, matching the outer dim, finally makes them operable.
    SetButtonsDimmed(0);
    for (const Ctl &c : dimmed)
        EXPECT_FALSE(IsCtrlDimmed(*c.panel, c.control)) << CtrlName(*c.panel, c.control);
}

TEST_F(Navigation, ManualRowColoursFollowTheSetColorMode)
{
    // The sequence 1, 0, 1 checks the switch in both directions.
    for (int mode : {1, 0, 1}) {
        SetCtrlVal(tapanel, TAP_SETCOLOR, mode);
        InitSrcPanel();
        for (int c : {TAP_ROW, TAP_COLOR, TAP_SETROWCOLOR})
            EXPECT_EQ(IsCtrlDimmed(tapanel, c), mode != 0) << CtrlName(tapanel, c) << " mode " << mode;
        // A nonzero mode also shows the colour box on the data panel.
        EXPECT_EQ(IsCtrlVisible(datapanel, DATAP_COLORBOX), mode != 0) << "mode " << mode;
    }
}

} // namespace
