// SEND and GET against tinctor-sim over TCP/IP and to a parameter file: the frames the sensor
// receives, the stop at a failed echo, the dead link, and files that must be refused.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "linkui/transfer.h"
#include "panels/navigation.h"
#include "panels/panelvalues.h"
#include "support/file_size_limit.h"
#include "support/program_sim.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"

namespace {

// Runs CopyVarsToPP to build the packet from the current variables and returns a copy of its
// anzpara words, so later checks compare against the packet as it stood before the transfer.
std::vector<uint16_t> Packet()
{
    CopyVarsToPP();
    return std::vector<uint16_t>(pp, pp + anzpara);
}

// Calls the control's callback directly with EVENT_COMMIT, the event a button press delivers,
// without a Qt mouse event; the tests read the outcome as soon as this returns.
void Press(int control)
{
    CallCtrlCallback(mainpanel, control, EVENT_COMMIT);
}

// The operator switches a memory selector on.
void Select(int control)
{
    // The value is stored before the callback runs, so the callback finds the selector already on.
    SetCtrlVal(mainpanel, control, 1);
    CallCtrlCallback(mainpanel, control, EVENT_VAL_CHANGED);
}

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The bool adds 0 or 1; returning false passes every event on, so counting never stops the
        // widget from painting.
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

std::string ReadAll(const QString &path)
{
    QFile f(path);
    // If the file cannot be opened, readAll yields nothing and the result is an empty string,
    // which then fails the comparison it feeds.
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

void WriteAll(const QString &path, const std::string &text)
{
    QFile f(path);
    // A fatal assertion inside this helper returns only from the helper, so the calling test goes
    // on even when the file could not be opened.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.data(), qint64(text.size()));
}

class Transfer : public ProgramWithSim {
protected:
    // Files go into the program's own directory, so each test finds and leaves them there.
    QString FilePath(const char *name) { return program.dir.filePath(name); }

    // The popups shown since the last clear, as "title|text" lines.
    std::string Popups()
    {
        std::string out;
        // Each record also carries its kind in front, e.g. "file:Parameter|Parameter.ini" for the
        // file dialog; the result serves only as text in failure messages.
        for (const PopupRecord &r : PopupSeamRecords())
            out += r.kind + ":" + r.title + "|" + r.text + "\n";
        return out;
    }
};

} // namespace

// A SEND is two parameter blocks of 15 words and 31 rows (0..30) of 7 words, 33 frames, plus one
// store frame when EEPROM is the target; RAM runs first, then EEPROM, each on a cleared log.
TEST_F(Transfer, SendWritesBothBlocksAndEveryRowAndStoresOnlyForEeprom)
{
    for (int control : {MAINP_RAM, MAINP_EEPROM}) {
        sim.Control("log clear");
        // Distinct values make a word sent in the wrong slot show up as a mismatch.
        FillParaFieldsDistinct();
        SetPanelValues();
        const std::vector<uint16_t> packet = Packet();
        Select(control);
        const double start = Timer();
        Press(MAINP_SEND);
        const double took = Timer() - start;
        EXPECT_EQ(comecho, 1);
        EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_SEND));

        const auto rx = Frames(false);
        const bool eeprom = control == MAINP_EEPROM;
        // 2 blocks + 31 rows = 33; the EEPROM store adds the 34th.
        ASSERT_EQ(rx.size(), eeprom ? 34u : 33u);
        for (size_t i = 0; i < rx.size(); ++i) {
            const auto &w = rx[i];
            // Every frame is 18 words: the 0x0055 mark, the command, the block or row number, then
            // 15 payload words.
            ASSERT_EQ(w.size(), 18u);
            EXPECT_EQ(w[0], 0x0055);
            if (i < 2) {
                EXPECT_EQ(w[1], CMD_WRITE_PARA) << "frame " << i;
                EXPECT_EQ(w[2], i + 1);
                // Block i+1 carries packet words 15*i to 15*i+14, e.g. block 2 carries words
                // 15..29.
                EXPECT_TRUE(std::equal(w.begin() + 3, w.end(), packet.begin() + 15 * i)) << "block " << i + 1;
            } else if (i < 33) {
                const size_t r = i - 2;
                EXPECT_EQ(w[1], CMD_WRITE_ROW) << "frame " << i;
                EXPECT_EQ(w[2], r);
                // Only the 7 row words are compared; row r starts at packet word 30 + 7*r, e.g.
                // row 12 holds words 114..120, and the remaining 8 payload words are not checked.
                EXPECT_TRUE(std::equal(w.begin() + 3, w.begin() + 10, packet.begin() + 30 + 7 * r)) << "row " << r;
            } else {
                EXPECT_EQ(w[1], CMD_STORE_EEPROM);
            }
        }
        EXPECT_EQ(Dump("ram"), packet);
        if (eeprom) {
            EXPECT_EQ(Dump("eeprom"), packet);
            const auto log = sim.Log();
            // Timer counts seconds and the log milliseconds: SEND must last at least half a second
            // longer than the span from the first to the last logged frame.
            EXPECT_GE(took, (log.back().ms - log.front().ms) / 1000 + 0.5) << "the store wait";
        }
    }
}

