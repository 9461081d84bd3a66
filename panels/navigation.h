#pragma once
// Which child panel the two areas of the main window show, and the dimming that keeps a second
// sensor exchange from starting while one runs.

inline constexpr int TAB_COLOR = 0xE0E0E0;          // tab button, not selected
inline constexpr int TAB_COLOR_SELECTED = 0xC0C0C0; // tab button of the panel shown

// Tab area: 1 INTERFACEP, 2 PARAP1, 3 TTP, 4 PARAP2, 5 RECP, 6 CALIBP1, 7 TAP, 8 CALIBP2;
// any other number leaves it empty.
void ShowChildPanelTab(int tab);
// Display area: 1 DATAP, 2 GRAPHP, 3 TEACHP1, 4 TEACHP2; any other number leaves it empty.
void ShowChildPanelDisp(int display);
// 1 dims, 0 undims every control that starts a sensor exchange; nested pairs leave them dimmed.
void SetButtonsDimmed(int dim);
// True between the outermost SetButtonsDimmed(1) and its SetButtonsDimmed(0).
bool OperationRunning();
// Runs `operation` with the controls that could start a second exchange dimmed.
void RunDimmed(void (*operation)());
// Manual row-colour controls of TAP follow TAP_SETCOLOR.
void InitSrcPanel();
