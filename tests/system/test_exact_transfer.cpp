// A sensor's set as it is: every word goes through GET, SEND and parameter files unchanged, a
// failed GET changes nothing, a second exchange never starts inside a running one, and what the
// operator typed is what is sent.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "linkui/transfer.h"
#include "panels/navigation.h"
#include "panels/panelvalues.h"
#include "platform/rs232.h"
#include "platform/uiwidgets.h"
#include "support/program_sim.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"

namespace {

const int kPtyCom = 9;

// Runs the control's callback with a commit event, as a button press would, without going through
// the widget.
void Press(int control)
{
    CallCtrlCallback(mainpanel, control, EVENT_COMMIT);
}

// Sets the control to 1 first and then runs its value-changed callback. The tests use it to pick
// MAINP_RAM or MAINP_FILE before a GET or SEND.
void Select(int control)
{
    SetCtrlVal(mainpanel, control, 1);
    CallCtrlCallback(mainpanel, control, EVENT_VAL_CHANGED);
}

// Snapshot of what the parameter panels hold, packed into anzpara words by PackParaFields. It is
// compared before and after an exchange.
std::vector<uint16_t> FieldPacket()
{
    std::vector<uint16_t> words(anzpara);
    PackParaFields(words.data());
    return words;
}

// Reads a parameter file as one decimal word per non-blank line. If the open fails, a non-fatal
// failure is recorded and an empty vector comes back. A non-numeric line becomes 0, and values
// above 65535 are cut to 16 bits by the cast.
std::vector<uint16_t> FileWords(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<uint16_t> words;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            words.push_back(uint16_t(line.trimmed().toUInt()));
    return words;
}

// The words that differ, "word k: a != b" each, so a failure names the parameter.
std::string Diff(const std::vector<uint16_t> &got, const std::vector<uint16_t> &want)
{
    std::string out;
    for (size_t k = 0; k < std::max(got.size(), want.size()); ++k) {
        // A word missing on the shorter side counts as -1, which no uint16_t can equal, so a
        // length mismatch still shows up. For example, 246 words against 247 gives "word 246: -1
        // != x".
        const int a = k < got.size() ? got[k] : -1, b = k < want.size() ? want[k] : -1;
        if (a != b)
            out += "word " + std::to_string(k) + ": " + std::to_string(a) + " != " + std::to_string(b) + "\n";
    }
    return out;
}

std::string Popups()
{
    std::string out;
    // One "title|text" line per recorded popup, so a test can search the whole string for a text
    // with find.
    for (const PopupRecord &r : PopupSeamRecords())
        out += r.title + "|" + r.text + "\n";
    return out;
}

class ExactTransfer : public ProgramWithSim {
protected:
    // The 247 words the sim received in its last SEND sequence, rebuilt from the write frames.
    std::vector<uint16_t> SentPacket()
    {
        // seen marks which of the anzpara words some write frame covered. The check below fails if
        // a word was never sent, since it would otherwise stay 0 and could match by chance.
        std::vector<uint16_t> words(anzpara, 0);
        std::vector<bool> seen(anzpara, false);
        for (const auto &f : Frames(false)) {
            // 18 words is three header words plus 15 data words. Shorter frames cannot be a
            // complete write and are skipped.
            if (f.size() < 18)
                continue;
            // Only parameter blocks 1 and 2 are taken, 15 words each. Block 1 fills words 0..14
            // and block 2 fills words 15..29.
            if (f[1] == CMD_WRITE_PARA && (f[2] == 1 || f[2] == 2))
                for (int k = 0; k < 15; ++k) {
                    words[(f[2] - 1) * 15 + k] = f[3 + k];
                    seen[(f[2] - 1) * 15 + k] = true;
                }
            // Row frames with an index of anzVec or more are ignored. Row r's words land from
            // ppRowStart + anzRowWords*r onward.
            if (f[1] == CMD_WRITE_ROW && f[2] < anzVec)
                for (int k = 0; k < anzRowWords; ++k) {
                    words[ppRowStart + anzRowWords * f[2] + k] = f[3 + k];
                    seen[ppRowStart + anzRowWords * f[2] + k] = true;
                }
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), false), 0) << "words never sent";
        return words;
    }

    // One control command per word, so the sim's memory holds exactly this set before a GET.
    void Poke(const std::vector<uint16_t> &words)
    {
        for (int k = 0; k < anzpara; ++k)
            sim.Control(QString("poke %1 %2").arg(k).arg(words[k]));
    }

    void Send()
    {
        // Clearing the sim's log first means SentPacket sees only this SEND's frames. comecho of 1
        // is what a completed exchange leaves.
        sim.Control("log clear");
        Press(MAINP_SEND);
        EXPECT_EQ(comecho, 1);
    }

    // Parameter files go in the program's own directory.
    QString FilePath(const char *name) { return program.dir.filePath(name); }
};

