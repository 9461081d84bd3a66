#pragma once
// Panel toolkit over Qt Widgets. Panels and controls come from the panel resource (JSON, see
// ui/README.md) and are addressed by integer panel handles and control constants; the constants
// are generated from the resource into uir_ids.h. Callbacks are bound by name at load time.
//
// Colours are 0xRRGGBB integers. Table cells are addressed (column, row), both from 1.
// Table events carry eventData1 = row, eventData2 = column; mouse events carry the position
// (eventData1 = y, eventData2 = x). A program's own SetCtrlVal and friends never call callbacks.
#include <string>
#include <vector>

// ---- events delivered to callbacks ------------------------------------------------------------
enum UiEvent {
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_LEFT_DOUBLE_CLICK = 4,
    EVENT_RIGHT_CLICK = 5,
    EVENT_RIGHT_DOUBLE_CLICK = 6,
    EVENT_KEYPRESS = 7,
    EVENT_GOT_FOCUS = 8,
    EVENT_LOST_FOCUS = 9,
    EVENT_CLOSE = 11,
    EVENT_ACTIVE_CELL_CHANGE = 13,
    EVENT_DISCARD = 16,
};

typedef int (*CtrlCallback)(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
typedef int (*PanelCallback)(int panel, int event, void *callbackData, int eventData1, int eventData2);

// The program's callback table (generated from the resource) and its info texts (for tooltips).
struct UiCallbackEntry {
    const char *name;
    CtrlCallback control; // exactly one of the two is set
    PanelCallback panel;
};
struct UiInfoEntry {
    const char *name;
    const char *text;
};

// ---- resource and panels ----------------------------------------------------------------------
// Reads and checks the resource: every callback name must be in `callbacks`, every info name in
// `infos`. Returns 0, or -1 with a sentence naming what failed in *error.
int UiLoadResource(const std::string &path, const UiCallbackEntry *callbacks, int callbackCount,
                   const UiInfoEntry *infos, int infoCount, std::string *error);

// Creates the panel with the resource's panel constant as a child of `parent` (0 = top level).
// Returns a handle > 0, or a negative value when the resource has no such panel.
int LoadPanel(int parent, int panelConstant);
void DiscardPanel(int panel);          // its child panels go with it
void SetPanelPos(int panel, int top, int left);
void GetPanelPos(int panel, int *top, int *left);
void DisplayPanel(int panel);          // shows it (and brings it to the front)
void HidePanel(int panel);
bool IsPanelVisible(int panel);
void InstallPopup(int panel);          // shows as a modal popup; the rest of the UI does not react
void RemovePopup(int panel);
bool IsPopupInstalled(int panel);
void *PanelWidget(int panel);          // the QWidget, for screenshots and tests

// Runs the event loop until QuitUserInterface.
int RunUserInterface();
void QuitUserInterface(int code);

// ---- values -----------------------------------------------------------------------------------
// Numerics, slides, rings (by item value), switches, toggles, LEDs: integer value.
// Colour numerics and colour boxes: the colour. Strings and text boxes: the text.
void SetCtrlVal(int panel, int control, int value);
void SetCtrlVal(int panel, int control, double value);
void SetCtrlVal(int panel, int control, const std::string &text);
int GetCtrlInt(int panel, int control);
double GetCtrlDouble(int panel, int control);
std::string GetCtrlString(int panel, int control);
void ResetTextBox(int panel, int control, const std::string &text); // clears, then sets

// ---- attributes -------------------------------------------------------------------------------
void SetCtrlDimmed(int panel, int control, bool dimmed);
bool IsCtrlDimmed(int panel, int control);
void SetCtrlVisible(int panel, int control, bool visible);
bool IsCtrlVisible(int panel, int control);   // the control's own flag, whatever its panel shows
void SetCtrlLabel(int panel, int control, const std::string &label);
std::string GetCtrlLabel(int panel, int control);
void SetCtrlIndicator(int panel, int control, bool indicator); // true: shows, cannot be operated
bool IsCtrlIndicator(int panel, int control);
void SetCtrlPos(int panel, int control, int top, int left);
void GetCtrlPos(int panel, int control, int *top, int *left);

enum UiColorRole {
    COLOR_BUTTON,      // command/toggle button face, the fill of an indicator slide
    COLOR_FRAME,       // decoration frame, colour box, LED on-colour
    COLOR_TEXT,        // value text
    COLOR_TEXT_BG,     // value background
    COLOR_LABEL_BG,    // label background
};
const int COLOR_TRANSPARENT = -1;
void SetCtrlColor(int panel, int control, UiColorRole role, int rgb);
int GetCtrlColor(int panel, int control, UiColorRole role);
void SetCtrlFont(int panel, int control, const std::string &family, int pointSize);

// Creates a text message (static text) on the panel; returns its control id.
int NewTextMessage(int panel, int top, int left, const std::string &text);
// Shows a bitmap file in a picture control; false (control unchanged) when it cannot be read.
bool DisplayImageFile(int panel, int control, const std::string &path);

// ---- rings (ring, menu ring, SOURCE/SIGNAL selectors) -----------------------------------------
// index -1 appends. The value of a ring is the value of its selected item.
void RingInsertItem(int panel, int control, int index, const std::string &label, int value);
void RingReplaceItem(int panel, int control, int index, const std::string &label, int value);
void RingDeleteItems(int panel, int control, int index, int count); // count -1: to the end
int RingItemCount(int panel, int control);
std::string RingItemLabel(int panel, int control, int index);
int RingItemValue(int panel, int control, int index);
int RingGetIndex(int panel, int control);
void RingSetIndex(int panel, int control, int index);

// ---- tables -----------------------------------------------------------------------------------
void SetTableCellVal(int panel, int control, int col, int row, int value);
void SetTableCellVal(int panel, int control, int col, int row, const std::string &text);
int GetTableCellInt(int panel, int control, int col, int row);
std::string GetTableCellString(int panel, int control, int col, int row);
void SetTableCellColor(int panel, int control, int col, int row, int rgb); // cell background
int GetTableCellColor(int panel, int control, int col, int row);
void SetTableRowLabelColor(int panel, int control, int row, int rgb);
int GetTableRowLabelColor(int panel, int control, int row);
void SetTableColumnLabel(int panel, int control, int col, const std::string &label);
std::string GetTableColumnLabel(int panel, int control, int col);
void SetTableColumnReadOnly(int panel, int control, int col, bool readOnly);
bool IsTableColumnReadOnly(int panel, int control, int col);
void SetActiveTableCell(int panel, int control, int col, int row);
void GetActiveTableCell(int panel, int control, int *col, int *row);
int TableRowCount(int panel, int control);
int TableColumnCount(int panel, int control);

// ---- graphs -----------------------------------------------------------------------------------
enum UiAxis { AXIS_X = 0, AXIS_Y = 1 };
enum UiPlotStyle { PLOT_LINE = 0, PLOT_POINTS = 1 };
// Each returns a plot handle > 0. Plots accumulate until DeleteGraphPlots.
int PlotXY(int panel, int control, const double *x, const double *y, int count, int rgb, UiPlotStyle style);
int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int rgb);
int PlotPoint(int panel, int control, double x, double y, int rgb);
// Oval given by its bounding box; fillRgb COLOR_TRANSPARENT for an outline only.
int PlotOval(int panel, int control, double x1, double y1, double x2, double y2, int outlineRgb, int fillRgb);
int PlotRectangle(int panel, int control, double x1, double y1, double x2, double y2, int outlineRgb, int fillRgb);
void DeleteGraphPlots(int panel, int control, bool redrawNow);
int GraphPlotCount(int panel, int control);
void SetAxisRange(int panel, int control, UiAxis axis, double min, double max);
void GetAxisRange(int panel, int control, UiAxis axis, double *min, double *max);
// Cursor 1..n of the graph (the resource says how many and whether they snap to plotted
// points). An operator's cursor move is an EVENT_COMMIT to the graph's callback.
void SetGraphCursor(int panel, int control, int cursor, double x, double y);
void GetGraphCursor(int panel, int control, int cursor, double *x, double *y);

