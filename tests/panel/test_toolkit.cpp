// The panel toolkit driven through real Qt input on the offscreen platform.
#include "app/infotexts.h"
#include "platform/events.h"
#include "platform/ui.h"
#include "platform/uiwidgets.h"
#include "uir_ids.h"
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <qcustomplot.h>

namespace {

// One recorded callback call. Panel callbacks store control 0, so events(0) lists panel events.
struct Seen {
    int panel, control, event, d1, d2;
};
// seen is shared by all three callbacks and cleared in SetUp, so a test sees only what its own
// input caused.
std::vector<Seen> seen;

// The control callback records the call and returns 0. The data passed through the void * argument
// is ignored.
int CBF_Rec(int panel, int control, int event, void *, int d1, int d2)
{
    seen.push_back({panel, control, event, d1, d2});
    return 0;
}

// CBF_Top and CBF_Child record in the same form, so a test cannot tell which panel callback ran
// except by Seen::panel.
int CBF_Top(int panel, int event, void *, int d1, int d2)
{
    seen.push_back({panel, 0, event, d1, d2});
    return 0;
}

int CBF_Child(int panel, int event, void *, int d1, int d2)
{
    seen.push_back({panel, 0, event, d1, d2});
    return 0;
}

// Each entry names a callback and fills either the control slot or the panel slot. The resource
// test shows that a panel naming CBF_Rec, which has only a control slot, is refused.
const UiCallbackEntry callbacks[] = {
    {"CBF_Rec", CBF_Rec, nullptr}, {"CBF_Top", nullptr, CBF_Top}, {"CBF_Child", nullptr, CBF_Child}};
// Info texts are looked up by the name a control gives. The text becomes the control's tooltip, as
// ControlsAreNumbered checks.
const UiInfoEntry infos[] = {{"InfoBtn", " Sends the parameters. \n\n Shortcut Key: F9. "}};

const std::string resourcePath = TINCTOR_SOURCE_DIR "/tests/data/toolkit.uir";

// Control constants as the generator numbers them: 2.. in resource order, the decoration first.
enum {
    // TOP, CHILD and POP are panel resource ids. The control ids that follow are a separate set of
    // numbers: TOP_BTN is 3 because 2 is TOP's decoration.
    TOP = 1, CHILD = 2, POP = 3,
    TOP_BTN = 3, TOP_TOG, TOP_NUM, TOP_WIDE, TOP_PREC, TOP_RING, TOP_STR, TOP_PW, TOP_COMBO, TOP_TAB, TOP_GRAPH,
    TOP_STRIP, TOP_LED, TOP_BOX, TOP_PIC, TOP_TEXT, TOP_SLIDE, TOP_DISP, TOP_COLOR, TOP_BAR,
    // CHILD_EDIT is 2 because it is the first control of the child panel.
    CHILD_EDIT = 2,
};

// The helper returns the events of one control in the order they arrived. Control 0 selects the
// panel callback's events.
std::vector<int> events(int control)
{
    std::vector<int> out;
    for (const Seen &s : seen)
        if (s.control == control)
            out.push_back(s.event);
    return out;
}

// Left clicks are dropped, so tests can compare commit sequences without caring whether the input
// came from a click.
std::vector<int> committing(int control) // what a callback that acts on values sees, clicks left out
{
    std::vector<int> out;
    for (int e : events(control))
        if (e != EVENT_LEFT_CLICK)
            out.push_back(e);
    return out;
}

// The helper finds the direct child widget of type W at the control's position that is not hidden,
// or returns nullptr. GetCtrlPos returns top and left, which QPoint takes as (left, top). It
// relies on no two visible widgets of one type sharing a position.
template <class W>
W *widget(int panel, int control)
{
    auto *surface = static_cast<QWidget *>(PanelWidget(panel));
    // A control's widget is the direct child at its position.
    int top = 0, left = 0;
    GetCtrlPos(panel, control, &top, &left);
    for (QObject *o : surface->children())
        if (auto *w = qobject_cast<W *>(o); w && w->pos() == QPoint(left, top) && !w->isHidden())
            return w;
    return nullptr;
}

class Toolkit : public ::testing::Test {
protected:
    // Each test reloads the resource and its own TOP panel, so state such as ring items or dimming
    // does not carry over.
    void SetUp() override
    {
        std::string error;
        ASSERT_EQ(UiLoadResource(resourcePath, callbacks, 3, infos, 1, &error), 0) << error;
        top = LoadPanel(0, TOP);
        ASSERT_GT(top, 0);
        DisplayPanel(top);
        // Making the panel the active window lets key clicks and the window-wide F9 shortcut reach
        // it on the offscreen platform.
        QApplication::setActiveWindow(static_cast<QWidget *>(PanelWidget(top)));
        // seen is cleared after loading and displaying, so events caused by setup are not counted.
        seen.clear();
    }
    void TearDown() override
    {
        DiscardPanel(top);
        // Deleted panels are disposed of through deferred deletes. Flushing them here makes sure
        // no widget of this test is still alive during the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    int top = 0;
};

TEST(ToolkitResource, RejectsWhatTheProgramCannotServe)
{
    const struct {
        const char *json;
        const char *sentence;
    } cases[] = {
        {R"({"panels":[{"name":"PARAP1","controls":[{"name":"PARAP1_GAIN","kind":"ring","callback":"CBF_EditGian"}]}]})",
         "bad.uir: control PARAP1_GAIN names callback CBF_EditGian, which the program does not have"},
        {R"({"panels":[{"name":"MAINP","callback":"CBF_Lost","controls":[]}]})",
         "bad.uir: panel MAINP names callback CBF_Lost, which the program does not have"},
        {R"({"panels":[{"name":"MAINP","callback":"CBF_Rec","controls":[]}]})",
         "bad.uir: panel MAINP names callback CBF_Rec, which the program does not have"},
        {R"({"panels":[{"name":"MAINP","controls":[{"name":"MAINP_GO","kind":"button","info":"InfoNone"}]}]})",
         "bad.uir: control MAINP_GO names info text InfoNone, which the program does not have"},
        {R"({"panels":[{"name":"MAINP","controls":[{"kind":"button"}]}]})",
         "bad.uir: control 1 of panel MAINP has no name"},
        {R"({"panels":[{"controls":[]}]})", "bad.uir: panel 1 has no name"},
        {R"({"panels":[{"name":"MAINP","controls":[{"name":"MAINP_X","kind":"knob"}]}]})",
         "bad.uir: control MAINP_X has the unknown kind \"knob\""},
        {R"({"panels":[{"name":"MAINP","controls":[{"name":"MAINP","kind":"led"}]}]})",
         "bad.uir: the name MAINP is used twice"},
        {R"({"panels":[)", nullptr},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.uir");
    // One file is rewritten for each case, and Truncate removes the longer text of the previous
    // case.
    for (const auto &c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.json);
        f.close();
        std::string error;
        EXPECT_EQ(UiLoadResource(path.toStdString(), callbacks, 3, infos, 1, &error), -1) << c.json;
        // The last case, a cut-off JSON text, has no fixed sentence, so only the "bad.uir: "
        // prefix is checked.
        if (c.sentence)
            EXPECT_EQ(error, c.sentence);
        else
            EXPECT_EQ(error.rfind("bad.uir: ", 0), 0u) << error;
    }
    std::string error;
    // A missing file is refused with its own name and "cannot be read".
    EXPECT_EQ(UiLoadResource(dir.filePath("absent.uir").toStdString(), callbacks, 3, infos, 1, &error), -1);
    EXPECT_EQ(error, "absent.uir: cannot be read");
}

TEST(ToolkitResource, RefusesNumbersThatWouldCrashOrExhaustTheProgram)
{
    const struct {
        const char *panel;
        const char *control;
        const char *sentence;
    } cases[] = {
        {R"("width":400)", R"("name":"P_T","kind":"table","rows":-1)",
         "bad.uir: control P_T of panel P has rows -1, not a number from 0 to 10000"},
        {R"("width":400)", R"("name":"P_S","kind":"strip","traces":2147483647)",
         "bad.uir: control P_S of panel P has traces 2147483647, not a number from 1 to 64"},
        {R"("width":400)", R"("name":"P_N","kind":"numeric","top":-2147483648)",
         "bad.uir: control P_N of panel P has top -2147483648, not a number from -10000 to 10000"},
        {R"("width":400)", R"("name":"P_N","kind":"numeric","precision":"2")",
         "bad.uir: control P_N of panel P has precision that is no number, not a number from 0 to 15"},
        {R"("width":400)", R"("name":"P_T","kind":"table","columns":[{"maxLength":-3}])",
         "bad.uir: control P_T of panel P has a column with maxLength -3, not a number from 0 to 65535"},
        {R"("height":1e9)", R"("name":"P_B","kind":"button")",
         "bad.uir: panel P has height 1000000000, not a number from 1 to 10000"},
        {R"("top":-2147483648)", R"("name":"P_B","kind":"button")",
         "bad.uir: panel P has top -2147483648, not a number from -10000 to 10000"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.uir");
    std::string error;
    ASSERT_EQ(UiLoadResource(resourcePath, callbacks, 3, infos, 1, &error), 0) << error;
    for (const auto &c : cases) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Every case becomes one panel P holding one control, with the panel field first and the
        // control fields second.
        f.write(QString(R"({"panels":[{"name":"P",%1,"controls":[{%2}]}]})").arg(c.panel, c.control).toUtf8());
        f.close();
        EXPECT_EQ(UiLoadResource(path.toStdString(), callbacks, 3, infos, 1, &error), -1) << c.control;
        EXPECT_EQ(error, c.sentence);
    }
    // Refused resources leave the one loaded before in place.
    const int top = LoadPanel(0, TOP);
    EXPECT_GT(top, 0);
    DiscardPanel(top);
}

TEST(ToolkitResource, ARefusalQuotesAFewDozenCharactersOfAHugeToken)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.uir");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The kind is 1 << 20 'k' characters long. The refusal quotes only its first 40, followed by
    // "...".
    f.write(R"({"panels":[{"name":"P","controls":[{"name":"P_X","kind":")" + QByteArray(1 << 20, 'k') + R"("}]}]})");
    f.close();
    std::string error;
    EXPECT_EQ(UiLoadResource(path.toStdString(), callbacks, 3, infos, 1, &error), -1);
    EXPECT_EQ(error, "bad.uir: control P_X has the unknown kind \"" + std::string(40, 'k') + "...\"");
}

TEST_F(Toolkit, ControlsAreNumberedAndNamedAsTheGeneratorDoes)
{
    EXPECT_EQ(CtrlIdByName(top, "TOP_BTN"), TOP_BTN);
    EXPECT_EQ(CtrlIdByName(top, "TOP_DISP"), TOP_DISP);
    EXPECT_EQ(CtrlIdByName(top, "NOPE"), -1);
    EXPECT_EQ(CtrlName(top, TOP_SLIDE), "TOP_SLIDE");
    const std::vector<int> ids = PanelControls(top);
    // TOP has 21 controls. They run from 2, the decoration, to TOP_BAR, the last in resource
    // order.
    ASSERT_EQ(ids.size(), 21u);
    EXPECT_EQ(ids.front(), 2);
    EXPECT_EQ(ids.back(), TOP_BAR);
    EXPECT_EQ(CtrlCallbackName(top, TOP_BTN), "CBF_Rec");
    EXPECT_EQ(CtrlInfoText(top, TOP_BTN), infos[0].text);
    EXPECT_EQ(widget<QPushButton>(top, TOP_BTN)->toolTip().toStdString(), infos[0].text);
    EXPECT_EQ(CtrlInfoText(top, TOP_TOG), "");
    // An unknown panel id gives a negative handle.
    EXPECT_LT(LoadPanel(0, 99), 0);
    // Loading the same panel twice gives two panels with different handles.
    const int second = LoadPanel(0, TOP);
    EXPECT_GT(second, 0);
    EXPECT_NE(second, top);
    DiscardPanel(second);
}

// The program's values are shown as they are, marked when outside the range; the operator's stay inside.
TEST_F(Toolkit, NumericsShowTheProgramsValuesAndKeepTheOperatorInRange)
{
    const struct {
        int control;
        double set;
        double got;
        bool outside;
    } cases[] = {
        {TOP_NUM, 999, 999, false},      {TOP_NUM, 1500, 1500, true},    {TOP_NUM, -5, -5, true},
        {TOP_WIDE, 65535, 65535, false}, {TOP_WIDE, 70000, 70000, true}, {TOP_PREC, 1.234, 1.23, false},
        {TOP_PREC, -12, -12, true},      {TOP_SLIDE, 1001, 1001, true},  {TOP_SLIDE, 1000, 1000, false},
    };
    for (const auto &c : cases) {
        SetCtrlVal(top, c.control, c.set);
        EXPECT_DOUBLE_EQ(GetCtrlDouble(top, c.control), c.got) << CtrlName(top, c.control) << " " << c.set;
        // The slide's number field is a QDoubleSpinBox inside the slide's container widget, not a
        // direct child of the panel.
        QDoubleSpinBox *shown = c.control == TOP_SLIDE ? widget<QWidget>(top, TOP_SLIDE)->findChild<QDoubleSpinBox *>()
                                                       : widget<QDoubleSpinBox>(top, c.control);
        // Out of range is marked in two ways: a non-empty tooltip and a pinkish base colour,
        // FFE0E0.
        EXPECT_EQ(!shown->toolTip().isEmpty(), c.outside) << CtrlName(top, c.control) << " " << c.set;
        EXPECT_EQ(shown->palette().color(QPalette::Base) == QColor(0xFF, 0xE0, 0xE0), c.outside)
            << CtrlName(top, c.control) << " " << c.set;
    }
    SetCtrlVal(top, TOP_PREC, -2.75);
    EXPECT_EQ(GetCtrlInt(top, TOP_PREC), -2); // toward zero
    // A string written to a numeric is parsed, and reading it as a string gives the same text
    // back.
    SetCtrlVal(top, TOP_NUM, std::string("321"));
    EXPECT_EQ(GetCtrlInt(top, TOP_NUM), 321);
    EXPECT_EQ(GetCtrlString(top, TOP_NUM), "321");

    // Typed: 1200 is refused, 900 taken, and the range is the resource's again.
    SetCtrlVal(top, TOP_NUM, 1500);
    auto *num = widget<QDoubleSpinBox>(top, TOP_NUM);
    num->setFocus();
    // Each value is selected over, typed and entered. 1200 exceeds 1000 and is refused, 900 is
    // taken, and only the 900 commits.
    for (const char *typed : {"1200", "900"}) {
        num->selectAll();
        QTest::keyClicks(num, typed);
        QTest::keyClick(num, Qt::Key_Return);
    }
    EXPECT_EQ(GetCtrlInt(top, TOP_NUM), 900);
    EXPECT_EQ(committing(TOP_NUM), std::vector<int>{EVENT_COMMIT});
    // Setting 1500 did not widen the operator's range, which still ends at 1000.
    EXPECT_EQ(num->maximum(), 1000);
    EXPECT_TRUE(num->toolTip().isEmpty());
    // Stepping from an outside value starts at the range's end.
    SetCtrlVal(top, TOP_NUM, 1500);
    // From 1500 the step starts at the maximum, 1000, so one step down gives 999.
    QTest::keyClick(num, Qt::Key_Down);
    EXPECT_EQ(GetCtrlInt(top, TOP_NUM), 999);
}

TEST_F(Toolkit, ValuesForControlsWithoutAValueOfTheirOwnAreKeptNotPassedBackAndForth)
{
    // A resource out of step with the build may set any kind in any form.
    const QString label = widget<QPushButton>(top, TOP_BTN)->text();
    for (int control : {TOP_BTN, TOP_PIC, TOP_TAB, TOP_GRAPH, TOP_STRIP}) {
        // A value written in any form is kept and read back as an int. 3.9 becomes 3 and "12"
        // becomes 12.
        SetCtrlVal(top, control, 7);
        EXPECT_EQ(GetCtrlInt(top, control), 7) << CtrlName(top, control);
        SetCtrlVal(top, control, std::string("12"));
        EXPECT_EQ(GetCtrlInt(top, control), 12) << CtrlName(top, control);
        SetCtrlVal(top, control, 3.9);
        EXPECT_EQ(GetCtrlInt(top, control), 3) << CtrlName(top, control);
    }
    // The button's text is not changed by these values; only SetCtrlLabel changes it.
    EXPECT_EQ(widget<QPushButton>(top, TOP_BTN)->text(), label);
}

TEST_F(Toolkit, RingsSelectByValueAndKeepTheirItems)
{
    // The ring starts at value 2, labelled PULSE. Value 7 is the item at index 3.
    EXPECT_EQ(GetCtrlInt(top, TOP_RING), 2);
    EXPECT_EQ(GetCtrlString(top, TOP_RING), "PULSE");
    SetCtrlVal(top, TOP_RING, 7);
    EXPECT_EQ(RingGetIndex(top, TOP_RING), 3);
    // A code without an item shows as an extra item, which goes once another is chosen.
    SetCtrlVal(top, TOP_RING, 5);
    EXPECT_EQ(GetCtrlInt(top, TOP_RING), 5);
    EXPECT_EQ(GetCtrlString(top, TOP_RING), "code 5");
    // RingItemCount counts the ring's own four items, so the extra "code 5" item is not among
    // them.
    EXPECT_EQ(RingItemCount(top, TOP_RING), 4);
    SetCtrlVal(top, TOP_RING, 9);
    EXPECT_EQ(GetCtrlString(top, TOP_RING), "code 9");
    auto *ring = widget<QComboBox>(top, TOP_RING);
    // The widget holds five entries: the four items and the one extra. Setting code 9 replaced
    // "code 5" rather than adding a second extra.
    EXPECT_EQ(ring->count(), 5) << "one extra item at most";
    ring->setFocus();
    // Key_Up from the extra entry selects value 7. This commits once and removes the extra,
    // leaving four entries.
    QTest::keyClick(ring, Qt::Key_Up);
    EXPECT_EQ(GetCtrlInt(top, TOP_RING), 7);
    EXPECT_EQ(committing(TOP_RING), std::vector<int>{EVENT_COMMIT});
    EXPECT_EQ(ring->count(), 4);
    // A real code set by the program also removes the extra: after 5 then 7, four entries remain.
    SetCtrlVal(top, TOP_RING, 5);
    SetCtrlVal(top, TOP_RING, 7);
    EXPECT_EQ(ring->count(), 4);

    RingInsertItem(top, TOP_RING, 1, "EXT1", 12);
    // Index -1 appends. With EXT1 at index 1 and LAST at the end, the ring holds six items.
    RingInsertItem(top, TOP_RING, -1, "LAST", 13);
    ASSERT_EQ(RingItemCount(top, TOP_RING), 6);
    EXPECT_EQ(RingItemLabel(top, TOP_RING, 1), "EXT1");
    EXPECT_EQ(RingItemValue(top, TOP_RING, 5), 13);
    EXPECT_EQ(GetCtrlInt(top, TOP_RING), 7) << "inserting keeps the selected item";
    RingReplaceItem(top, TOP_RING, 0, "X/Y", 4);
    EXPECT_EQ(RingItemLabel(top, TOP_RING, 0), "X/Y");
    EXPECT_EQ(RingItemValue(top, TOP_RING, 0), 4);
    RingDeleteItems(top, TOP_RING, 4, 1);
    EXPECT_EQ(RingItemCount(top, TOP_RING), 5);
    EXPECT_EQ(RingItemLabel(top, TOP_RING, 4), "LAST");
    // A count of -1 deletes from index 2 to the end, leaving two items.
    RingDeleteItems(top, TOP_RING, 2, -1);
    EXPECT_EQ(RingItemCount(top, TOP_RING), 2);
    RingSetIndex(top, TOP_RING, 1);
    // Index 1 is EXT1, whose value is 12.
    EXPECT_EQ(GetCtrlInt(top, TOP_RING), 12);
}

TEST_F(Toolkit, ProgrammaticChangesCallNoCallback)
{
    SetCtrlVal(top, TOP_NUM, 10);
    SetCtrlVal(top, TOP_WIDE, 11.0);
    SetCtrlVal(top, TOP_TOG, 1);
    SetCtrlVal(top, TOP_RING, 1);
    SetCtrlVal(top, TOP_STR, std::string("xyz"));
    SetCtrlVal(top, TOP_SLIDE, 300);
    SetTableCellVal(top, TOP_TAB, 1, 1, 5);
    SetTableCellVal(top, TOP_TAB, 2, 2, std::string("ab"));
    SetTableCellColor(top, TOP_TAB, 1, 1, 0xFF0000);
    SetActiveTableCell(top, TOP_TAB, 2, 3);
    RingInsertItem(top, TOP_RING, 0, "NEW", 9);
    SetGraphCursor(top, TOP_GRAPH, 1, 5, 5);
    ComboConvert(top, TOP_COMBO);
    ComboInsertItem(top, TOP_COMBO, 0, "host-b");
    SetCtrlVal(top, TOP_COMBO, std::string("host-c"));
    // Queued events are processed before checking, so a callback posted rather than called
    // directly would also be caught.
    QCoreApplication::processEvents();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(GetCtrlInt(top, TOP_TOG), 1);
    EXPECT_EQ(GetCtrlInt(top, TOP_SLIDE), 300);
}

TEST_F(Toolkit, OperatorInputBecomesEvents)
{
    QTest::mouseClick(widget<QPushButton>(top, TOP_BTN), Qt::LeftButton);
    // A button click gives one commit. committing() drops the click itself.
    EXPECT_EQ(committing(TOP_BTN), std::vector<int>{EVENT_COMMIT});

    QTest::mouseClick(widget<QPushButton>(top, TOP_TOG), Qt::LeftButton);
    // A toggle reports the change first, then the commit.
    EXPECT_EQ(committing(TOP_TOG), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
    EXPECT_EQ(GetCtrlInt(top, TOP_TOG), 1);

    auto *num = widget<QDoubleSpinBox>(top, TOP_NUM);
    num->setFocus();
    num->selectAll();
    QTest::keyClicks(num, "42");
    // Keystrokes alone commit nothing; Return commits once with the typed 42.
    EXPECT_TRUE(committing(TOP_NUM).empty()) << "no commit per keystroke";
    QTest::keyClick(num, Qt::Key_Return);
    EXPECT_EQ(committing(TOP_NUM), std::vector<int>{EVENT_COMMIT});
    EXPECT_EQ(GetCtrlInt(top, TOP_NUM), 42);

    auto *str = widget<QLineEdit>(top, TOP_STR);
    QTest::keyClick(str, Qt::Key_Return);
    QTest::keyClick(str, Qt::Key_Return);
    // Return commits even when the text did not change.
    EXPECT_EQ(committing(TOP_STR), (std::vector<int>{EVENT_COMMIT, EVENT_COMMIT})) << "Enter always commits";
    str->selectAll();
    QTest::keyClicks(str, "0123456789AB");
    // TOP_STR keeps at most 10 characters, so the 12 typed are cut after 9.
    EXPECT_EQ(GetCtrlString(top, TOP_STR), "0123456789");

    auto *ring = widget<QComboBox>(top, TOP_RING);
    ring->setFocus();
    // Key_Down from the start value 2 selects 7 and commits once.
    QTest::keyClick(ring, Qt::Key_Down);
    EXPECT_EQ(committing(TOP_RING), std::vector<int>{EVENT_COMMIT});
    EXPECT_EQ(GetCtrlInt(top, TOP_RING), 7);

    // The slider is found anywhere on the panel. The only QSlider that is not hidden belongs to
    // TOP_SLIDE, because the bar's slider is hidden.
    auto *slider = static_cast<QWidget *>(PanelWidget(top))->findChild<QSlider *>();
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(committing(TOP_SLIDE), std::vector<int>{EVENT_COMMIT});
    EXPECT_GT(GetCtrlInt(top, TOP_SLIDE), 100);
}

TEST_F(Toolkit, ColourNumericOpensTheColourDialog)
{
    // The colour dialog is modal, so the click below does not return until it closes. The
    // zero-delay timer runs inside the dialog's event loop, picks 123456 and accepts.
    QTimer::singleShot(0, []() {
        auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    QTest::mouseClick(widget<QPushButton>(top, TOP_COLOR), Qt::LeftButton);
    EXPECT_EQ(GetCtrlInt(top, TOP_COLOR), 0x123456);
    EXPECT_EQ(committing(TOP_COLOR), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
}

TEST_F(Toolkit, RightClicksAskForInfoAndChangeNothing)
{
    auto *num = widget<QDoubleSpinBox>(top, TOP_NUM);
    // A right click on the numeric's text gives only EVENT_RIGHT_CLICK, and the value stays at its
    // resource value of 500.
    QTest::mouseClick(num->findChild<QLineEdit *>(), Qt::RightButton);
    EXPECT_EQ(events(TOP_NUM), std::vector<int>{EVENT_RIGHT_CLICK});
    EXPECT_EQ(GetCtrlInt(top, TOP_NUM), 500);

    seen.clear();
    QTest::mouseDClick(widget<QDoubleSpinBox>(top, TOP_DISP)->findChild<QLineEdit *>(), Qt::LeftButton);
    const std::vector<int> disp = events(TOP_DISP);
    // Only the number of double clicks is checked, because a double click also produces
    // single-click events before it.
    EXPECT_EQ(std::count(disp.begin(), disp.end(), int(EVENT_LEFT_DOUBLE_CLICK)), 1);

    seen.clear();
    auto *surface = static_cast<QWidget *>(PanelWidget(top));
    // A right double click on the empty background at 690/10 reaches the panel callback with
    // control 0 and TOP's handle.
    QTest::mouseDClick(surface, Qt::RightButton, {}, QPoint(690, 10));
    const std::vector<int> panel = events(0);
    EXPECT_EQ(std::count(panel.begin(), panel.end(), int(EVENT_RIGHT_DOUBLE_CLICK)), 1);
    EXPECT_EQ(seen.back().panel, top);

    seen.clear(); // the decoration is background too
    QWidget *decoration = surface->childAt(QPoint(150, 40));
    ASSERT_TRUE(decoration);
    // A double click on the decoration at 150/40 produces the same panel events as one on the bare
    // background.
    QTest::mouseDClick(decoration, Qt::RightButton, {}, decoration->mapFrom(surface, QPoint(150, 40)));
    EXPECT_EQ(events(0), panel);
}

TEST_F(Toolkit, CloseBoxAsksThePanelCallback)
{
    auto *surface = static_cast<QWidget *>(PanelWidget(top));
    // Closing the window sends only EVENT_CLOSE to the panel callback. CBF_Top does nothing, so
    // the panel stays visible.
    surface->close();
    EXPECT_EQ(events(0), std::vector<int>{EVENT_CLOSE});
    EXPECT_TRUE(surface->isVisible());
    EXPECT_TRUE(IsPanelVisible(top));
}

TEST_F(Toolkit, ShortcutKeyActsAnywhereInTheWindowUnlessDimmed)
{
    // The child panel sits inside TOP's window. Its field holds the focus, which shows that F9
    // works from anywhere in the window.
    const int child = LoadPanel(top, CHILD);
    DisplayPanel(child);
    auto *inChild = static_cast<QWidget *>(PanelWidget(child))->findChild<QDoubleSpinBox *>();
    ASSERT_TRUE(inChild);
    QTest::keyClick(inChild, Qt::Key_F9);
    EXPECT_EQ(events(TOP_BTN), std::vector<int>{EVENT_COMMIT});
    // Only F9 is bound to TOP_BTN, so F10 adds no event.
    QTest::keyClick(inChild, Qt::Key_F10);
    EXPECT_EQ(events(TOP_BTN).size(), 1u);

    SetCtrlDimmed(top, TOP_BTN, true);
    EXPECT_TRUE(IsCtrlDimmed(top, TOP_BTN));
    EXPECT_FALSE(widget<QPushButton>(top, TOP_BTN)->isEnabled());
    // A dimmed button is disabled, so neither F9 nor a click reaches it.
    QTest::keyClick(inChild, Qt::Key_F9);
    QTest::mouseClick(widget<QPushButton>(top, TOP_BTN), Qt::LeftButton);
    EXPECT_EQ(events(TOP_BTN).size(), 1u);
    SetCtrlDimmed(top, TOP_BTN, false);
    SetCtrlVisible(top, TOP_BTN, false);
    // A hidden button ignores F9 as well, even when it is not dimmed.
    QTest::keyClick(inChild, Qt::Key_F9);
    EXPECT_EQ(events(TOP_BTN).size(), 1u);
}

// Typed and not entered: a shortcut or a button click commits the field first, as a click elsewhere does.
TEST_F(Toolkit, ShortcutsAndButtonsCommitTheFieldBeingEdited)
{
    auto *num = widget<QDoubleSpinBox>(top, TOP_NUM);
    auto *table = widget<QTableWidget>(top, TOP_TAB);
    // The two ways to trigger TOP_BTN while a field holds uncommitted text: the F9 shortcut and a
    // mouse click.
    const std::function<void(QWidget *)> acts[] = {
        [](QWidget *typedInto) { QTest::keyClick(typedInto, Qt::Key_F9); },
        [this](QWidget *) { QTest::mouseClick(widget<QPushButton>(top, TOP_BTN), Qt::LeftButton); },
    };
    // Which controls were committed, in order.
    const auto commits = [] {
        std::vector<int> controls;
        for (const Seen &e : seen)
            if (e.event == EVENT_COMMIT)
                controls.push_back(e.control);
        return controls;
    };
    // value is 101 for the first act and 102 for the second, so each pass types text different
    // from the value already committed.
    int value = 100;
    for (const auto &act : acts) {
        ++value;
        num->setFocus();
        num->selectAll();
        QTest::keyClicks(num, std::to_string(value).c_str());
        seen.clear();
        act(num);
        EXPECT_EQ(GetCtrlInt(top, TOP_NUM), value);
        // The field's commit comes before the button's, so the button's callback sees the typed
        // value.
        EXPECT_EQ(commits(), (std::vector<int>{TOP_NUM, TOP_BTN})) << "the field first";

        table->setFocus();
        table->setCurrentCell(1, 0);
        // Pressing 5 on a numeric cell opens its editor with 5. Typing 101 then gives 5101, which
        // is 5000 + value.
        QTest::keyClick(table, Qt::Key_5);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QAbstractSpinBox *>(editor));
        QTest::keyClicks(editor, std::to_string(value).c_str());
        seen.clear();
        act(editor);
        EXPECT_EQ(GetTableCellInt(top, TOP_TAB, 1, 2), 5000 + value);
        EXPECT_EQ(commits(), (std::vector<int>{TOP_TAB, TOP_BTN})) << "the cell first";
    }
}

TEST_F(Toolkit, VisibleIsTheControlsOwnFlag)
{
    HidePanel(top);
    // A hidden panel does not change the control's own flag: TOP_NUM still reports visible.
    EXPECT_TRUE(IsCtrlVisible(top, TOP_NUM));
    SetCtrlVisible(top, TOP_NUM, false);
    EXPECT_FALSE(IsCtrlVisible(top, TOP_NUM));
    DisplayPanel(top);
    // Showing the panel again does not reset the flag set while it was hidden.
    EXPECT_FALSE(IsCtrlVisible(top, TOP_NUM));
    SetCtrlVisible(top, TOP_NUM, true);
    EXPECT_TRUE(IsCtrlVisible(top, TOP_NUM));
}

TEST_F(Toolkit, IndicatorShowsButCannotBeOperated)
{
    EXPECT_TRUE(IsCtrlIndicator(top, TOP_DISP));
    auto *disp = widget<QDoubleSpinBox>(top, TOP_DISP);
    // An indicator looks operable: it is enabled, not greyed, but typed input does not reach its
    // value.
    EXPECT_TRUE(disp->isEnabled()) << "not greyed";
    QTest::keyClicks(disp->findChild<QLineEdit *>(), "77\r");
    EXPECT_EQ(GetCtrlInt(top, TOP_DISP), 0);
    // A toggle made an indicator ignores clicks: its value stays 0 and no commit is sent.
    SetCtrlIndicator(top, TOP_TOG, true);
    QTest::mouseClick(widget<QPushButton>(top, TOP_TOG), Qt::LeftButton);
    EXPECT_EQ(GetCtrlInt(top, TOP_TOG), 0);
    EXPECT_TRUE(committing(TOP_TOG).empty());
}

// A display set by the live loop paints its number without laying out the line edit's text; what
// the operator sees must be the same pixels the line edit paints once it is read.
TEST_F(Toolkit, DisplaysPaintTheirNumberAsTheLineEditWould)
{
    DisplayPanel(top);
    // TOP_DISP's range ends at 65535, and the bar's number field, inside TOP_BAR, ends at 4095.
    for (const auto &[control, max] : {std::pair{TOP_DISP, 65535.0}, std::pair{TOP_BAR, 4095.0}}) {
        auto *box = control == TOP_BAR ? widget<QWidget>(top, TOP_BAR)->findChild<QDoubleSpinBox *>()
                                       : widget<QDoubleSpinBox>(top, control);
        auto *edit = box->findChild<QLineEdit *>();
        bool wasOutside = false;
        for (double v : {7.0, 1234.0, 65535.0, 0.0, -42.0, 70000.0, 5.0}) {
            SCOPED_TRACE(CtrlName(top, control) + " " + std::to_string(v));
            SetCtrlVal(top, control, v);
            // Into or out of the range, the tooltip quotes the text at once.
            const bool outside = v < 0 || v > max;
            // The text is laid out only when the value crosses the range's edge, because the
            // tooltip quotes it. For TOP_DISP that happens at -42 and at 5. For the bar, 65535
            // also crosses, and so does the return to 0.
            ASSERT_EQ(edit->text().toDouble() == v, outside != wasOutside) << "the text is laid out only when needed";
            wasOutside = outside;
            // The picture is grabbed before the value is read. Reading lays out the text, so the
            // second grab shows the line edit's own painting.
            const QImage painted = box->grab().toImage();
            EXPECT_EQ(GetCtrlDouble(top, control), v);
            ASSERT_EQ(edit->text().toDouble(), v);
            EXPECT_EQ(painted, box->grab().toImage());
        }
    }
}

TEST_F(Toolkit, IndicatorSlideIsABarInItsColour)
{
    QWidget *box = widget<QWidget>(top, TOP_BAR);
    ASSERT_TRUE(box);
    // An indicator slide is drawn as a FillBar over the container, and its slider is hidden.
    auto *bar = uitk::FillBar::In(box);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(box->findChild<QSlider *>()->isHidden()) << "no handle";
    EXPECT_TRUE(widget<QWidget>(top, TOP_SLIDE)->findChild<QSlider *>()->isVisible()) << "operable slides stay sliders";
    EXPECT_EQ(GetCtrlColor(top, TOP_BAR, COLOR_BUTTON), 0xFF0000);

    SetCtrlVal(top, TOP_BAR, 1024);
    EXPECT_EQ(GetCtrlInt(top, TOP_BAR), 1024);
    const int y = bar->height() / 2;
    for (int rgb : {0xFF0000, 0x0000FF}) {
        SetCtrlColor(top, TOP_BAR, COLOR_BUTTON, rgb);
        const QImage shot = bar->grab().toImage();
        // 1024 of 4095 is a quarter, so the pixel at a tenth of the width is filled in the current
        // colour and the one at six tenths is white.
        EXPECT_EQ(shot.pixelColor(bar->width() / 10, y), QColor(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF))
            << "a quarter of the range is filled";
        EXPECT_EQ(shot.pixelColor(bar->width() * 6 / 10, y), QColor(Qt::white));
    }
    SetCtrlVal(top, TOP_BAR, 9999);
    EXPECT_EQ(GetCtrlInt(top, TOP_BAR), 9999) << "the value as it is";
    // The control keeps 9999, while the bar's own value is clamped to its maximum of 4095.
    EXPECT_EQ(bar->value(), 4095) << "the bar full";

    // Steps far smaller than a pixel of fill, as a live value creeps: they add up all the same.
    SetCtrlVal(top, TOP_BAR, 0);
    // 1024 steps of 1 each move the fill by less than a pixel. The fill still reaches a quarter,
    // so at a fifth of the width it is blue, the last colour set.
    for (int v = 1; v <= 1024; ++v)
        SetCtrlVal(top, TOP_BAR, v);
    const QImage crept = bar->grab().toImage();
    EXPECT_EQ(crept.pixelColor(bar->width() * 2 / 10, y), QColor(Qt::blue)) << "a quarter filled";
    EXPECT_EQ(crept.pixelColor(bar->width() * 3 / 10, y), QColor(Qt::white));

    SetCtrlVal(top, TOP_BAR, 100);
    // Dragging across the bar and pressing PageUp on it change nothing: the value stays 100 and no
    // commit is sent.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(3, y));
    QTest::mouseMove(bar, QPoint(bar->width() - 3, y));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() - 3, y));
    QTest::keyClick(bar, Qt::Key_PageUp);
    EXPECT_EQ(GetCtrlInt(top, TOP_BAR), 100);
    EXPECT_TRUE(committing(TOP_BAR).empty());

    // Switching the indicator off hides the bar and shows the slider again, with its handle at the
    // current value.
    SetCtrlIndicator(top, TOP_BAR, false);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(box->findChild<QSlider *>()->isVisible());
    EXPECT_EQ(box->findChild<QSlider *>()->value(), 100) << "the handle where the value is";
}

TEST_F(Toolkit, HiddenDisplaysShowTheirLatestValueWhenShownOrRead)
{
    // The control hidden, then the whole panel: either way the value set meanwhile is what shows.
    for (bool wholePanel : {false, true}) {
        // base keeps the two passes apart: 1000..1005, then 2000..2005, all within both ranges.
        const int base = wholePanel ? 2000 : 1000;
        auto show = [&](bool shown) {
            if (wholePanel) {
                shown ? DisplayPanel(top) : HidePanel(top);
            } else {
                SetCtrlVisible(top, TOP_DISP, shown);
                SetCtrlVisible(top, TOP_BAR, shown);
            }
        };
        show(false);
        for (int v = base; v <= base + 5; ++v) {
            SetCtrlVal(top, TOP_DISP, v);
            SetCtrlVal(top, TOP_BAR, v);
        }
        show(true);
        // After six values set while hidden, both controls show the sixth, base + 5.
        EXPECT_EQ(widget<QDoubleSpinBox>(top, TOP_DISP)->text().trimmed(), QString::number(base + 5));
        EXPECT_EQ(uitk::FillBar::In(widget<QWidget>(top, TOP_BAR))->value(), base + 5);
    }
    // Read while still hidden.
    SetCtrlVisible(top, TOP_DISP, false);
    SetCtrlVal(top, TOP_DISP, 77);
    // Reading a hidden display gives the latest value, both as an int and as a string.
    EXPECT_EQ(GetCtrlInt(top, TOP_DISP), 77);
    EXPECT_EQ(GetCtrlString(top, TOP_DISP), "77");
    SetCtrlVal(top, TOP_DISP, 70000); // outside its range: marked as such at once
    SetCtrlVisible(top, TOP_DISP, true);
    // The tooltip is already set when the control is shown, although the value was set while it
    // was hidden.
    EXPECT_EQ(widget<QDoubleSpinBox>(top, TOP_DISP)->toolTip(), "70000 is outside the range 0..65535");
}

TEST_F(Toolkit, TableCellsLabelsAndColours)
{
    EXPECT_EQ(TableRowCount(top, TOP_TAB), 4);
    EXPECT_EQ(TableColumnCount(top, TOP_TAB), 3);
    // Columns and rows are 1-based in these calls. Column 1 is an int column whose cells start at
    // 7.
    EXPECT_EQ(GetTableCellInt(top, TOP_TAB, 1, 4), 7) << "initial value of int cells";
    EXPECT_EQ(GetTableCellString(top, TOP_TAB, 2, 4), "");
    SetTableCellVal(top, TOP_TAB, 3, 2, 65535);
    EXPECT_EQ(GetTableCellInt(top, TOP_TAB, 3, 2), 65535);
    SetTableCellVal(top, TOP_TAB, 2, 1, std::string("abcdefgh"));
    // Column 2 is a text column with maxLength 5, so "abcdefgh" is cut to "abcde".
    EXPECT_EQ(GetTableCellString(top, TOP_TAB, 2, 1), "abcde") << "text cells keep their maxLength";

    SetTableCellColor(top, TOP_TAB, 1, 3, 0x00FF00);
    EXPECT_EQ(GetTableCellColor(top, TOP_TAB, 1, 3), 0x00FF00);
    // Cells without a colour of their own read back as white.
    EXPECT_EQ(GetTableCellColor(top, TOP_TAB, 2, 3), 0xFFFFFF);
    SetTableRowLabelColor(top, TOP_TAB, 2, 0x008000);
    EXPECT_EQ(GetTableRowLabelColor(top, TOP_TAB, 2), 0x008000);
    auto *t = widget<QTableWidget>(top, TOP_TAB);
    // The vertical header is 0-based, so table row 2 is header index 1. Its label text is the
    // 1-based "2".
    EXPECT_EQ(t->model()->headerData(1, Qt::Vertical, Qt::BackgroundRole).value<QBrush>().color(), QColor(0, 0x80, 0));
    EXPECT_EQ(t->model()->headerData(1, Qt::Vertical).toString(), "2");

    SetTableColumnLabel(top, TOP_TAB, 1, "s");
    EXPECT_EQ(GetTableColumnLabel(top, TOP_TAB, 1), "s");
    // Column 3 is read-only in the resource. In the widget it is column index 2, whose cells lack
    // ItemIsEditable.
    EXPECT_TRUE(IsTableColumnReadOnly(top, TOP_TAB, 3));
    EXPECT_FALSE(t->item(0, 2)->flags() & Qt::ItemIsEditable);
    SetTableColumnReadOnly(top, TOP_TAB, 3, false);
    SetTableColumnReadOnly(top, TOP_TAB, 1, true);
    EXPECT_TRUE(t->item(0, 2)->flags() & Qt::ItemIsEditable);
    // item(3, 0) is table row 4, column 1, which has just been made read-only.
    EXPECT_FALSE(t->item(3, 0)->flags() & Qt::ItemIsEditable);

    SetActiveTableCell(top, TOP_TAB, 2, 4);
    int col = 0, row = 0;
    GetActiveTableCell(top, TOP_TAB, &col, &row);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 4);
    // Colours, labels, read-only flags and the active cell, all set by the program, called no
    // callback.
    EXPECT_TRUE(seen.empty());
}

TEST_F(Toolkit, TableEditsReportRowAndColumn)
{
    auto *t = widget<QTableWidget>(top, TOP_TAB);
    const QRect cell = t->visualRect(t->model()->index(2, 0));
    // A click on item(2, 0) reports EVENT_ACTIVE_CELL_CHANGE with d1 as the 1-based row, 3, and d2
    // as the 1-based column, 1.
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(events(TOP_TAB).front(), EVENT_LEFT_CLICK);
    const auto active = std::find_if(seen.begin(), seen.end(), [](const Seen &s) { return s.event == EVENT_ACTIVE_CELL_CHANGE; });
    ASSERT_NE(active, seen.end());
    EXPECT_EQ(active->d1, 3);
    EXPECT_EQ(active->d2, 1);

    seen.clear();
    t->editItem(t->item(2, 0));
    auto *editor = qobject_cast<QDoubleSpinBox *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // Int cells are edited in a spin box whose maximum is 65535.
    EXPECT_EQ(editor->maximum(), 65535);
    editor->selectAll();
    QTest::keyClicks(editor, "1234");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view takes the edited value on its next turn
    EXPECT_EQ(GetTableCellInt(top, TOP_TAB, 1, 3), 1234);
    // A table edit reports the change first, then the commit.
    ASSERT_EQ(committing(TOP_TAB), (std::vector<int>{EVENT_VAL_CHANGED, EVENT_COMMIT}));
    // The first event after clear() is the value change, and it carries the edited cell as row 3,
    // column 1.
    EXPECT_EQ(seen.front().d1, 3);
    EXPECT_EQ(seen.front().d2, 1);

    t->editItem(t->item(0, 1));
    auto *text = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(text);
    QTest::keyClicks(text, "toolong");
    QTest::keyClick(text, Qt::Key_Return);
    QCoreApplication::processEvents();
    // The text cell's editor also keeps maxLength 5, so "toolong" becomes "toolo".
    EXPECT_EQ(GetTableCellString(top, TOP_TAB, 2, 1), "toolo");
}

TEST_F(Toolkit, PasswordFieldMasksAndLimits)
{
    PasswordConvert(top, TOP_PW);
    PasswordSetMaxLength(top, TOP_PW, 20);
    PasswordSetMask(top, TOP_PW, '*');
    auto *edit = widget<QLineEdit>(top, TOP_PW);
    edit->setFocus();
    // 23 characters are typed with a maximum of 20, so the value ends after the 7.
    QTest::keyClicks(edit, "gravel Stone 1234567890");
    EXPECT_EQ(PasswordGetValue(top, TOP_PW), "gravel Stone 1234567") << "the 21st character is refused";
    EXPECT_EQ(edit->text(), QString(20, '*'));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Backspace removes the trailing 7 and Delete at Home removes the leading g, leaving 18
    // characters.
    EXPECT_EQ(PasswordGetValue(top, TOP_PW), "ravel Stone 123456");
    EXPECT_EQ(edit->text(), QString(18, '*'));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(committing(TOP_PW), std::vector<int>{EVENT_COMMIT});

    // Setting an empty string through SetCtrlVal clears both the value and the mask.
    SetCtrlVal(top, TOP_PW, std::string(""));
    EXPECT_EQ(PasswordGetValue(top, TOP_PW), "");
    EXPECT_EQ(edit->text(), "");
    PasswordSetValue(top, TOP_PW, "Gravel");
    // A new mask character repaints the existing value: six #.
    PasswordSetMask(top, TOP_PW, '#');
    EXPECT_EQ(edit->text(), "######");
    EXPECT_EQ(PasswordGetValue(top, TOP_PW), "Gravel");
}

TEST_F(Toolkit, ComboBoxOnATextControl)
{
    ComboConvert(top, TOP_COMBO);
    // ComboConvert keeps the text the control had from the resource.
    EXPECT_EQ(GetCtrlString(top, TOP_COMBO), "host-a");
    ComboInsertItem(top, TOP_COMBO, -1, "10.0.0.1");
    ComboInsertItem(top, TOP_COMBO, 0, "server-b");
    ComboInsertItem(top, TOP_COMBO, -1, "10.0.0.3");
    // Index -1 appends and 0 inserts at the front. After the three inserts the list holds the
    // second insert, then the first, then the third, and the text field is unchanged.
    EXPECT_EQ(GetCtrlString(top, TOP_COMBO), "host-a") << "the list does not overwrite the typed text";
    EXPECT_EQ(ComboItemCount(top, TOP_COMBO), 3);
    EXPECT_EQ(ComboItemText(top, TOP_COMBO, 0), "server-b");
    EXPECT_EQ(ComboFindItem(top, TOP_COMBO, "10.0.0.3"), 2);
    // ComboFindItem needs the whole text and matches case-sensitively, so a prefix or an
    // upper-case copy gives -1.
    EXPECT_EQ(ComboFindItem(top, TOP_COMBO, "10.0.0"), -1);
    EXPECT_EQ(ComboFindItem(top, TOP_COMBO, "SERVER-B"), -1);
    ComboDeleteItems(top, TOP_COMBO, 1, 1);
    EXPECT_EQ(ComboItemText(top, TOP_COMBO, 1), "10.0.0.3");
    // Start 0 and count -1 delete every item.
    ComboDeleteItems(top, TOP_COMBO, 0, -1);
    EXPECT_EQ(ComboItemCount(top, TOP_COMBO), 0);

    auto *combo = widget<QComboBox>(top, TOP_COMBO);
    ASSERT_TRUE(combo);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), "sensor.local");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(committing(TOP_COMBO), std::vector<int>{EVENT_COMMIT});
    EXPECT_EQ(GetCtrlString(top, TOP_COMBO), "sensor.local");
    // Return commits the typed text without adding it to the list.
    EXPECT_EQ(ComboItemCount(top, TOP_COMBO), 0) << "Enter adds nothing by itself";