// Values below, inside and above each control's range, and ring codes without an item.
std::vector<std::vector<uint16_t>> TrickySets()
{
    std::vector<std::vector<uint16_t>> sets;
    // Each call fills all anzpara words from value(k) and appends the result, so the sets come out
    // in call order.
    auto make = [&](auto value) {
        std::vector<uint16_t> w(anzpara);
        for (int k = 0; k < anzpara; ++k)
            w[k] = uint16_t(value(k));
        sets.push_back(w);
    };
    make([](int) { return 0; });
    make([](int) { return 65535; });
    // Spreads values over the whole 16-bit range. For example, k=1 gives 40520, and k=2 gives
    // 81023 & 0xFFFF = 15487.
    make([](int k) { return (k * 40503 + 17) & 0xFFFF; });
    make([](int k) { return k % 10; });
    // The values the panels used to clamp or replace: POWER 1500, AVERAGE 0, INTLIM 5000, DYN WIN
    // 4096/5000, INTEGRAL 300, GAIN 9, OUTMODE 5, LEDMODE 4 (which also dims POWER).
    std::vector<uint16_t> w = sets[3];
    const std::pair<int, uint16_t> named[] = {{0, 1500}, {2, 0}, {5, 5000}, {7, 5},   {11, 4096},
                                              {12, 5000}, {14, 4}, {15, 9}, {16, 300}, {10, 1}};
    for (const auto &[k, v] : named)
        w[k] = v;
    sets.push_back(w);
    return sets;
}

} // namespace

TEST_F(ExactTransfer, EveryWordRoundTripsThroughGetSendAndParameterFiles)
{
    int n = 0;
    for (const std::vector<uint16_t> &words : TrickySets()) {
        // Names the set index in any failure inside this loop.
        SCOPED_TRACE("set " + std::to_string(n++));
        Poke(words);
        Select(MAINP_RAM);
        Press(MAINP_GET);
        // The steps after this depend on a completed GET, so the loop stops here.
        ASSERT_EQ(comecho, 1);
        Send();
        EXPECT_EQ(Diff(SentPacket(), words), "") << "GET then SEND";

        Select(MAINP_FILE);
        const QString saved = FilePath("saved.ini"), again = FilePath("again.ini");
        // The queued file name answers the save dialog that SEND opens while MAINP_FILE is
        // selected.
        PopupSeamPushFile(saved.toStdString());
        Press(MAINP_SEND);
        EXPECT_EQ(Diff(FileWords(saved), words), "") << "GET then saving a file";

        FillParaFieldsDistinct(); // the load must bring everything back
        // The scrambled fields are put onto the panels, so any word the load skips would differ in
        // the next save.
        SetPanelValues();
        PopupSeamPushFile(saved.toStdString());
        Press(MAINP_GET);
        PopupSeamPushFile(again.toStdString());
        Press(MAINP_SEND);
        EXPECT_EQ(Diff(FileWords(again), words), "") << "loading then saving a file";

        Select(MAINP_RAM);
        Send();
        EXPECT_EQ(Diff(SentPacket(), words), "") << "loading a file then SEND";
    }
}