TEST_F(Transfer, SendToEepromFailingAtRow12StopsThereWithoutStoring)
{
    sim.Control("fault echo code 2 row 12");
    Select(MAINP_EEPROM);
    Press(MAINP_SEND);
    EXPECT_EQ(comecho, 0);
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    const auto rx = Frames(false);
    // 2 + 13 = 15 frames: nothing is sent after the row whose echo failed, not even the EEPROM
    // store.
    ASSERT_EQ(rx.size(), 15u); // two blocks, rows 0..12
    EXPECT_EQ(rx.back()[1], CMD_WRITE_ROW);
    EXPECT_EQ(rx.back()[2], 12);
    // The SEND button must be usable again after the failure, not left dimmed.
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_SEND));
}

TEST_F(Transfer, GetShowsTheSensorSetAndItsSpareWordsGoBackWithTheNextSend)
{
    sim.Control("poke 0 321"); // power
    sim.Control("poke 6 40");  // MAXCOL-No. above the table: shown as it is
    sim.Control("poke 242 9876"); // teach row 30, value 3
    sim.Control("poke 8 1");      // trigger SELF ...
    sim.Control("poke 9 2");      // ... with external teach STAT1, while the panel shows CONT
    SetCtrlVal(parapanel1, PARAP1_TRIGGER, 0);
    // Words 17..29 get 50000 + k, e.g. 50017 in word 17, so each can be told apart when it comes
    // back.
    for (int k = 17; k <= 29; ++k)
        sim.Control(QString("poke %1 %2").arg(k).arg(50000 + k));
    Press(MAINP_GET);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_POWER), 321);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_MAXCOLNO), 40);
    EXPECT_EQ(GetTableCellInt(ttpanel, TTP_CTT, 3, 31), 9876);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_EXTEACH), 2);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_TRIGGER), 1);
    const auto rx = Frames(false);
    // GET asks for 2 blocks and 31 rows and nothing else when RAM is selected; the last request is
    // for row 30.
    ASSERT_EQ(rx.size(), 33u);
    EXPECT_EQ(rx[0][1], CMD_READ_PARA);
    EXPECT_EQ(rx[32][1], CMD_READ_ROW);
    EXPECT_EQ(rx[32][2], 30);

    // The sensor's copies are zeroed, so only the program's copy taken by the GET can put them
    // back with the SEND.
    for (int k = 17; k <= 29; ++k)
        sim.Control(QString("poke %1 0").arg(k));
    Press(MAINP_SEND);
    const std::vector<uint16_t> ram = Dump("ram");
    ASSERT_EQ(ram.size(), size_t(anzpara));
    for (int k = 17; k <= 29; ++k)
        EXPECT_EQ(ram[k], 50000 + k) << "spare word " << k;
}

TEST_F(Transfer, GetFromEepromLoadsTheEepromFirst)
{
    // The value is placed only in the sensor's EEPROM, so it reaches the panel only if GET loads
    // the EEPROM before reading.
    sim.Control("pokee 0 654");
    Select(MAINP_EEPROM);
    Press(MAINP_GET);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_POWER), 654);
    const auto rx = Frames(false);
    // One load frame in front of the usual 33 reads, followed by blocks 1 and 2 in order.
    ASSERT_EQ(rx.size(), 34u);
    EXPECT_EQ(rx[0][1], CMD_LOAD_EEPROM);
    EXPECT_EQ(rx[1][1], CMD_READ_PARA);
    EXPECT_EQ(rx[1][2], 1);
    EXPECT_EQ(rx[2][2], 2);
}