    ComboSetVisible(top, TOP_COMBO, false);
    EXPECT_FALSE(IsCtrlVisible(top, TOP_COMBO));
    EXPECT_TRUE(combo->isHidden());
    ComboSetColor(top, TOP_COMBO, 0xE0E0E0);
    EXPECT_EQ(GetCtrlColor(top, TOP_COMBO, COLOR_TEXT_BG), 0xE0E0E0);
}

TEST_F(Toolkit, GraphPlotsCountAndClear)
{
    auto *plot = widget<QCustomPlot>(top, TOP_GRAPH);
    ASSERT_TRUE(plot);
    // The plot already holds items before anything is drawn. DeleteGraphPlots must leave exactly
    // this many, the cursors.
    const int cursorItems = plot->itemCount();
    EXPECT_GT(PlotOval(top, TOP_GRAPH, 10, 10, 30, 20, 0xFF0000, COLOR_TRANSPARENT), 0);
    PlotRectangle(top, TOP_GRAPH, 40, 0, 50, 100, 0x408080, 0x408080);
    EXPECT_EQ(GraphPlotCount(top, TOP_GRAPH), 2);
    ASSERT_EQ(plot->itemCount(), cursorItems + 2);
    auto *oval = qobject_cast<QCPItemEllipse *>(plot->item(cursorItems));
    ASSERT_TRUE(oval);
    EXPECT_EQ(oval->brush().style(), Qt::NoBrush);
    // PlotOval(10, 10, 30, 20) spans x 10..30 and y 10..20. With y pointing up, topLeft is (10,
    // 20) and bottomRight is (30, 10).
    EXPECT_EQ(oval->topLeft->coords(), QPointF(10, 20));
    EXPECT_EQ(oval->bottomRight->coords(), QPointF(30, 10));
    auto *rect = qobject_cast<QCPItemRect *>(plot->item(cursorItems + 1));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->brush().color(), QColor(0x40, 0x80, 0x80));

    // A recording draws one segment per record: the segments join into one curve per colour.
    for (int i = 0; i < 1000; ++i)
        PlotLine(top, TOP_GRAPH, i, i % 7, i + 1, (i + 1) % 7, 0xFF0000);
    // The 1000 red segments join end to end into one curve, and the green one starts a second. The
    // count is 2 + 1000 + 1 = 1003 plots in two plottables.
    PlotLine(top, TOP_GRAPH, 0, 0, 0, 0, 0x00FF00);
    EXPECT_EQ(GraphPlotCount(top, TOP_GRAPH), 1003);
    EXPECT_EQ(plot->plottableCount(), 2);
    // The red segment at 5000 does not start where the last red one ended, so it opens a third
    // curve.
    PlotLine(top, TOP_GRAPH, 5000, 1, 5001, 2, 0xFF0000); // a gap starts a new curve
    EXPECT_EQ(plot->plottableCount(), 3);
    const double xs[] = {1, 2, 3}, ys[] = {3, 2, 1};
    PlotXY(top, TOP_GRAPH, xs, ys, 3, 0xA0A0A0, PLOT_LINE);
    // The gap segment and the PlotXY curve count one plot each: 1003 + 2 = 1005.
    EXPECT_EQ(GraphPlotCount(top, TOP_GRAPH), 1005);

    SetGraphCursor(top, TOP_GRAPH, 1, 12.5, 40);
    // Deleting the plots removes every plottable and drawn item but keeps the cursor items and the
    // cursor's position.
    DeleteGraphPlots(top, TOP_GRAPH, true);
    EXPECT_EQ(GraphPlotCount(top, TOP_GRAPH), 0);
    EXPECT_EQ(plot->plottableCount(), 0);
    EXPECT_EQ(plot->itemCount(), cursorItems) << "cursors stay";
    double x = 0, y = 0;
    GetGraphCursor(top, TOP_GRAPH, 1, &x, &y);
    EXPECT_EQ(x, 12.5);
    EXPECT_EQ(y, 40);

    SetAxisRange(top, TOP_GRAPH, AXIS_X, -25, 10025);
    double lo = 0, hi = 0;
    GetAxisRange(top, TOP_GRAPH, AXIS_X, &lo, &hi);
    EXPECT_EQ(lo, -25);
    EXPECT_EQ(hi, 10025);
}