TEST_F(ExactTransfer, OutOfRangeValuesAreShownAsTheyAreAndMarked)
{
    // The last set carries the named values outside their controls' ranges.
    std::vector<uint16_t> words = TrickySets().back();
    Poke(words);
    Press(MAINP_GET);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_POWER), 1500);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_GAIN), 9);
    // Ring code 9 has no item, so the control shows its code as text instead of snapping to an
    // item.
    EXPECT_EQ(GetCtrlString(parapanel1, PARAP1_GAIN), "code 9");
    EXPECT_EQ(GetCtrlString(parapanel1, PARAP1_INTLIM), "5000");
    auto *intlim = static_cast<QDoubleSpinBox *>(Widget(parapanel1, PARAP1_INTLIM));
    EXPECT_FALSE(intlim->toolTip().isEmpty()) << "marked as outside its range";
    // Besides the tooltip, the out-of-range field gets this light red base colour.
    EXPECT_EQ(intlim->palette().color(QPalette::Base), QColor(0xFF, 0xE0, 0xE0));
}

// Refused answers and a time-out, each at another frame: before and after are the same.
TEST_F(ExactTransfer, AFailedGetChangesNothingAndTheNextSendAsksFirst)
{
    struct Case {
        const char *fault;
        const char *status;
    } cases[] = {
        {"fault mark code 3 row 1 at 1", "BAD ANSWER"},  {"fault echo code 3 row 2 at 1", "BAD ANSWER"},
        {"fault mark code 4 row 0 at 1", "BAD ANSWER"},  {"fault echo code 4 row 30 at 1", "BAD ANSWER"},
        {"fault noanswer code 4 row 12 at 1", "TIMEOUT"},
    };
    const std::map<std::string, int> parameterPanels = {{"PARAP1", parapanel1}, {"PARAP2", parapanel2}, {"TTP", ttpanel}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        FillParaFieldsDistinct();
        paraCalcmode = 0; // 2-D on the panels, 3-D in the sensor
        SetPanelValues();
        GetPanelValues();
        // pp is given values unlike the fields, so a GET that wrote into pp before failing would
        // be caught.
        for (int k = 0; k < anzpara; ++k)
            pp[k] = uint16_t(1000 + k);
        const auto fieldsBefore = FieldPacket();
        const std::vector<uint16_t> ppBefore(pp, pp + anzpara);
        const auto panelsBefore = PanelSnapshot(parameterPanels);
        // The sim holds values different from the panels, so a partly read GET that leaked into
        // the fields or panels would show.
        sim.Control("poke 0 999");
        sim.Control("poke 10 2");
        sim.Control("poke 100 4444");
        sim.Control(c.fault);

        Press(MAINP_GET);
        EXPECT_EQ(comecho, 0);
        EXPECT_STREQ(linkStatusText, c.status);
        EXPECT_EQ(Diff(FieldPacket(), fieldsBefore), "");
        EXPECT_EQ(std::vector<uint16_t>(pp, pp + anzpara), ppBefore);
        auto panelsAfter = PanelSnapshot(parameterPanels);
        panelsAfter["PARAP1"] = panelsBefore.at("PARAP1"); // the connection panel took its place
        EXPECT_EQ(SnapshotDiff(panelsBefore, panelsAfter), "");

        // Declined: nothing goes out. Then asked once more and accepted: the panels' set goes out.
        sim.Control("fault none");
        sim.Control("log clear");
        PopupSeamClear();
        // Declines the confirmation that a SEND after a failed GET asks for. No frame may then go
        // out.
        PopupSeamPushConfirm(0);
        Press(MAINP_SEND);
        EXPECT_TRUE(Frames(false).empty());
        EXPECT_NE(Popups().find(kSendAfterFailedGetText), std::string::npos) << Popups();
        PopupSeamClear();
        PopupSeamPushConfirm(1);
        Send();
        // The accepted SEND carries the panels' set from before the GET, not the values poked into
        // the sim.
        EXPECT_EQ(Diff(SentPacket(), fieldsBefore), "");
        PopupSeamClear();
        Send();
        EXPECT_EQ(Popups().find(kSendAfterFailedGetText), std::string::npos) << "asked only once";

        // The mode change re-orders from the mode the panels show (2-D to 2-D: not at all).
        sim.Control("log clear");
        // Committing the mode control sends the whole set again. Only word 10 may change, to 1.
        SetCtrlVal(parapanel1, PARAP1_CALCMODE, 1);
        CallCtrlCallback(parapanel1, PARAP1_CALCMODE, EVENT_COMMIT);
        std::vector<uint16_t> expected = fieldsBefore;
        expected[10] = 1;
        EXPECT_EQ(Diff(SentPacket(), expected), "");
    }
}