// ---- strip charts -----------------------------------------------------------------------------
void SetStripPointsPerScreen(int panel, int control, int points); // also clears the chart
// values hold count/traces samples, each `traces` interleaved values (trace count from the resource).
void PlotStripChart(int panel, int control, const double *values, int count);
void ClearStripChart(int panel, int control);
// The points shown of trace 0..traces-1, oldest first.
std::vector<double> StripChartTrace(int panel, int control, int trace);

// ---- saving graphs and strip charts ----------------------------------------------------------
// The operator saves a graph or strip chart with Ctrl+S while it has the focus, or from the small
// button in its corner: a picture at the screen's pixel ratio (".png") or the plotted data as CSV
// (".csv"), chosen by the file name's extension. Both return false with the reason in *error.
bool SaveGraphImage(int panel, int control, const std::string &path, std::string *error);
bool SaveGraphData(int panel, int control, const std::string &path, std::string *error);
// The CSV text: a header naming the columns, then one row per plotted point. A strip chart has a
// column per trace ("point,RED,GREEN,BLUE"); a graph a row per point of every plot
// ("series,<x label>,<y label>"), shapes and cursors left out.
std::string GraphDataCsv(int panel, int control);

// ---- combo box on a text control (server list) -----------------------------------------------
void ComboConvert(int panel, int control);
void ComboSetVisible(int panel, int control, bool visible); // field and arrow together
void ComboSetColor(int panel, int control, int rgb);
void ComboInsertItem(int panel, int control, int index, const std::string &text); // -1 appends
void ComboDeleteItems(int panel, int control, int index, int count);           // count -1: to the end
int ComboFindItem(int panel, int control, const std::string &text);            // -1 when absent
int ComboItemCount(int panel, int control);
std::string ComboItemText(int panel, int control, int index);

// ---- password field ---------------------------------------------------------------------------
void PasswordConvert(int panel, int control);
void PasswordSetMaxLength(int panel, int control, int length);
void PasswordSetMask(int panel, int control, char mask);
void PasswordSetValue(int panel, int control, const std::string &text);
std::string PasswordGetValue(int panel, int control); // exactly the text typed, without the mask

// ---- driving panels from tests (and from the program itself) ---------------------------------
// Calls the control's bound callback with the event, as the event loop would. Returns its result.
int CallCtrlCallback(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
int CallPanelCallback(int panel, int event, int eventData1 = 0, int eventData2 = 0);
// Control id of a control named in the resource, or -1 (lookup for tests and tools).
int CtrlIdByName(int panel, const std::string &name);
std::string CtrlName(int panel, int control);
std::vector<int> PanelControls(int panel);           // all control ids of the panel, resource order
std::string CtrlInfoText(int panel, int control);    // the tooltip / info text, "" when none
std::string CtrlCallbackName(int panel, int control);