TEST_F(Toolkit, DraggedCursorSnapsOntoAPlottedPoint)
{
    auto *plot = widget<QCustomPlot>(top, TOP_GRAPH);
    PlotPoint(top, TOP_GRAPH, 20.25, 30.5, 0x000000);
    PlotPoint(top, TOP_GRAPH, 70.125, 60.75, 0x000000);
    PlotPoint(top, TOP_GRAPH, 71, 20, 0xFF0000);
    EXPECT_EQ(GraphPlotCount(top, TOP_GRAPH), 3);
    plot->replot();
    auto px = [&](double x, double y) {
        return QPoint(int(plot->xAxis->coordToPixel(x)), int(plot->yAxis->coordToPixel(y)));
    };
    // The drag is pressed at 50/50 and released at 66/58. The release point lies about 5 units
    // from 70.125/60.75 and much farther from the other two points.
    QTest::mousePress(plot, Qt::LeftButton, {}, px(50, 50));
    QTest::mouseMove(plot, px(60, 55));
    QTest::mouseRelease(plot, Qt::LeftButton, {}, px(66, 58));
    double x = 0, y = 0;
    GetGraphCursor(top, TOP_GRAPH, 1, &x, &y);
    EXPECT_EQ(x, 70.125);
    EXPECT_EQ(y, 60.75);
    // The drag ends with one commit and no value-change event.
    EXPECT_EQ(committing(TOP_GRAPH), std::vector<int>{EVENT_COMMIT});
}

