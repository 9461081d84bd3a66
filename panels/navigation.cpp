/*
 * Switches the main panel's tab area and display area, and dims a fixed set of controls while an
 * operation runs. ShowChildPanelTab and ShowChildPanelDisp hide every panel of their group and
 * then show the chosen one; a number outside the table leaves them all hidden. SetButtonsDimmed
 * counts nested operations, so RunDimmed and OnCommitDimmed can wrap any operation and only the
 * outermost end undims. Each button callback acts on EVENT_COMMIT and passes every event to
 * InfoCallback.
 */
#include "panels/navigation.h"
#include "app/infotexts.h"
#include "app/startup.h"
#include "display/graphs.h"
#include "linkui/live.h"
#include "link/transport.h"
#include "platform/events.h"
#include "record/recorder.h"
#include "teach/teachpanel1.h"
#include "uir_ids.h"

namespace {

struct TabEntry {
    // Holds the address of the panel handle, so the handle's value is read when a tab is switched,
    // not at static initialization.
    int *panel;
    int button;
};

// Index = tab number - 1. Tabs 6 and 8 share the calibration button.
const TabEntry tabs[] = {
    {&interfacepanel, MAINP_CONNECT}, {&parapanel1, MAINP_PARA1},      {&ttpanel, MAINP_TEACHTABLE},
    {&parapanel2, MAINP_PARA2},       {&recpanel, MAINP_RECORDER},     {&calibpanel1, MAINP_CALIBRATE},
    {&tapanel, MAINP_TABLEATTR},      {&calibpanel2, MAINP_CALIBRATE},
};
const int tabCount = sizeof tabs / sizeof tabs[0];

// ShowChildPanelDisp maps display numbers 1 to 4 onto this array.
int *const displays[] = {&datapanel, &graphpanel, &teachpanel1, &teachpanel2};
const int displayCount = sizeof displays / sizeof displays[0];

struct DimEntry {
    int *panel;
    int control;
};

// Dimmed and undimmed together by SetButtonsDimmed; a control added here follows every dimmed
// operation.
const DimEntry transferControls[] = {
    {&mainpanel, MAINP_GO},
    {&mainpanel, MAINP_SEND},
    {&mainpanel, MAINP_GET},
    {&mainpanel, MAINP_RAM},
    {&mainpanel, MAINP_EEPROM},
    {&mainpanel, MAINP_FILE},
    {&parapanel1, PARAP1_CALCMODE},
    {&interfacepanel, INTERFACEP_TRYTOCONNECT},
    {&interfacepanel, INTERFACEP_SELECTBAUDRATE},
    {&calibpanel1, CALIBP1_CALCCF},
    {&calibpanel1, CALIBP1_SENDCF},
    {&calibpanel1, CALIBP1_GETCF},
    {&calibpanel2, CALIBP2_SENDOFFSET},
    {&calibpanel2, CALIBP2_GETOFFSET},
    {&calibpanel2, CALIBP2_CALCOFFSET},
    {&recpanel, RECP_SELRECFILE},
    {&recpanel, RECP_MODE},
    {&recpanel, RECP_START},
    {&recpanel, RECP_STARTTRIG},
    {&teachpanel2, TEACHP2_START},
};

} // namespace

void ShowChildPanelTab(int tab)
{
    // Every tab button gets the plain colour and every tab panel is hidden first, so a tab outside
    // 1 to 8 leaves the area empty. Tabs 6 and 8 both mark MAINP_CALIBRATE as selected.
    for (const TabEntry &t : tabs)
        SetCtrlColor(mainpanel, t.button, COLOR_BUTTON, TAB_COLOR);
    for (const TabEntry &t : tabs)
        HidePanel(*t.panel);
    if (tab < 1 || tab > tabCount)
        return;
    const TabEntry &t = tabs[tab - 1];
    SetCtrlColor(mainpanel, t.button, COLOR_BUTTON, TAB_COLOR_SELECTED);
    if (tab == 1) {
        // Only settings that have just connected may be accepted.
        SetCtrlDimmed(interfacepanel, INTERFACEP_ACCEPT, true);
        SetCtrlDimmed(interfacepanel, INTERFACEP_CHANGEBAUDRATE, true);
    }
    DisplayPanel(*t.panel);
}

void ShowChildPanelDisp(int display)
{
    for (int *panel : displays)
        HidePanel(*panel);
    if (display >= 1 && display <= displayCount)
        DisplayPanel(*displays[display - 1]);
}

// Operations nest (a wait processes events), so only the outermost one undims.
static int operationDepth;

bool OperationRunning()
{
    return operationDepth > 0;
}

void SetButtonsDimmed(int dim)
{
    // A dim always raises the depth and dims. An undim lowers it and acts only on reaching 0:
    // nested at depth 2, the first undim returns at 1 and the second undims at 0. An undim at
    // depth 0 still undims.
    if (dim)
        ++operationDepth;
    else if (operationDepth > 0 && --operationDepth > 0)
        return;
    for (const DimEntry &d : transferControls)
        SetCtrlDimmed(*d.panel, d.control, dim != 0);
    ProcessSystemEvents();
}

