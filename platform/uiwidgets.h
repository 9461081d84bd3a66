#pragma once
// Private to the panel toolkit: what the resource holds and what a loaded panel keeps.
#include "platform/ui.h"
#include <QColor>
#include <QDoubleSpinBox>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QComboBox;
class QCustomPlot;
class QCPCurve;
class QCPItemTracer;

namespace uitk {

class PlotCanvas; // ui_graphs.cpp

// ---- the resource, read once by UiLoadResource ----
// Control kinds, parsed once from the resource's "kind" texts.
enum class Kind { Button, Toggle, Switch, Checkbox, Numeric, Slide, Ring, String, Textbox, Textmsg, Led, Colornum, Colorbox,
                  Picture, Decoration, Table, Graph, Strip };
// false when `name` is no kind's name.
bool ParseKind(const QString &name, Kind *kind);

struct ResCtrl {
    QJsonObject def;
    QString name;
    Kind kind = Kind::Button;
    int id = 0;
    CtrlCallback callback = nullptr;
    QString callbackName;
    QString info;
};
struct ResPanel {
    QJsonObject def;
    QString name;
    PanelCallback callback = nullptr;
    QString callbackName;
    std::vector<ResCtrl> controls;
};
extern std::vector<std::shared_ptr<const ResPanel>> resPanels;
extern QString resDir; // pictures are relative to the resource

// ---- loaded panels ----
struct TableCol {
    bool isText = false;
    bool readOnly = false;
    int min = 0;
    int max = 65535;
    int maxLength = 99;
};
struct TableState {
    std::vector<TableCol> cols;
    std::vector<int> rowLabelColors; // -1: default header look
};

struct GraphState {
    QCustomPlot *plot = nullptr;
    int plotCount = 0; // logical plots, whatever objects carry them
    bool snap = false;
    std::vector<QCPItemTracer *> cursors;
    int dragCursor = -1;
    // Contiguous PlotLine segments of one colour go into one curve, which the canvas draws.
    std::map<int, QCPCurve *> lineRuns;
    PlotCanvas *canvas = nullptr; // every PlotPoint dot and PlotLine segment, made at the first one
    // Resource key "autoscale": axes that grow to take in every plotted point, and the ranges
    // they return to when the plots are deleted.
    bool growX = false, growY = false;
    double homeX[2] = {0, 100}, homeY[2] = {0, 100};
    QString series; // names the plotted data in a saved CSV
};

struct StripState {
    QCustomPlot *plot = nullptr;
    int traces = 1;
    int pointsPerScreen = 100;
    std::vector<std::deque<double>> data;
    QStringList traceNames; // head the columns of a saved CSV
};

struct Ctrl {
    int id = 0;
    const ResCtrl *res = nullptr; // null for text messages made at run time
    Kind kind = Kind::Textmsg;
    QWidget *w = nullptr;       // what the operator works with (the combo box after ComboConvert)
    QLabel *label = nullptr;    // separate label, null for kinds that carry their label themselves
    QString labelText;
    QString labelPos;           // "top" or "left"
    bool labelStale = false;    // text changed while off the screen: sized and placed when shown
    bool visible = true;
    bool dimmed = false;
    bool indicator = false;
    std::map<int, int> colors;  // UiColorRole -> rgb or COLOR_TRANSPARENT
    QString fontFamily;
    int pointSize = 0;
    double min = 0, max = 65535;
    int precision = 0;
    bool outside = false;       // numeric: shows a value the program set outside min..max
    int value = 0;              // LED, colour numeric, colour box
    int onColor = 0x00FF00, offColor = -1; // off: a dark shade of the on colour unless given
    QString onText, offText;    // switch
    QString lastCommitted;      // string: Enter always commits, focus loss only after a change
    // kind-specific parts
    std::unique_ptr<TableState> table;
    std::unique_ptr<GraphState> graph;
    std::unique_ptr<StripState> strip;
    QLineEdit *edit = nullptr;  // string: the original line edit
    QComboBox *combo = nullptr; // string turned into a combo box
    bool password = false;
    QString pwText;
    int pwMax = 20;
    QChar pwMask = '*';
};

struct Panel {
    int handle = 0;
    int parent = 0;
    std::shared_ptr<const ResPanel> res; // kept alive while the panel lives
    QPointer<QWidget> w;
    std::map<int, std::unique_ptr<Ctrl>> ctrls;
    std::vector<int> order; // control ids, resource order, run-time texts after
    bool popup = false;
    int top = 0, left = 0;
    bool built = false; // controls made: at the first show or the first use of one of them
    std::map<int, bool> dimmedBeforeBuilt; // SetCtrlDimmed before then, applied when made
};

Panel *FindPanel(int handle);
Panel *BuiltPanel(int handle); // FindPanel, with the controls made if they are not yet
// The resource's control of a panel whose controls are not made yet; null once they are.
const ResCtrl *UnbuiltControl(int panel, int control);
Ctrl *FindCtrl(int panel, int control, bool quiet = false); // warns once per miss so a wrong id is seen
int Fire(int panel, int control, int event, int d1 = 0, int d2 = 0);
// What the operator typed into w (or the field or table cell w belongs to) and has not yet
// entered counts now, as a click elsewhere would make it: before any button or shortcut acts.
void CommitPendingEdit(QWidget *w);
int FirePanel(int panel, int event, int d1 = 0, int d2 = 0);

QColor ToColor(int rgb);
int FromColor(const QColor &c);
int ParseColor(const QJsonValue &v, int fallback);

// Builds the control's widgets on the panel widget (ui_controls.cpp and friends).
void BuildCtrl(Panel &p, Ctrl &c, const QJsonObject &def);
void ApplyLook(Ctrl &c);      // colours and font from the control's state
void PlaceLabel(Ctrl &c);     // label position follows the control
void WatchWidget(int panel, Ctrl &c, QWidget *w); // mouse events of w and its children -> callbacks

// kind-specific builders
void BuildTable(Panel &p, Ctrl &c, const QJsonObject &def);
void RefreshTableEditing(Ctrl &c); // read-only columns and the indicator state
void BuildGraph(Panel &p, Ctrl &c, const QJsonObject &def);
void BuildStrip(Panel &p, Ctrl &c, const QJsonObject &def);
bool GraphMouse(int panel, Ctrl &c, QEvent *e); // cursor drag; true when the event was used
void Replot(QCustomPlot *plot); // at most one repaint per ~25 ms, the latest state always drawn
void FlushGraphRepaints();       // draws every pending repaint now, for a picture that must be current
void RemoveItems(QComboBox *cb, int index, int count); // rings and combo boxes: count -1 = to the end

// The filled bar an indicator slide shows in place of its handle, in the control's colours.
class FillBar : public QWidget {
public:
    explicit FillBar(QWidget *parent) : QWidget(parent) {}
    static FillBar *In(const QWidget *slide); // the slide's bar (no meta-object: findChild cannot tell it)
    void setRange(int lo, int hi);
    void setValue(int v); // held to the range
    int value() const { return value_; }
    void SetColors(int background, int fill);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int lo_ = 0, hi_ = 100, value_ = 0;
    int background_ = 0xFFFFFF, fill_ = 0x808080;
};

// A number field that shows whatever value the program sets, even outside its range (widened
// for that value and marked), while what the operator types or steps stays within the range.
class RangeBox : public QDoubleSpinBox {
public:
    RangeBox(double min, double max, QWidget *parent);
    void ShowValue(double v);  // the program's value, as it is
    // The same for a display: its line edit is given the text (laid out, the costly part) only
    // when it is read or worked with (ShowLateValue), not for every value the live loop sets;
    // meanwhile the number is painted straight from the value, as the line edit would paint it.
    void ShowValueWhenSeen(double v);
    void ShowLateValue();
    bool IsOutside() const;    // the value shown lies outside min..max
    std::function<void(double)> follow; // a slide's slider and bar follow the value shown
    void KeepInRange();        // after an operator's entry: back to min..max
    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool PaintLateValue(); // false: the line edit has to lay it out after all
    QString TextOf(double v) const; // what the line edit shows for v
    double min_, max_;
    double late_ = 0;
    bool hasLate_ = false;
};

} // namespace uitk