// Dots are painted once and kept between repaints: new ones must join, and the kept picture must
// be redone when the axes move and dropped with the plots.
TEST_F(Toolkit, PlottedDotsStayInPlaceAcrossRepaints)
{
    auto *plot = widget<QCustomPlot>(top, TOP_GRAPH);
    SetGraphCursor(top, TOP_GRAPH, 1, 0, 0); // crosshair out of the way
    // shownAt replots, grabs the plot and returns the 24-bit colour at the pixel of the given plot
    // coordinates.
    auto shownAt = [&](double x, double y) {
        plot->replot();
        const QImage shot = plot->grab().toImage();
        return QColor(shot.pixel(int(plot->xAxis->coordToPixel(x)), int(plot->yAxis->coordToPixel(y)))).rgb() &
               0xFFFFFF;
    };
    PlotPoint(top, TOP_GRAPH, 20, 30, 0xFF0000);
    EXPECT_EQ(shownAt(20, 30), 0xFF0000u);
    EXPECT_EQ(shownAt(60, 70), 0xFFFFFFu);
    PlotPoint(top, TOP_GRAPH, 60, 70, 0x0000FF);
    EXPECT_EQ(shownAt(60, 70), 0x0000FFu);
    EXPECT_EQ(shownAt(20, 30), 0xFF0000u);

    SetAxisRange(top, TOP_GRAPH, AXIS_X, 10, 210);
    EXPECT_EQ(shownAt(20, 30), 0xFF0000u);
    EXPECT_EQ(shownAt(60, 70), 0x0000FFu);
    // After the x axis moves to 10..210, the red dot is drawn at its new pixel. The pixel where it
    // used to be, now coordinate 50/30, is white.
    EXPECT_EQ(shownAt(50, 30), 0xFFFFFFu) << "where the red dot was before the axis moved";

    DeleteGraphPlots(top, TOP_GRAPH, true);
    // Deleting the plots drops the kept picture as well, so neither dot remains.
    EXPECT_EQ(shownAt(20, 30), 0xFFFFFFu);
    EXPECT_EQ(shownAt(60, 70), 0xFFFFFFu);
    PlotPoint(top, TOP_GRAPH, 60, 70, 0x00FF00);
    EXPECT_EQ(shownAt(60, 70), 0x00FF00u);
    EXPECT_EQ(GraphPlotCount(top, TOP_GRAPH), 1);
}

