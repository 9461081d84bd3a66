// Row indicator colours and row texts on TAP: start-up with and without "StartupFile.cfg", SET ROW
// COLOR, SAVE / GET of attribute files, SET AS STARTUP, and what is refused or reported.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

#include "app/infotexts.h"
#include "link/packet.h"
#include "panels/navigation.h"
#include "platform/uiwidgets.h"
#include "support/program_fixture.h"
#include "teach/attributes.h"
#include "uir_ids.h"

namespace {

// Colours every row gets when no "StartupFile.cfg" exists. Rows cycle through them with period 15,
// so row r expects builtIn[r % 15]. For example, entry 30 expects builtIn[0] and entry 44 expects
// builtIn[14].
const int builtIn[15] = {0xFF0000, 0x80FF00, 0x0000FF, 0x000000, 0xFF80C0, 0xFFFF00, 0x808000, 0x800080,
                         0x80FFFF, 0xFF0080, 0x400080, 0xFF00FF, 0x008000, 0x408080, 0x800000};

// The four indicator cells of row r (0-based): teach table, TAP, group table, hold table.
std::vector<int> IndicatorCells(int r)
{
    // The cells are returned in a fixed order: teach table column 6, TAP column 2, group table
    // column 2 and hold table column 2. The first three use table row r + 1, but the hold table
    // uses r + 2, so row 30 lands on hold row 32.
    return {GetTableCellColor(ttpanel, TTP_CTT, 6, r + 1), GetTableCellColor(tapanel, TAP_SPECTABLE, 2, r + 1),
            GetTableCellColor(parapanel2, PARAP2_GRIDGROUPS, 2, r + 1),
            GetTableCellColor(parapanel2, PARAP2_GRIDHOLD, 2, r + 2)};
}

std::string Text(int r)
{
    // A row's text lives in column 1 of TAP_SPECTABLE, at 1-based table row r + 1.
    return GetTableCellString(tapanel, TAP_SPECTABLE, 1, r + 1);
}

// Everything the attributes show: colours, the four cells of each row, the texts.
std::string AttributeState()
{
    // One string holds all anzColors colours and, for each of the anzVec rows, its text and four
    // cells. Two snapshots are equal only if every piece matches, so a single EXPECT_EQ can prove
    // that an action changed nothing.
    std::string s;
    for (int k = 0; k < anzColors; ++k)
        s += std::to_string(sicolarr[k]) + " ";
    for (int r = 0; r < anzVec; ++r) {
        s += "\n" + Text(r) + ":";
        for (int c : IndicatorCells(r))
            s += " " + std::to_string(c);
    }
    return s;
}

std::string ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields a marker string instead of an empty one, so a comparison
    // against expected bytes fails visibly.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
}