// Typed but not entered: F9 takes what the fields show, for a number, a ring and a table cell.
TEST_F(ExactTransfer, F9SendsWhatWasTypedWithoutEnter)
{
    // Starting values differ from what is typed later, so the checks can only pass if the typed
    // text was taken.
    SetCtrlVal(parapanel1, PARAP1_AVERAGE, 4);
    SetCtrlVal(parapanel1, PARAP1_GAIN, 0);
    SetTableCellVal(ttpanel, TTP_CTT, 1, 1, 0);
    Select(MAINP_RAM);

    auto *average = static_cast<QDoubleSpinBox *>(Widget(parapanel1, PARAP1_AVERAGE));
    // Selecting all lets the typed "9" replace the 4 instead of being appended to it.
    average->selectAll();
    QTest::keyClicks(average, "9");
    QTest::keyClick(average, Qt::Key_F9);
    EXPECT_EQ(SentPacket()[2], 9);

    auto *gain = static_cast<QComboBox *>(Widget(parapanel1, PARAP1_GAIN));
    // Two Down presses from item 0 land on item 2. The sent word must be that item's data code,
    // not its index.
    QTest::keyClick(gain, Qt::Key_Down);
    QTest::keyClick(gain, Qt::Key_Down);
    sim.Control("log clear");
    QTest::keyClick(gain, Qt::Key_F9);
    EXPECT_EQ(SentPacket()[15], gain->itemData(2).toInt());

    // Shows the tab holding the table so it can take keyboard input.
    ShowChildPanelTab(3);
    auto *table = static_cast<QTableWidget *>(Widget(ttpanel, TTP_CTT));
    table->setCurrentCell(0, 0);
    // The first digit opens the cell editor with "1", and the keys below make it 1234. Widget cell
    // (0,0) is table cell (1,1) in the 1-based call below.
    QTest::keyClick(table, Qt::Key_1);
    QWidget *editor = table->viewport()->findChild<QAbstractSpinBox *>();
    ASSERT_TRUE(editor) << "typing opens the cell editor";
    QTest::keyClicks(editor, "234");
    sim.Control("log clear");
    QTest::keyClick(editor, Qt::Key_F9);
    EXPECT_EQ(SentPacket()[ppRowStart], 1234);
    EXPECT_EQ(GetTableCellInt(ttpanel, TTP_CTT, 1, 1), 1234);
}

// Every control that starts an exchange, pressed while a GET waits for its answers.
class ExchangeDuringGet : public ExactTransfer, public ::testing::WithParamInterface<bool> {};