// Live frames move a cursor 100 times a second: the screen may repaint less often, but the value
// is current at once and the picture catches up with the last change without another one.
TEST_F(Toolkit, GraphRepaintsCoalesceAndCatchUp)
{
    auto *plot = widget<QCustomPlot>(top, TOP_GRAPH);
    ASSERT_TRUE(plot);
    // The filter counts paint events on the plot and returns false, so every paint still happens.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    plot->installEventFilter(&counter);
    // The crosshair's vertical line is red and dashed: many reddish rows in its column.
    auto showsCursorAt = [&](double x) {
        const QImage shot = plot->grab().toImage();
        const int px = int(std::lround(plot->xAxis->coordToPixel(x)));
        const QRect area = plot->axisRect()->rect();
        int rows = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (const QRgb c = shot.pixel(px + dx, y); qRed(c) - qGreen(c) > 60) {
                    ++rows;
                    break;
                }
        return rows > 20;
    };
    // waitShown processes events for up to 2 seconds until the cursor is drawn at x, and returns
    // false if it never is.
    auto waitShown = [&](double x) {
        for (const double end = Timer() + 2; Timer() < end;) {
            if (showsCursorAt(x))
                return true;
            WaitForEvents(std::min(0.01, end - Timer()));
        }
        return false;
    };

    const double t0 = Timer();
    for (int frame = 1; frame <= 60; ++frame) {
        SetGraphCursor(top, TOP_GRAPH, 1, frame, 50);
        double x = 0;
        GetGraphCursor(top, TOP_GRAPH, 1, &x, nullptr);
        // The cursor value is current right after the call, before any repaint.
        ASSERT_EQ(x, frame);
        QCoreApplication::processEvents();
    }
    const double took = Timer() - t0;
    // At most one paint per 25 ms, plus 2 for the edges. For example, if the 60 frames take 0.5 s,
    // at most 22 paints are allowed.
    EXPECT_LE(counter.paints, int(took / 0.025) + 2) << "in " << took << " s";
    EXPECT_TRUE(waitShown(60)) << "the last change is drawn without a further one";
    // After catching up, the plot shows the last frame and not the one before it.
    EXPECT_FALSE(showsCursorAt(59));

    // A picture that must be current now, without waiting.
    SetGraphCursor(top, TOP_GRAPH, 1, 61, 50);
    SetGraphCursor(top, TOP_GRAPH, 1, 62, 50);
    // FlushGraphRepaints draws pending changes at once, so 62 shows without waiting.
    uitk::FlushGraphRepaints();
    EXPECT_TRUE(showsCursorAt(62));

    // A cursor moved after the axes changed must not leave the rest of the plot as it was.
    PlotPoint(top, TOP_GRAPH, 80, 30, 0x0000FF);
    uitk::FlushGraphRepaints();
    SetAxisRange(top, TOP_GRAPH, AXIS_X, 50, 150);
    SetGraphCursor(top, TOP_GRAPH, 1, 63, 50);
    uitk::FlushGraphRepaints();
    EXPECT_TRUE(showsCursorAt(63));
    const QImage shot = plot->grab().toImage();
    // After the axis change and a cursor move, the blue point is drawn at its pixel for the new
    // range.
    EXPECT_EQ(shot.pixel(int(plot->xAxis->coordToPixel(80)), int(plot->yAxis->coordToPixel(30))) & 0xFFFFFF,
              0x0000FFu);
    // DeleteGraphPlots repaints immediately, without needing a flush.
    DeleteGraphPlots(top, TOP_GRAPH, true); // at once, without a flush
    EXPECT_EQ(plot->grab().toImage().pixel(int(plot->xAxis->coordToPixel(80)), int(plot->yAxis->coordToPixel(30))) &
                  0xFFFFFF,
              0xFFFFFFu);

    // Changed while hidden, a plot shows its latest state when shown again.
    SetCtrlVisible(top, TOP_GRAPH, false);
    for (int frame = 63; frame <= 70; ++frame) {
        SetGraphCursor(top, TOP_GRAPH, 1, frame, 50);
        QCoreApplication::processEvents();
    }
    SetCtrlVisible(top, TOP_GRAPH, true);
    EXPECT_TRUE(waitShown(70));
}