TEST_F(Transfer, GetOverADeadLinkEndsAtTheFirstTimeoutWithThePanelsUnchanged)
{
    sim.Control("fault noanswer");
    // The short answer timeout keeps the single wait measured below brief.
    ShortenAnswerTimeout();
    FillParaFieldsDistinct();
    SetPanelValues();
    // The three panels a GET writes into; their snapshot before and after must match.
    const std::map<std::string, int> parameterPanels = {{"PARAP1", parapanel1}, {"PARAP2", parapanel2}, {"TTP", ttpanel}};
    const auto before = PanelSnapshot(parameterPanels);
    const double start = Timer();
    Press(MAINP_GET);
    const double took = Timer() - start;
    EXPECT_GE(took, answerTimeout);
    // Between one and two timeouts: GET gave up after the first unanswered frame instead of
    // waiting again.
    EXPECT_LT(took, 2 * answerTimeout) << "one wait, not a second";
    EXPECT_EQ(Frames(false).size(), 1u); // block 1 unanswered: nothing more is asked
    EXPECT_EQ(comecho, 0);
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    // After the failure the connection panel is shown.
    EXPECT_TRUE(IsPanelVisible(interfacepanel));
    auto after = PanelSnapshot(parameterPanels);
    after["PARAP1"] = before.at("PARAP1"); // the connection panel took its place in the tab area
    EXPECT_EQ(SnapshotDiff(before, after), "");
}

TEST_F(Transfer, CalculationModeCommitSendsToRamAndLeavesRamSelected)
{
    // EEPROM is selected first, so the test shows the commit switches the selection to RAM.
    Select(MAINP_EEPROM);
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, 1);
    CallCtrlCallback(parapanel1, PARAP1_CALCMODE, EVENT_COMMIT);
    EXPECT_EQ(target, RAM);
    EXPECT_EQ(GetCtrlInt(mainpanel, MAINP_RAM), 1);
    EXPECT_EQ(GetCtrlInt(mainpanel, MAINP_EEPROM), 0);
    const auto rx = Frames(false);
    // 33 frames and no store frame, since the target is RAM.
    ASSERT_EQ(rx.size(), 33u);
    // The payload starts at word 3, so index 13 is packet word 10.
    EXPECT_EQ(rx[0][3 + 10], 1) << "the new mode in block 1";
    // The mode control is usable again once the send is over.
    EXPECT_FALSE(IsCtrlDimmed(parapanel1, PARAP1_CALCMODE));
}

TEST_F(Transfer, FileRoundTripRestoresEveryWordAndSendsNoFrame)
{
    const QString path = FilePath("Parameter.ini");
    FillParaFieldsDistinct();
    SetPanelValues();
    const std::vector<uint16_t> saved = Packet();
    Select(MAINP_FILE);
    // Queues the path the file dialog will hand back to the next Press.
    PopupSeamPushFile(path.toStdString());
    Press(MAINP_SEND);
    EXPECT_EQ(paraFileName, path.toStdString());
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].kind, "file");
    EXPECT_EQ(PopupSeamRecords()[0].title, "Parameter");
    EXPECT_EQ(PopupSeamRecords()[0].text, "Parameter.ini");
    // The file holds exactly FormatParaFile of the packet taken before the SEND.
    EXPECT_EQ(ReadAll(path), FormatParaFile(saved.data()));

    // Everything changed, on the panels and in the spare words, then loaded back.
    paraPower = 1, paraGain = 0, paraHold255 = 0, paraFrei18 = paraFrei30 = 0;
    std::fill(paraTeachTable, paraTeachTable + anzVec * anzTeachValues, uint16_t(3));
    SetPanelValues();
    PopupSeamPushFile(path.toStdString());
    Press(MAINP_GET);
    EXPECT_EQ(Packet(), saved);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_POWER), 777);
    EXPECT_EQ(GetTableCellInt(ttpanel, TTP_CTT, 5, 31), 65535);
    // File mode sends nothing over the link.
    EXPECT_TRUE(sim.Log().empty());

    // A cancelled dialog changes nothing.
    paraPower = 5;
    SetPanelValues();
    // Clears the recorded popups and the queue, so the next dialog answer is the only one waiting.
    PopupSeamClear();
    PopupSeamPushFile("");
    Press(MAINP_GET);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_POWER), 5);
    // The cancelled dialog leaves the last chosen path in place.
    EXPECT_EQ(paraFileName, path.toStdString());
}