void WriteAll(const QString &path, const std::string &bytes)
{
    QFile f(path);
    // In this void helper, ASSERT_TRUE returns only from WriteAll. The calling test carries on and
    // fails later on what it reads.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

// A valid attribute file: colour k = base + k, text r = "<prefix> r".
std::string AttributeFile(int base, const std::string &prefix)
{
    // The file is built with the program's own formatter, so the test never hard-codes the layout.
    // With base 0x100000, colour 44 is 0x10002C and row 3 reads "start 3".
    TableAttributes a;
    for (int k = 0; k < anzColors; ++k)
        a.colors[k] = base + k;
    for (int r = 0; r < anzVec; ++r)
        a.texts.push_back(prefix + " " + std::to_string(r));
    return FormatTableAttributes(a);
}

void ExpectAttention(const std::string &containing)
{
    const auto &shown = PopupSeamRecords();
    // Exactly one popup is expected. Its full text is streamed on failure so a wrong message can
    // be read in the log.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, "message");
    EXPECT_EQ(shown[0].title, "ATTENTION!");
    EXPECT_NE(shown[0].text.find(containing), std::string::npos) << shown[0].text;
}

// A program started in its own directory, with whatever files the test put there first.
class Start : public ::testing::Test {
protected:
    // Each test in this fixture gets a fresh temporary directory, which Qt removes with its
    // contents when the fixture is destroyed.
    QTemporaryDir dir;
    QString Path(const char *name) const { return dir.path() + "/" + name; }
    void Launch()
    {
        // The settings must be in the directory before the program starts, because start-up reads
        // its files from there.
        WriteTcpSettings(dir.path(), ClosedLoopbackPort());
        ASSERT_EQ(StartTestProgram(dir.path()), 0);
        // This flag is set only after the ASSERT passes. If the start fails, TearDown does not
        // shut down a program that never ran.
        started = true;
    }
    void TearDown() override
    {
        if (started)
            ShutdownProgram();
    }
    bool started = false;
};

TEST_F(Start, WithoutStartupFileRowsGetTheBuiltInColours)
{
    // A stale value is seeded first, to prove that start-up overwrites every entry rather than
    // keeping what it finds.
    sicolarr[3] = 0x010101; // whatever a previous start left behind
    Launch();
    // A missing startup file is not an error, so no popup appears.
    EXPECT_TRUE(PopupSeamRecords().empty());
    for (int r = 0; r < anzVec; ++r) {
        EXPECT_EQ(sicolarr[r], builtIn[r % 15]) << "row " << r;
        EXPECT_EQ(IndicatorCells(r), std::vector<int>(4, builtIn[r % 15])) << "row " << r;
        EXPECT_EQ(Text(r), "");
    }
    // Entries beyond the rows follow the same cycle: 30 % 15 = 0 and 44 % 15 = 14.
    EXPECT_EQ(sicolarr[30], 0xFF0000);
    EXPECT_EQ(sicolarr[44], 0x800000);
}

TEST_F(Start, StartupFileGivesColoursAndTexts)
{
    WriteAll(Path("StartupFile.cfg"), AttributeFile(0x100000, "start"));
    Launch();
    EXPECT_TRUE(PopupSeamRecords().empty());
    for (int r = 0; r < anzVec; ++r) {
        EXPECT_EQ(IndicatorCells(r), std::vector<int>(4, 0x100000 + r)) << "row " << r;
        EXPECT_EQ(Text(r), "start " + std::to_string(r));
    }
    // Entry 44 belongs to no row, yet it must still come from the file: 0x100000 + 44.
    EXPECT_EQ(sicolarr[44], 0x100000 + 44) << "the unused entries are loaded too";
}

TEST_F(Start, BrokenStartupFileIsReportedAndTheBuiltInColoursStay)
{
    std::string shortFile = AttributeFile(0x100000, "start");
    shortFile.resize(shortFile.rfind("start 30"));
    WriteAll(Path("StartupFile.cfg"), shortFile);
    Launch();
    ExpectAttention("Line 76");
    EXPECT_NE(PopupSeamRecords()[0].text.find("StartupFile.cfg"), std::string::npos);
    for (int r = 0; r < anzVec; ++r) {
        EXPECT_EQ(IndicatorCells(r), std::vector<int>(4, builtIn[r % 15])) << "row " << r;
        // The refused file is not loaded partly: even the texts before the cut stay empty.
        EXPECT_EQ(Text(r), "") << "no text of a refused file";
    }
}

// This fixture shares one running program and a static directory across tests, so SetUp has to
// undo whatever earlier tests left behind.
class Attributes : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QFile::remove(Path("StartupFile.cfg"));
        // The startup path is removed whether it is a file or a directory, because the
        // failed-write test leaves a directory there. GetStartupArray therefore always runs
        // without a startup file.
        QDir(Path("StartupFile.cfg")).removeRecursively();
        GetStartupArray();
        for (int r = 0; r < anzVec; ++r)
            SetTableCellVal(tapanel, TAP_SPECTABLE, 1, r + 1, "");
        // The texts are cleared, mode 0 is set and the popup records are emptied, so every test
        // starts from the built-in colours with no messages.
        SetCtrlVal(tapanel, TAP_SETCOLOR, 0);
        PopupSeamClear();
    }
    static QString Path(const char *name) { return dir->path() + "/" + name; }
};