void RunDimmed(void (*operation)())
{
    SetButtonsDimmed(1);
    // The controls stay dimmed for exactly the run of the operation, including any events it
    // processes.
    operation();
    SetButtonsDimmed(0);
}

int OnCommitDimmed(int event, void (*operation)(), const char *text)
{
    if (event == EVENT_COMMIT)
        RunDimmed(operation);
    // Called for every event, after the operation when the event is a commit.
    return InfoCallback(event, text);
}

void InitSrcPanel()
{
    // TAP_SETCOLOR 0 means manual row colours: the row and colour controls are operable and the
    // colour box is hidden; otherwise the reverse.
    const bool manual = GetCtrlInt(tapanel, TAP_SETCOLOR) == 0;
    SetCtrlDimmed(tapanel, TAP_ROW, !manual);
    SetCtrlDimmed(tapanel, TAP_COLOR, !manual);
    SetCtrlDimmed(tapanel, TAP_SETROWCOLOR, !manual);
    SetCtrlVisible(datapanel, DATAP_COLORBOX, !manual);
}

// ---- tab buttons and panel switches ------------------------------------------------------------

int CBF_ButtonConnect(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // Clearing poll ends a running GetData loop before the interface tab opens.
        sensor::poll = 0;
        ShowChildPanelTab(TAB_INTERFACE);
    }
    return InfoCallback(event, InfoButtonConnect);
}

// The tab buttons that only switch the tab area.
static int SwitchTab(int event, int tab, const char *info, const char *title = "INFO!")
{
    if (event == EVENT_COMMIT)
        ShowChildPanelTab(tab);
    return InfoCallback(event, info, title);
}

int CBF_ButtonPara1(int, int, int event, void *, int, int) { return SwitchTab(event, TAB_PARA1, InfoButtonPara1); }
int CBF_ButtonTeachTable(int, int, int event, void *, int, int) { return SwitchTab(event, TAB_TEACHTABLE, InfoButtonTeachTable); }
int CBF_ButtonPara2(int, int, int event, void *, int, int) { return SwitchTab(event, TAB_PARA2, InfoButtonPara2); }
int CBF_ButtonRecorder(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // In count mode, the record time is recomputed before the tab is shown.
        InitRecordPanel();
        if (GetCtrlInt(recpanel, RECP_MODE) == RECMODE_COUNT)
            CalcRecTime();
    }
    // SwitchTab also receives the non-commit events, for InfoCallback only.
    return SwitchTab(event, TAB_RECORDER, InfoButtonOpenRecorder);
}
int CBF_ButtonCalibrate(int, int, int event, void *, int, int) { return SwitchTab(event, TAB_CALIB1, InfoButtonCalibration); }
int CBF_ButtonTableAttr(int, int, int event, void *, int, int)
{
    return SwitchTab(event, TAB_TABLEATTR, InfoButtonTableAttr, "Info");
}

static int SwitchDisp(int event, int display, const char *info)
{
    if (event == EVENT_COMMIT)
        ShowChildPanelDisp(display);
    return InfoCallback(event, info);
}

int CBF_ButtonShowGraph(int, int, int event, void *, int, int) { return SwitchDisp(event, DISP_GRAPH, InfoButtonShowGraph); }
int CBF_ButtonGpClose(int, int, int event, void *, int, int) { return SwitchDisp(event, DISP_DATA, InfoButtonClosePanel); }
// Captures need frames: the live loop runs while teach panel 1 is open, unless it already does.
// During any other operation (a transfer, say) the panel is not opened: shaping it reads the
// parameter fields the operation is filling.
int CBF_ButtonTeachMeanVal(int, int, int event, void *, int, int)
{
    // With poll already 1, the running loop supplies the frames, so only the panel is opened.
    if (event == EVENT_COMMIT && (sensor::poll == 1 || !OperationRunning())) {
        ShowChildPanelDisp(DISP_TEACH1);
        InitTeachPanel();
        if (sensor::poll == 0) {
            // GetData runs inside its own dim until poll is cleared, with the graphs initialized
            // first.
            SetButtonsDimmed(1);
            InitGraphs();
            GetData();
            SetButtonsDimmed(0);
        }
    }
    return InfoCallback(event, InfoButtonTeachMeanVal);
}
int CBF_ButtonTeachRecVal(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        ShowChildPanelDisp(DISP_TEACH2);
        InitTeachPanel();
    }
    return InfoCallback(event, InfoButtonTeachRecVal);
}
int CBF_ButtonCloseTeachPanel(int, int, int event, void *, int, int)
{
    return SwitchDisp(event, DISP_DATA, InfoButtonClosePanel);
}

// Closing the three-sided view only hides it; DispVis or InitCalcMode can show it again.
int CBF_P3SIDESVIEW(int panel, int event, void *, int, int)
{
    if (event == EVENT_CLOSE)
        HidePanel(panel);
    return 0;
}