TEST_P(ExchangeDuringGet, NoSecondExchangeStartsAndGetReadsTheRightValues)
{
    // With true, the sim restarts on a pseudo-terminal and the program reconnects on COM kPtyCom.
    // With false, the existing TCP link is kept.
    if (GetParam()) {
        sim.Stop();
        ASSERT_TRUE(sim.Start(false, true)) << sim.error.toStdString();
        ASSERT_TRUE(ConnectPty(kPtyCom, sim.ptyPath)) << szStatus;
    }
    std::vector<uint16_t> words = TrickySets()[2];
    Poke(words);
    // Delays the sim's answers, so the 15 ms presser fires many times while the GET waits.
    sim.Control("fault late 40");
    sim.Control("log clear");
    const std::pair<int *, int> starters[] = {
        {&mainpanel, MAINP_GO},           {&mainpanel, MAINP_SEND},           {&mainpanel, MAINP_GET},
        {&datapanel, DATAP_TEACHMEANVAL}, {&interfacepanel, INTERFACEP_TRYTOCONNECT},
        {&interfacepanel, INTERFACEP_CHANGEBAUDRATE}, {&calibpanel1, CALIBP1_CALCCF},
        {&calibpanel1, CALIBP1_SENDCF},   {&calibpanel1, CALIBP1_GETCF},      {&calibpanel2, CALIBP2_SENDOFFSET},
        {&calibpanel2, CALIBP2_GETOFFSET}, {&calibpanel2, CALIBP2_CALCOFFSET}, {&recpanel, RECP_START},
        {&recpanel, RECP_STARTTRIG},      {&teachpanel2, TEACHP2_START},
    };
    int pressed = 0;
    QTimer presser;
    // Each tick presses the next starter. A starter that is not a QPushButton is skipped but still
    // counted. After the last one, a single tick tries the mode change, F9 and a direct data
    // request.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (pressed < int(std::size(starters))) {
            auto *b = qobject_cast<QPushButton *>(Widget(*starters[pressed].first, starters[pressed].second));
            if (b)
                QTest::mouseClick(b, Qt::LeftButton);
            ++pressed;
        } else if (pressed == int(std::size(starters))) {
            QTest::keyClick(Widget(parapanel1, PARAP1_CALCMODE), Qt::Key_Down);
            QTest::keyClick(Widget(mainpanel, MAINP_SEND), Qt::Key_F9);
            // The backstop: a request made directly while the answer is pending is refused.
            FillTxBuf(CMD_GET_DATA, 0, 0, 0);
            GetDataFrame();
            EXPECT_TRUE(requestRefused);
            ++pressed;
        }
    });
    // Press(MAINP_GET) processes events while it waits for answers, which is what lets this timer
    // fire during the GET.
    presser.start(15);
    // Queues a yes for a confirmation asked during the GET.
    PopupSeamPushConfirm(1);
    Press(MAINP_GET);
    presser.stop();
    // pressed only exceeds the starter count once the final branch has run inside the GET.
    EXPECT_GT(pressed, int(std::size(starters))) << "GET ended before every control was pressed";
    EXPECT_EQ(comecho, 1);
    const auto rx = Frames(false);
    // Only the GET's own requests may reach the sim: blocks 1 and 2, then rows 0..30 in order, 33
    // frames in all.
    ASSERT_EQ(rx.size(), 33u);
    for (size_t k = 0; k < rx.size(); ++k) {
        EXPECT_EQ(rx[k][1], k < 2 ? CMD_READ_PARA : CMD_READ_ROW) << "request " << k;
        EXPECT_EQ(rx[k][2], k < 2 ? k + 1 : k - 2) << "request " << k;
    }
    EXPECT_EQ(Diff(FieldPacket(), words), "");
    EXPECT_NE(Popups().find(kRequestRefusedText), std::string::npos) << Popups();
    // After the GET, SEND must be usable again.
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_SEND));
}

// Names the instances after the link the fixture uses: false keeps TCP, true uses the
// pseudo-terminal.
INSTANTIATE_TEST_SUITE_P(Links, ExchangeDuringGet, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "PseudoTerminal" : "Tcp"; });
