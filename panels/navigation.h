#pragma once
// Which child panel the two areas of the main window show, and the dimming that keeps a second
// sensor exchange from starting while one runs.

inline constexpr int TAB_COLOR = 0xE0E0E0;          // tab button, not selected
inline constexpr int TAB_COLOR_SELECTED = 0xC0C0C0; // tab button of the panel shown

// The panels of the tab area and of the display area, by number; any other number leaves the
// area empty.
enum ChildTab : int {
    TAB_INTERFACE = 1, // INTERFACEP
    TAB_PARA1,         // PARAP1
    TAB_TEACHTABLE,    // TTP
    TAB_PARA2,         // PARAP2
    TAB_RECORDER,      // RECP
    TAB_CALIB1,        // CALIBP1
    TAB_TABLEATTR,     // TAP
    TAB_CALIB2,        // CALIBP2
};
enum ChildDisp : int { DISP_DATA = 1, DISP_GRAPH, DISP_TEACH1, DISP_TEACH2 };
void ShowChildPanelTab(int tab);
void ShowChildPanelDisp(int display);
// 1 dims, 0 undims every control that starts a sensor exchange; nested pairs leave them dimmed.
void SetButtonsDimmed(int dim);
// True between the outermost SetButtonsDimmed(1) and its SetButtonsDimmed(0).
bool OperationRunning();
// Runs `operation` with the controls that could start a second exchange dimmed.
void RunDimmed(void (*operation)());
// The callback of a control that starts an operation: RunDimmed on a commit, the info text on a
// right click.
int OnCommitDimmed(int event, void (*operation)(), const char *text);
// Manual row-colour controls of TAP follow TAP_SETCOLOR.
void InitSrcPanel();