TEST_F(Attributes, SetRowColorPaintsTheRowInAllFourTables)
{
    // Both modes are tried, because SET ROW COLOR must work in either one.
    for (int mode : {0, 1}) { // it works in either mode, its controls are only dimmed in mode 1
        SetCtrlVal(tapanel, TAP_SETCOLOR, mode);
        // Each pass uses a different colour (0x00FFFF, then 0x00FFFE), so a leftover from the
        // first pass cannot satisfy the second.
        const int rgb = 0x00FFFF - mode;
        SetCtrlVal(tapanel, TAP_ROW, 30);
        SetCtrlVal(tapanel, TAP_COLOR, rgb);
        CallCtrlCallback(tapanel, TAP_SETROWCOLOR, EVENT_COMMIT);
        EXPECT_EQ(sicolarr[30], rgb);
        EXPECT_EQ(IndicatorCells(30), std::vector<int>(4, rgb));
        // Row 30 maps to hold row 30 + 2 = 32.
        EXPECT_EQ(GetTableCellColor(parapanel2, PARAP2_GRIDHOLD, 2, 32), rgb) << "the hold table's last row";
        // The neighbouring row must keep its own colour, so only the chosen row is painted.
        EXPECT_EQ(IndicatorCells(29), std::vector<int>(4, sicolarr[29]));
    }
    EXPECT_TRUE(PopupSeamRecords().empty());
}