TEST_F(Transfer, MaxColNo99OnLine7LoadsAs99)
{
    const QString path = FilePath("max99.ini");
    uint16_t words[anzpara] = {};
    words[6] = 99;
    WriteAll(path, FormatParaFile(words));
    Select(MAINP_FILE);
    PopupSeamPushFile(path.toStdString());
    Press(MAINP_GET);
    EXPECT_EQ(paraMaxVecNo, 99);
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_MAXCOLNO), 99);
}

TEST_F(Transfer, BrokenFileIsRefusedNamingTheFaultAndChangesNothing)
{
    std::string lines;
    // Each "5\n" is 2 bytes, so substr(0, 2*n) keeps the first n lines.
    for (int k = 0; k < anzpara; ++k)
        lines += "5\n";
    const struct {
        const char *what;
        std::string text;
        const char *message;
    } cases[] = {
        {"short", lines.substr(0, 2 * 246), "only 246 values"},
        {"a word", lines.substr(0, 2 * 11) + "five\n" + lines.substr(2 * 12), "Line 12: \"five\""},
        {"70000", lines.substr(0, 2 * 6) + "70000\n" + lines.substr(2 * 7), "Line 7: \"70000\""},
        {"missing", "", "cannot be read"},
    };
    Select(MAINP_FILE);
    FillParaFieldsDistinct();
    SetPanelValues();
    const std::vector<uint16_t> fields = ParaFields();
    const std::vector<uint16_t> packet = Packet();
    const auto before = PanelSnapshot(AllPanels());
    for (const auto &c : cases) {
        const QString path = FilePath(c.what);
        // Only the "missing" case has a message starting with 'c', and its file is never written;
        // any new case whose message starts with 'c' would be skipped the same way.
        if (*c.message != 'c')
            WriteAll(path, c.text);
        PopupSeamClear();
        PopupSeamPushFile(path.toStdString());
        Press(MAINP_GET);
        const auto &shown = PopupSeamRecords();
        // The file dialog is the first record, the warning the second.
        ASSERT_EQ(shown.size(), 2u) << c.what << "\n" << Popups();
        EXPECT_EQ(shown[1].title, "ATTENTION!") << c.what;
        EXPECT_NE(shown[1].text.find(c.message), std::string::npos) << c.what << ": " << shown[1].text;
        EXPECT_EQ(ParaFields(), fields) << c.what;
        // The packet in pp must be untouched too, not just the fields and panels.
        EXPECT_EQ(std::vector<uint16_t>(pp, pp + anzpara), packet) << c.what;
        EXPECT_EQ(SnapshotDiff(before, PanelSnapshot(AllPanels())), "") << c.what;
    }
}

TEST_F(Transfer, FailedSaveIsReportedAndTheOldFileSurvives)
{
    const QString path = FilePath("Parameter.ini");
    // The old file is longer than the limit and must still read back whole.
    const std::string old = std::string(3000, '1');
    WriteAll(path, old);
    Select(MAINP_FILE);
    PopupSeamPushFile(path.toStdString());
    {
        // The braces end the limit before the file is read back.
        FileSizeLimit limit(100);
        Press(MAINP_SEND);
    }
    ASSERT_EQ(PopupSeamRecords().size(), 2u) << Popups();
    EXPECT_EQ(PopupSeamRecords()[1].title, "ATTENTION!");
    EXPECT_NE(PopupSeamRecords()[1].text.find("could not be saved"), std::string::npos);
    EXPECT_EQ(ReadAll(path), old);
}