// At start-up most plots are shown and hidden again before the loop runs: they must cost nothing.
// A plot resized on the screen must never paint its old picture at the new size.
TEST_F(Toolkit, PlotsDrawOnlyOnTheScreenAndNeverAtAnOldSize)
{
    const int fresh = LoadPanel(0, TOP);
    ASSERT_GT(fresh, 0);
    // Reading a control creates the panel's widgets without showing the panel.
    GetCtrlInt(fresh, TOP_NUM); // made, not shown
    auto *graph = widget<QCustomPlot>(fresh, TOP_GRAPH);
    auto *strip = widget<QCustomPlot>(fresh, TOP_STRIP);
    ASSERT_TRUE(graph && strip);
    int graphDraws = 0, stripDraws = 0;
    QObject::connect(graph, &QCustomPlot::afterReplot, [&] { ++graphDraws; });
    QObject::connect(strip, &QCustomPlot::afterReplot, [&] { ++stripDraws; });

    DisplayPanel(fresh);
    // The graph is hidden right after the panel is shown and is never drawn. The strip chart stays
    // visible and is drawn once.
    SetCtrlVisible(fresh, TOP_GRAPH, false);
    for (const double end = Timer() + 0.2; Timer() < end;)
        WaitForEvents(0.02);
    EXPECT_EQ(graphDraws, 0);
    EXPECT_EQ(stripDraws, 1);

    const QRect before = strip->axisRect()->rect();
    strip->resize(strip->width() + 80, strip->height());
    // Grabbing right after the resize must already show the new size: the plot area's right edge
    // moves 80 pixels and the new part is white.
    const QImage shot = strip->grab().toImage();
    const QRect after = strip->axisRect()->rect();
    EXPECT_EQ(after.right(), before.right() + 80);
    EXPECT_EQ(shot.pixel(after.right() - 4, after.center().y()) & 0xFFFFFF, 0xFFFFFFu)
        << "the new part of the plot area is drawn at once";

    SetCtrlVisible(fresh, TOP_GRAPH, true);
    for (const double end = Timer() + 2; graphDraws == 0 && Timer() < end;)
        WaitForEvents(0.02);
    // Shown again, the graph is drawn exactly once.
    EXPECT_EQ(graphDraws, 1) << "drawn once it is shown";
    DiscardPanel(fresh);
}