TEST_F(Attributes, SaveThenGetRestoresEveryColourAndText)
{
    // Each entry gets a distinct value, 0x200000 + 3k. Entry 0 is 0x200000 = 2097152, the number
    // expected on the file's first line.
    for (int k = 0; k < anzColors; ++k)
        sicolarr[k] = 0x200000 + 3 * k;
    for (int r = 0; r < anzVec; ++r)
        SetRowIndicatorColor(r, sicolarr[r]);
    const std::string longest(99, 'w');
    SetTableCellVal(tapanel, TAP_SPECTABLE, 1, 1, "red lid, glossy");
    // Table row 31 is the last row (index 30), and its text has the 99-character maximum. The file
    // must therefore end with exactly those 99 characters and a newline.
    SetTableCellVal(tapanel, TAP_SPECTABLE, 1, 31, longest);
    const std::string saved = AttributeState();

    const QString file = Path("colours.cfg");
    PopupSeamPushFile(file.toStdString());
    CallCtrlCallback(tapanel, TAP_SAVEARRAY, EVENT_COMMIT);
    ASSERT_EQ(PopupSeamRecords().size(), 1u) << "the dialog only, no message";
    EXPECT_EQ(PopupSeamRecords()[0].kind, "file");
    EXPECT_EQ(PopupSeamRecords()[0].title, "TableAttributes");
    EXPECT_EQ(PopupSeamRecords()[0].text, "TableAttributes.cfg");
    const std::string bytes = ReadAll(file);
    // Each number line is the value right-aligned in 10 characters plus a newline, 11 bytes in
    // all.
    EXPECT_EQ(bytes.substr(0, 11), "   2097152\n");
    EXPECT_NE(bytes.find("\nred lid, glossy\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 100), longest + "\n");

    // Everything different, then GET of the same file.
    GetStartupArray();
    for (int r = 0; r < anzVec; ++r)
        SetTableCellVal(tapanel, TAP_SPECTABLE, 1, r + 1, "other");
    // This guard makes sure the later equality really comes from GET, not from state that never
    // changed.
    ASSERT_NE(AttributeState(), saved);
    PopupSeamClear();
    PopupSeamPushFile(file.toStdString());
    CallCtrlCallback(tapanel, TAP_GETARRAY, EVENT_COMMIT);
    ASSERT_EQ(PopupSeamRecords().size(), 1u) << "the dialog only, no message";
    EXPECT_EQ(AttributeState(), saved);
}

TEST_F(Attributes, CancelledDialogsChangeNothing)
{
    const std::string before = AttributeState();
    for (int button : {TAP_SAVEARRAY, TAP_GETARRAY}) {
        PopupSeamClear();
        // No path has been pushed, so the scripted file dialog returns as if cancelled.
        CallCtrlCallback(tapanel, button, EVENT_COMMIT); // no scripted path: cancel
        ASSERT_EQ(PopupSeamRecords().size(), 1u);
        EXPECT_EQ(PopupSeamRecords()[0].kind, "file");
    }
    EXPECT_EQ(AttributeState(), before);
    // Neither the dialog's default name nor any other file may appear after a cancelled SAVE.
    EXPECT_FALSE(QFile::exists(Path("TableAttributes.cfg")));
}

TEST_F(Attributes, GetRefusesAFileItCannotUseAndChangesNothing)
{
    SetTableCellVal(tapanel, TAP_SPECTABLE, 1, 2, "kept");
    const std::string before = AttributeState();
    std::string badNumber = AttributeFile(0x300000, "bad");
    badNumber.replace(11 * 9, 10, "   green  ");
    std::string shortFile = AttributeFile(0x300000, "bad");
    shortFile.resize(shortFile.find("bad 20"));
    WriteAll(Path("badnumber.cfg"), badNumber);
    WriteAll(Path("short.cfg"), shortFile);
    struct Case {
        const char *file;
        std::string message;
    };
    // "missing.cfg" is never written, which covers an unreadable file alongside two malformed
    // ones.
    const Case cases[] = {{"badnumber.cfg", "Line 10:"}, {"short.cfg", "Line 66"}, {"missing.cfg", "cannot be read"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        PopupSeamClear();
        PopupSeamPushFile(Path(c.file).toStdString());
        CallCtrlCallback(tapanel, TAP_GETARRAY, EVENT_COMMIT);
        ASSERT_EQ(PopupSeamRecords().size(), 2u) << "the dialog, then the message";
        EXPECT_EQ(PopupSeamRecords()[1].title, "ATTENTION!");
        EXPECT_NE(PopupSeamRecords()[1].text.find(c.message), std::string::npos) << PopupSeamRecords()[1].text;
        EXPECT_NE(PopupSeamRecords()[1].text.find(c.file), std::string::npos) << "names the file";
        // After each refusal the state must be unchanged, including the "kept" text in row 2.
        EXPECT_EQ(AttributeState(), before);
    }
    EXPECT_FALSE(QFile::exists(Path("missing.cfg"))) << "GET creates no file";
}

TEST_F(Attributes, SetAsStartupOverwritesWithoutAskingAndConfirms)
{
    // Existing contents are overwritten, and the only popup afterwards is the confirmation, so no
    // question is asked.
    WriteAll(Path("StartupFile.cfg"), "old contents\n");
    SetRowIndicatorColor(0, 0x0000FF);
    SetTableCellVal(tapanel, TAP_SPECTABLE, 1, 1, "first");
    CallCtrlCallback(tapanel, TAP_SETSTARTUPARRAY, EVENT_COMMIT);
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].kind, "message");
    EXPECT_EQ(PopupSeamRecords()[0].title, "INFO!");
    EXPECT_EQ(PopupSeamRecords()[0].text, "File has been saved as \nstartup configuration file.");
    const std::string bytes = ReadAll(Path("StartupFile.cfg"));
    // Colour 0 is 0x0000FF, which is 255 right-aligned in 10 characters.
    EXPECT_EQ(bytes.substr(0, 11), "       255\n");
    EXPECT_NE(bytes.find("\nfirst\n"), std::string::npos);
    TableAttributes a;
    std::string error;
    // The program's own parser must accept the written file, so a later start-up can load it.
    EXPECT_TRUE(ParseTableAttributes(bytes, &a, &error)) << error;
}

TEST_F(Attributes, FailedWritesAreReportedAndNeverConfirmed)
{
    // A directory where the file should be: no write succeeds, whoever runs the test.
    ASSERT_TRUE(QDir(dir->path()).mkpath("StartupFile.cfg/inside"));
    CallCtrlCallback(tapanel, TAP_SETSTARTUPARRAY, EVENT_COMMIT);
    ExpectAttention("StartupFile.cfg");
    // The failed write leaves the directory in place.
    EXPECT_TRUE(QFileInfo(Path("StartupFile.cfg")).isDir());

    PopupSeamClear();
    const std::string nowhere = Path("no such folder/colours.cfg").toStdString();
    PopupSeamPushFile(nowhere);
    CallCtrlCallback(tapanel, TAP_SAVEARRAY, EVENT_COMMIT);
    // Two popups are expected: the dialog first, then the message naming the full path.
    ASSERT_EQ(PopupSeamRecords().size(), 2u);
    EXPECT_EQ(PopupSeamRecords()[1].title, "ATTENTION!");
    EXPECT_NE(PopupSeamRecords()[1].text.find(nowhere), std::string::npos) << PopupSeamRecords()[1].text;
}

TEST_F(Attributes, RowTextsHoldAtMostNinetyNineCharacters)
{
    // Setting the cell from code truncates the text: 120 characters become 99.
    SetTableCellVal(tapanel, TAP_SPECTABLE, 1, 3, std::string(120, 'x'));
    EXPECT_EQ(Text(2), std::string(99, 'x'));
    // The operator's editor stops at 99 characters as well.
    auto *table = qobject_cast<QTableWidget *>(uitk::FindCtrl(tapanel, TAP_SPECTABLE)->w);
    ASSERT_TRUE(table);
    ShowChildPanelTab(7);
    // The main window is made active so the editor opened below receives focus and can be found
    // through focusWidget.
    QApplication::setActiveWindow(static_cast<QWidget *>(PanelWidget(mainpanel)));
    // QTableWidget indices are 0-based. Cell (3, 0) is API column 1, table row 4, which Text(3)
    // reads.
    table->setCurrentCell(3, 0);
    table->editItem(table->item(3, 0));
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    editor->selectAll();
    // 105 keystrokes are typed, but the editor accepts only 99.
    QTest::keyClicks(editor, QString(105, 'y'));
    EXPECT_EQ(editor->text().size(), 99);
    // Return commits the edit. Processing events lets the committed value reach the table before
    // it is read.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(3), std::string(99, 'y'));
}

TEST_F(Attributes, ColourModeControlsShapeThePanel)
{
    for (int control : {TAP_SETCOLOR, TAP_ROW, TAP_COLOR}) {
        for (int mode : {1, 0}) {
            SCOPED_TRACE(testing::Message() << CtrlName(tapanel, control) << " mode " << mode);
            SetCtrlVal(tapanel, TAP_SETCOLOR, mode);
            // Each of the three controls' callbacks applies the current mode. In mode 1 the row,
            // colour and set controls are dimmed and the data panel's colour box is visible; in
            // mode 0 the reverse holds.
            CallCtrlCallback(tapanel, control, EVENT_COMMIT);
            for (int c : {TAP_ROW, TAP_COLOR, TAP_SETROWCOLOR})
                EXPECT_EQ(IsCtrlDimmed(tapanel, c), mode == 1) << CtrlName(tapanel, c);
            EXPECT_EQ(IsCtrlVisible(datapanel, DATAP_COLORBOX), mode == 1);
        }
    }
}

} // namespace