// The operator ticks "log traffic": a GET leaves one line per frame each way, with the very bytes
// the sensor saw and sent, in the file the panel names.
TEST_F(Transfer, TrafficLogFromThePanelHoldsEveryFrameOfAGet)
{
    const QString path = FilePath("LinkTrace.txt");
    EXPECT_FALSE(linkTrace) << "off at start";
    EXPECT_EQ(GetCtrlInt(interfacepanel, INTERFACEP_LOGTRAFFIC), 0);
    // The trace file name is set in advance, in the program directory.
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_TRAFFICFILE), path.toStdString());
    // Brings up the tab that holds the checkbox, so the mouse click reaches it.
    ShowChildPanelTab(1);
    auto *box = qobject_cast<QCheckBox *>(Widget(interfacepanel, INTERFACEP_LOGTRAFFIC));
    ASSERT_TRUE(box);
    // Near the left edge at mid height, on the box itself.
    const QPoint onTheBox(6, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
    ASSERT_TRUE(linkTrace);
    Select(MAINP_RAM);
    sim.Control("log clear");
    // A real mouse click, so GET starts the way the operator starts it, not through Press.
    QTest::mouseClick(qobject_cast<QPushButton *>(Widget(mainpanel, MAINP_GET)), Qt::LeftButton);
    EXPECT_EQ(comecho, 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
    EXPECT_FALSE(linkTrace);

    std::vector<QByteArray> out, in;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Field 1 is the direction ("out" or "in") and fields 3 onward are hex bytes; lines with fewer
    // than 3 fields, such as the empty one after the last line end, are skipped.
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        QByteArray bytes;
        for (qsizetype i = 3; i < fields.size(); ++i)
            bytes.append(char(fields[i].toUInt(nullptr, 16)));
        (fields[1] == "out" ? out : in).push_back(bytes);
    }
    std::vector<QByteArray> simRx, simTx;
    // tx marks frames the sim sent, so the program's "out" lines must match what the sim received,
    // and "in" lines what it sent.
    for (const SimFrame &frame : sim.Log())
        (frame.tx ? simTx : simRx).push_back(frame.bytes);
    // 33 requests, each answered once.
    ASSERT_EQ(out.size(), 33u);
    ASSERT_EQ(in.size(), 33u);
    EXPECT_EQ(out, simRx);
    EXPECT_EQ(in, simTx);
}

// The operator sees which frame SEND and GET are at while the window goes on painting.
TEST_F(Transfer, SendAndGetShowTheFrameOnTheWay)
{
    struct Case {
        int selector, button, frames;
    };
    // GET and SEND over EEPROM add one frame each, the load before a GET and the store after a
    // SEND.
    const Case cases[] = {{MAINP_RAM, MAINP_GET, 33}, {MAINP_EEPROM, MAINP_GET, 34}, {MAINP_RAM, MAINP_SEND, 33},
                          {MAINP_EEPROM, MAINP_SEND, 34}};
    sim.Control("fault late 10");
    QWidget *progress = Widget(datapanel, DATAP_PROGRESS);
    ASSERT_TRUE(progress);
    PaintCounter counter;
    progress->installEventFilter(&counter);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button == MAINP_GET ? "GET" : "SEND");
        Select(c.selector);
        const int paintsBefore = counter.paints;
        ProgressWatch watch;
        QTest::mouseClick(qobject_cast<QPushButton *>(Widget(mainpanel, c.button)), Qt::LeftButton);
        // Stops the watch's sampling once the click has returned, before the checks read the
        // progress field.
        watch.timer.stop();
        EXPECT_EQ(comecho, 1);
        const std::vector<int> k = watch.Frames(c.frames);
        // At least half the frames, e.g. 16 of 33 by integer division.
        EXPECT_GE(k.size(), size_t(c.frames / 2)) << "most frames seen";
        EXPECT_TRUE(std::is_sorted(k.begin(), k.end()));
        ASSERT_FALSE(k.empty());
        EXPECT_EQ(k.back(), c.frames);
        EXPECT_GE(counter.paints - paintsBefore, c.frames / 2) << "painted while it ran";
        EXPECT_EQ(GetCtrlString(datapanel, DATAP_PROGRESS), "") << "cleared at the end";
    }
    // Detaches the counter, a local, while the widget outlives it.
    progress->removeEventFilter(&counter);
}