// A label's text is laid out only when it is on the screen; off it, it is placed when it comes on,
// where it would have been placed at once.
TEST_F(Toolkit, LabelsChangedOffTheScreenArePlacedWhenTheyComeOn)
{
    auto label = [](int panel, int control) { return uitk::FindCtrl(panel, control)->label; };
    const std::string text = "A MUCH LONGER LABEL";
    SetCtrlLabel(top, TOP_WIDE, text);
    SetCtrlLabel(top, TOP_NUM, text);
    // left and above are where the long text is placed at once: TOP_WIDE's label sits to the left
    // of its control and TOP_NUM's above.
    const QRect left = label(top, TOP_WIDE)->geometry(), above = label(top, TOP_NUM)->geometry();
    SetCtrlLabel(top, TOP_WIDE, "W");
    SetCtrlLabel(top, TOP_NUM, "P");
    // The short labels move, so matching geometry later means the labels were placed again.
    ASSERT_NE(label(top, TOP_WIDE)->geometry(), left);

    HidePanel(top);
    SetCtrlLabel(top, TOP_WIDE, text);
    SetCtrlLabel(top, TOP_NUM, text);
    DisplayPanel(top);
    EXPECT_EQ(label(top, TOP_WIDE)->geometry(), left);
    EXPECT_EQ(label(top, TOP_NUM)->geometry(), above);

    SetCtrlLabel(top, TOP_WIDE, "W");
    // A label of a hidden control is hidden with it and placed when the control is shown.
    SetCtrlVisible(top, TOP_WIDE, false);
    SetCtrlLabel(top, TOP_WIDE, text);
    EXPECT_FALSE(label(top, TOP_WIDE)->isVisible());
    SetCtrlVisible(top, TOP_WIDE, true);
    EXPECT_TRUE(label(top, TOP_WIDE)->isVisible());
    EXPECT_EQ(label(top, TOP_WIDE)->geometry(), left);

    // A panel made hidden places its labels when first shown.
    const int child = LoadPanel(top, CHILD);
    SetPanelPos(child, 300, 10);
    SetCtrlLabel(child, CHILD_EDIT, text);
    DisplayPanel(child);
    QLabel *l = label(child, CHILD_EDIT);
    int t = 0, x = 0;
    GetCtrlPos(child, CHILD_EDIT, &t, &x);
    EXPECT_TRUE(l->isVisible());
    // The child's label sits above the control, with its left edge at the control's left and its
    // bottom one pixel above the control's top.
    EXPECT_EQ(l->geometry(), QRect(QPoint(x, t - 1 - l->sizeHint().height()), l->sizeHint()));
}

TEST_F(Toolkit, StripChartShowsTheNewestSamples)
{
    // history holds 100 samples of 3 traces interleaved: sample k of trace t is at 3k + t with the
    // value 1000t + k + frame.
    std::vector<double> history(300);
    for (int frame = 0; frame < 3; ++frame) {
        for (int k = 0; k < 100; ++k)
            for (int t = 0; t < 3; ++t)
                history[3 * k + t] = 1000 * t + k + frame;
        SetStripPointsPerScreen(top, TOP_STRIP, 101);
        PlotStripChart(top, TOP_STRIP, history.data(), 300);
    }
    for (int t = 0; t < 3; ++t) {
        const std::vector<double> shown = StripChartTrace(top, TOP_STRIP, t);
        ASSERT_EQ(shown.size(), 100u);
        // Only the last call's samples are shown, 2..101 for trace 0, so setting the points per
        // screen starts the traces over.
        EXPECT_EQ(shown.front(), 1000 * t + 2);
        EXPECT_EQ(shown.back(), 1000 * t + 101);
    }
    // Appending beyond the screen drops the oldest samples.
    SetStripPointsPerScreen(top, TOP_STRIP, 150);
    // The two calls append 200 samples. Keeping the newest 150 drops the first 50, so trace 0 runs
    // from 52 to 101.
    PlotStripChart(top, TOP_STRIP, history.data(), 300);
    PlotStripChart(top, TOP_STRIP, history.data(), 300);
    const std::vector<double> shown = StripChartTrace(top, TOP_STRIP, 0);
    ASSERT_EQ(shown.size(), 150u);
    EXPECT_EQ(shown.front(), 52);
    EXPECT_EQ(shown.back(), 101);
    ClearStripChart(top, TOP_STRIP);
    // ClearStripChart empties every trace, including trace 2.
    EXPECT_TRUE(StripChartTrace(top, TOP_STRIP, 2).empty());
}

TEST_F(Toolkit, ChildPanelsAndPopups)
{
    const int child = LoadPanel(top, CHILD);
    ASSERT_GT(child, 0);
    auto *cw = static_cast<QWidget *>(PanelWidget(child));
    // A child panel's widget is placed inside its parent's widget.
    EXPECT_EQ(cw->parentWidget(), PanelWidget(top));
    EXPECT_FALSE(IsPanelVisible(child)) << "hidden until displayed";
    SetPanelPos(child, 119, 8);
    int t = 0, l = 0;
    GetPanelPos(child, &t, &l);
    EXPECT_EQ(t, 119);
    EXPECT_EQ(l, 8);
    // SetPanelPos takes top, then left, so 119/8 places the widget at QPoint(8, 119).
    EXPECT_EQ(cw->pos(), QPoint(8, 119));
    DisplayPanel(child);
    EXPECT_TRUE(IsPanelVisible(child));
    HidePanel(child);
    EXPECT_FALSE(IsPanelVisible(child));

    const int pop = LoadPanel(0, POP);
    InstallPopup(pop);
    EXPECT_TRUE(IsPopupInstalled(pop));
    // An installed popup is application-modal and visible. Removing it hides it without discarding
    // it.
    EXPECT_EQ(static_cast<QWidget *>(PanelWidget(pop))->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(IsPanelVisible(pop));
    RemovePopup(pop);
    EXPECT_FALSE(IsPopupInstalled(pop));
    EXPECT_FALSE(IsPanelVisible(pop));
    DiscardPanel(pop);

    seen.clear();
    // Discarding TOP also discards the child. TOP_TAB's callback receives EVENT_DISCARD during
    // this.
    DiscardPanel(top);
    EXPECT_EQ(PanelWidget(child), nullptr) << "child panels go with their parent";
    EXPECT_EQ(events(TOP_TAB), std::vector<int>{EVENT_DISCARD});
    // top is reloaded so that TearDown has a panel to discard.
    top = LoadPanel(0, TOP);
}

// Panels are made when first shown or used; dimming before then does not make them, and siblings
// are made in load order, so Tab runs from one to the next as loaded whichever was used first.
TEST_F(Toolkit, PanelsAreMadeWhenFirstShownOrUsedAndKeepTheirLoadOrder)
{
    // Two siblings are loaded from the same resource panel, and neither is built yet.
    const int first = LoadPanel(top, CHILD), second = LoadPanel(top, CHILD);
    ASSERT_GT(second, 0);
    SetPanelPos(first, 300, 10);
    SetPanelPos(second, 300, 200);
    EXPECT_FALSE(uitk::FindPanel(first)->built);

    // Dimming before the panel is built is recorded without building it, and the last setting,
    // dimmed, takes effect when it is built.
    SetCtrlDimmed(second, CHILD_EDIT, true);
    EXPECT_TRUE(IsCtrlDimmed(second, CHILD_EDIT));
    EXPECT_FALSE(uitk::FindPanel(second)->built);
    SetCtrlDimmed(second, CHILD_EDIT, false);
    SetCtrlDimmed(second, CHILD_EDIT, true);

    DisplayPanel(second);
    // Displaying the second sibling builds the first one too, because it was loaded earlier.
    EXPECT_TRUE(uitk::FindPanel(first)->built) << "the sibling loaded before it comes first";
    EXPECT_FALSE(widget<QDoubleSpinBox>(second, CHILD_EDIT)->isEnabled());
    SetCtrlDimmed(second, CHILD_EDIT, false);
    // A value set on an unbuilt-looking sibling shows once it is displayed.
    SetCtrlVal(first, CHILD_EDIT, 42);
    DisplayPanel(first);
    EXPECT_EQ(widget<QDoubleSpinBox>(first, CHILD_EDIT)->value(), 42);

    QWidget *from = widget<QDoubleSpinBox>(first, CHILD_EDIT);
    from->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    // Tab goes from the first sibling's field to the second's, or to its inner line edit.
    EXPECT_TRUE(now == widget<QDoubleSpinBox>(second, CHILD_EDIT) || now->parentWidget() == widget<QDoubleSpinBox>(second, CHILD_EDIT));
}

TEST_F(Toolkit, TextMessagesPicturesAndColours)
{
    const int msg = NewTextMessage(top, 5, 300, "");
    // A new text message gets an id above the resource's controls, and each new message gets
    // another.
    EXPECT_GT(msg, TOP_COLOR);
    SetCtrlFont(top, msg, "NIApp", 18);
    SetCtrlColor(top, msg, COLOR_TEXT, 0xFFFFFF);
    SetCtrlColor(top, msg, COLOR_TEXT_BG, COLOR_TRANSPARENT);
    SetCtrlVal(top, msg, std::string("TINCTOR-Kolvu V3.2"));
    EXPECT_EQ(GetCtrlString(top, msg), "TINCTOR-Kolvu V3.2");
    // The transparent background is kept as COLOR_TRANSPARENT and read back unchanged.
    EXPECT_EQ(GetCtrlColor(top, msg, COLOR_TEXT_BG), COLOR_TRANSPARENT);
    EXPECT_NE(NewTextMessage(top, 5, 300, "again"), msg);

    SetCtrlColor(top, TOP_BOX, COLOR_FRAME, 0x0080FF);
    EXPECT_EQ(GetCtrlColor(top, TOP_BOX, COLOR_FRAME), 0x0080FF);
    SetCtrlVal(top, TOP_LED, 1);
    EXPECT_EQ(GetCtrlInt(top, TOP_LED), 1);
    SetCtrlColor(top, TOP_NUM, COLOR_TEXT_BG, 0xFF0000);
    EXPECT_EQ(GetCtrlColor(top, TOP_NUM, COLOR_TEXT_BG), 0xFF0000);

    SetCtrlLabel(top, TOP_NUM, "M");
    EXPECT_EQ(GetCtrlLabel(top, TOP_NUM), "M");
    SetCtrlLabel(top, TOP_BTN, "GO");
    // On a button the label is its text.
    EXPECT_EQ(widget<QPushButton>(top, TOP_BTN)->text(), "GO");
    SetCtrlPos(top, TOP_BTN, 30, 40);
    int t = 0, l = 0;
    GetCtrlPos(top, TOP_BTN, &t, &l);
    EXPECT_EQ(t, 30);
    EXPECT_EQ(l, 40);

    QTemporaryDir dir;
    // A missing file gives false.
    EXPECT_FALSE(DisplayImageFile(top, TOP_PIC, dir.filePath("missing.bmp").toStdString()));
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(dir.filePath("logo.png")));
    EXPECT_TRUE(DisplayImageFile(top, TOP_PIC, dir.filePath("logo.png").toStdString()));
    ASSERT_TRUE(QFile::copy(dir.filePath("logo.png"), dir.filePath("named-wrong.bmp")));
    // The PNG copied under a .bmp name is still shown.
    EXPECT_TRUE(DisplayImageFile(top, TOP_PIC, dir.filePath("named-wrong.bmp").toStdString()))
        << "read by its content when its name gives the wrong format";
}

TEST(ToolkitRealResource, LoadsEveryPanelWithTheGeneratedConstants)
{
    std::string error;
    // The program's real resource is loaded with its own callback and info tables, so every name
    // in it must resolve.
    ASSERT_EQ(UiLoadResource(TINCTOR_UIR_PATH, uirCallbacks, uirCallbackCount, infoTexts, infoTextCount, &error), 0)
        << error;
    const int mainp = LoadPanel(0, MAINP);
    ASSERT_GT(mainp, 0);
    const struct {
        int panel, control;
        const char *name;
        bool child;
    } cases[] = {
        {MAINP, MAINP_SEND, "MAINP_SEND", false},
        {PARAP1, PARAP1_GAIN, "PARAP1_GAIN", true},
        {TTP, TTP_CTT, "TTP_CTT", true},
        {DATAP, DATAP_GRAPHRGB, "DATAP_GRAPHRGB", true},
        {INTERFACEP, INTERFACEP_IPADRESS, "INTERFACEP_IPADRESS", true},
        {TEACHP2, TEACHP2_GRAPHXY, "TEACHP2_GRAPHXY", true},
        {P3SIDESVIEW, P3SIDESVIEW_RGB, "P3SIDESVIEW_RGB", false},
        {PASSWORDP, PASSWORDP_ENTERPW, "PASSWORDP_ENTERPW", false},
    };
    std::vector<int> loaded;
    for (const auto &c : cases) {
        // Child panels are loaded into MAINP, and the others as top-level panels.
        const int h = c.panel == MAINP ? mainp : LoadPanel(c.child ? mainp : 0, c.panel);
        ASSERT_GT(h, 0) << c.name;
        // The generated constant and the name map to each other in both directions.
        EXPECT_EQ(CtrlIdByName(h, c.name), c.control) << c.name;
        EXPECT_EQ(CtrlName(h, c.control), c.name);
        if (!c.child && h != mainp)
            loaded.push_back(h);
    }
    // Only top-level panels are discarded one by one. The children go with MAINP.
    for (int h : loaded)
        DiscardPanel(h);
    DiscardPanel(mainp);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ToolkitLoop, QuitEndsOnlyTheMainLoopAndNestedWaitsFinish)
{
    bool nestedFinished = false;
    // This runs inside RunUserInterface's loop like a callback would. It asks to quit and then
    // waits 50 ms in its own event loop.
    QTimer::singleShot(0, [&]() {
        // A long operation inside a callback: it processes events while it waits.
        QTimer::singleShot(0, []() { QuitUserInterface(3); });
        QEventLoop wait;
        QTimer::singleShot(50, &wait, &QEventLoop::quit);
        wait.exec();
        nestedFinished = true;
    });
    // The quit ends the main loop only after the nested wait has finished, and RunUserInterface
    // returns the 3 passed to QuitUserInterface.
    EXPECT_EQ(RunUserInterface(), 3);
    EXPECT_TRUE(nestedFinished);
}

} // namespace
