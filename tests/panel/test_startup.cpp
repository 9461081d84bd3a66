// Start-up and shutdown of the whole program on the real resource, the branding header, and the
// refusal of a broken resource.
#include "app/branding.h"
#include "app/startup.h"
#include "link/hooks.h"
#include "link/transport.h"
#include "platform/tcp.h"
#include "support/program_fixture.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

namespace {

// What the running program shows, taken once the event loop runs; then MAINP is closed.
struct Seen {
    // These fields are filled inside onRunning while the event loop runs. tcpcon starts at -1 so
    // that a field never filled can be told apart from the 0 or 1 the program uses.
    bool mainShown = false;
    // tab holds the names of the visible tab panels as ShownTab builds them, for example
    // "INTERFACEP+DATAP".
    std::string tab, display, dataStatus, interfaceStatus, recFile;
    // The tab and display positions are read with GetPanelPos, as top and left.
    int tabTop = 0, tabLeft = 0, dispTop = 0, dispLeft = 0;
    int tcpcon = -1;
};

// Walks a fixed list of tab panels and joins the names of the visible ones with '+' in list order.
// If no panel is visible, it returns an empty string.
std::string ShownTab()
{
    const std::pair<int, const char *> panels[] = {
        {interfacepanel, "INTERFACEP"}, {parapanel1, "PARAP1"}, {ttpanel, "TTP"},   {parapanel2, "PARAP2"},
        {recpanel, "RECP"},             {calibpanel1, "CALIBP1"}, {tapanel, "TAP"}, {calibpanel2, "CALIBP2"},
        {datapanel, "DATAP"},           {graphpanel, "GRAPHP"}, {teachpanel1, "TEACHP1"}, {teachpanel2, "TEACHP2"}};
    std::string shown;
    for (const auto &[panel, name] : panels)
        if (IsPanelVisible(panel))
            shown += (shown.empty() ? "" : "+") + std::string(name);
    return shown;
}

// Runs the whole program through TinctorMain with the real resource and the given directory.
// onRunning fires once the loop runs: it records what is shown, runs the optional extra step, then
// closes MAINP, which lets TinctorMain return its result.
int RunProgram(const QString &dir, Seen *seen, const std::function<void()> &whileRunning = {})
{
    PopupSeamEnable(true);
    // The popup records start empty, so a run sees only its own messages.
    PopupSeamClear();
    StartOptions opts;
    opts.programDir = dir.toStdString();
    opts.resourcePath = TINCTOR_UIR_PATH;
    // seen and a copy of whileRunning are captured by value, so the callback does not depend on
    // this function's locals.
    opts.onRunning = [seen, whileRunning] {
        seen->mainShown = IsPanelVisible(mainpanel);
        seen->tab = ShownTab();
        seen->dataStatus = GetCtrlString(datapanel, DATAP_STATUS);
        seen->interfaceStatus = GetCtrlString(interfacepanel, INTERFACEP_STATUS);
        seen->recFile = GetCtrlString(recpanel, RECP_RECFILE);
        GetPanelPos(recpanel, &seen->tabTop, &seen->tabLeft);
        GetPanelPos(teachpanel2, &seen->dispTop, &seen->dispLeft);
        seen->tcpcon = tcpcon;
        if (whileRunning)
            whileRunning();
        CallPanelCallback(mainpanel, EVENT_CLOSE);
    };
    // argv is built from a writable buffer and ends with a null pointer, as argv must.
    char name[] = "tinctor";
    char *argv[] = {name, nullptr};
    return TinctorMain(1, argv, opts);
}

TEST(Startup, InAnEmptyDirectoryItComesUpAndShowsTheFailedConnection)
{
    QTemporaryDir dir;
    Seen seen;
    ASSERT_EQ(RunProgram(dir.path(), &seen), 0);
    EXPECT_TRUE(seen.mainShown);
    // An empty directory has no connection settings, so both status fields report TIMEOUT.
    EXPECT_EQ(seen.tab, "INTERFACEP+DATAP") << "connection panel in front, live values shown";
    EXPECT_EQ(seen.dataStatus, "TIMEOUT");
    EXPECT_EQ(seen.interfaceStatus, "TIMEOUT");
    EXPECT_EQ(seen.recFile, JoinPath(dir.path().toStdString(), "RecordFile.dat"));
    // Top and left are packed as top*1000+left so that one comparison checks both. For example,
    // 119 and 8 give 119008.
    EXPECT_EQ(seen.tabTop * 1000 + seen.tabLeft, 119 * 1000 + 8);
    EXPECT_EQ(seen.dispTop * 1000 + seen.dispLeft, 63 * 1000 + 288);
    EXPECT_EQ(proj_dir, dir.path().toStdString());
    EXPECT_EQ(conSettingsFileName, JoinPath(proj_dir, "ComSettings.cfg"));
    EXPECT_EQ(ipComboBoxFileName, JoinPath(proj_dir, "IPComboBox.cfg"));
    EXPECT_EQ(colorArrayStartupFileName, JoinPath(proj_dir, "StartupFile.cfg"));
    EXPECT_EQ(paraFileName, proj_dir);
    // Four ramp ends are packed into one number. If the entries are non-negative and below 10000,
    // the expected value means xramp runs from 0 to 4095 and yramp from 4095 to 0.
    EXPECT_EQ(xramp[0] + xramp[4095] * 10000 + yramp[0] * 100000000LL + yramp[4095], 4095 * 10000 + 4095 * 100000000LL);
    // After TinctorMain returns, the panel handles are reset, polling is off, and the directory is
    // still empty.
    EXPECT_EQ(mainpanel, 0) << "panels discarded at the end";
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "start-up writes no file";
}

TEST(Startup, TemporariesLeftByAnInterruptedReplacementAreRemovedAtTheNextStart)
{
    QTemporaryDir dir;
    const QDir d(dir.path());
    {
        // Where the file system has no unnamed files, a replacement writes beside the file under
        // this kind of name until it renames.
        QSaveFile replacing(d.filePath("ComSettings.cfg"));
        // While the QSaveFile is open, the only file in the directory is its temporary. The loop
        // checks that the temporary's name is the target name plus six letters or digits, which is
        // the shape of the names seeded below. cancelWriting then removes it.
        ASSERT_TRUE(replacing.open(QIODevice::WriteOnly));
        for (const QString &during : d.entryList(QDir::Files))
            EXPECT_TRUE(QRegularExpression(R"(^ComSettings\.cfg\.[A-Za-z0-9]{6}$)").match(during).hasMatch()) << during.toStdString();
        replacing.cancelWriting();
    }
    // Timestamps one hour back mark temporaries old enough to count as left over.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    auto make = [&](const char *name, bool aged) {
        QFile f(d.filePath(name));
        // Any of these assertions only returns from the lambda, so a failed open skips the write
        // but the test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("1\n");
        // The flush makes the buffered write reach the file before the time is set. Otherwise the
        // write on close could move the modification time forward again.
        f.flush();
        if (aged)
            f.setFileTime(old, QFileDevice::FileModificationTime);
    };
    // These are aged temporaries of the program's own files, and start-up must remove all of them.
    for (const char *name : {"ComSettings.cfg.a1B2c3", "Para.ini.Zz9yX8", "RecordFile.dat.000000"})
        make(name, true);
    make("IPComboBox.cfg.q1w2e3", false); // another instance may be writing it right now
    make("notes.txt.abcdef", true);       // not a file of ours
    make("Para.ini", true);
    Seen seen;
    ASSERT_EQ(RunProgram(dir.path(), &seen), 0);
    QStringList kept = d.entryList(QDir::Files);
    kept.sort();
    // The sorted survivors are the fresh temporary, the foreign name and Para.ini itself. This
    // shows that removal needs both a program file name and age.
    EXPECT_EQ(kept.join(" ").toStdString(), "IPComboBox.cfg.q1w2e3 Para.ini notes.txt.abcdef");
}

TEST(Startup, AgainstTheSimulatorItShowsTheIdentificationAndDisconnectsAtTheEnd)
{
    SimProcess sim;
    sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    // The simulator answers with the given identification, which both status fields must show.
    ASSERT_TRUE(sim.Start(true, false, {"--id", "KOLVU TEST SENSOR 42"})) << sim.error.toStdString();
    QTemporaryDir dir;
    // The connection settings go into the program directory, so start-up connects to the
    // simulator's port.
    WriteTcpSettings(dir.path(), sim.tcpPort);
    Seen seen;
    ASSERT_EQ(RunProgram(dir.path(), &seen), 0);
    EXPECT_EQ(seen.dataStatus, "KOLVU TEST SENSOR 42");
    EXPECT_EQ(seen.interfaceStatus, "KOLVU TEST SENSOR 42");
    // tcpcon is 1 while running and 0 after shutdown. The failing write on the old conversation
    // handle shows it was closed.
    EXPECT_EQ(seen.tcpcon, 1);
    EXPECT_EQ(tcpcon, 0);
    char byte = 0;
    EXPECT_LT(ClientTCPWrite(g_hconversation, &byte, 1, 100), 0) << "the conversation was closed";
}

TEST(Startup, ClosingTheMainPanelDuringGoEndsTheLoopAndTheProgram)
{
    SimProcess sim;
    sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    ASSERT_TRUE(sim.Start(true, false)) << sim.error.toStdString();
    QTemporaryDir dir;
    WriteTcpSettings(dir.path(), sim.tcpPort);
    Seen seen;
    // The log size when GO starts is the baseline. The timer closes the window only after ten more
    // log entries, which proves the live loop was running.
    size_t framesBeforeGo = 0;
    bool goReturned = false;
    const int result = RunProgram(dir.path(), &seen, [&] {
        framesBeforeGo = sim.Log().size();
        // The operator closes the window once the live loop has shown a few frames.
        QTimer watch;
        // Every 20 ms the timer checks the log. Its ticks are handled while the GO callback is
        // still inside its loop.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (sim.Log().size() >= framesBeforeGo + 10)
                CallPanelCallback(mainpanel, EVENT_CLOSE);
        });
        watch.start(20);
        // The GO callback runs its loop and returns only after the close. goReturned is then set,
        // showing the loop ended rather than hung.
        CallCtrlCallback(mainpanel, MAINP_GO, EVENT_COMMIT);
        goReturned = true;
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(goReturned);
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_GE(sim.Log().size(), framesBeforeGo + 10) << "GO was running when the window closed";
}

// Copies of the real resource with one thing broken; start-up must refuse each with -1 and a sentence.
TEST(Startup, ABrokenResourceEndsStartUpWithAMessage)
{
    // Each broken resource is made from the real one, so it differs in only one thing.
    QFile real(TINCTOR_UIR_PATH);
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QJsonObject resource = QJsonDocument::fromJson(real.readAll()).object();
    struct Case {
        const char *what;
        std::function<void(QJsonObject &)> breakIt;
        const char *named; // the message names this
    } cases[] = {
        {"unknown callback",
         [](QJsonObject &r) {
             // toArray and toObject return copies. Each changed level is therefore written back
             // into its parent, from the control up to the panel list.
             QJsonArray panels = r["panels"].toArray();
             QJsonObject p = panels[1].toObject();
             QJsonArray controls = p["controls"].toArray();
             for (int i = 0; i < controls.size(); ++i) {
                 QJsonObject c = controls[i].toObject();
                 if (c["name"] == "PARAP1_GAIN") {
                     // The callback name is changed to one the program does not have, and the
                     // message must name it.
                     c["callback"] = "CBF_EditGian";
                     controls[i] = c;
                 }
             }
             p["controls"] = controls;
             panels[1] = p;
             r["panels"] = panels;
         },
         "CBF_EditGian"},
        {"missing panel",
         [](QJsonObject &r) {
             QJsonArray panels = r["panels"].toArray();
             // Dropping the last panel leaves the resource without PASSWORDP, which the message
             // must name.
             panels.removeLast(); // PASSWORDP
             r["panels"] = panels;
         },
         "PASSWORDP"},
        {"no resource at all", nullptr, "TinctorV32.uir"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("TinctorV32.uir");
        if (c.breakIt) {
            QJsonObject broken = resource;
            c.breakIt(broken);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QJsonDocument(broken).toJson());
        }
        PopupSeamEnable(true);
        StartOptions opts;
        opts.programDir = dir.path().toStdString();
        opts.resourcePath = path.toStdString();
        // The refusal is read from stderr, so stderr is captured around TinctorMain.
        testing::internal::CaptureStderr();
        char name[] = "tinctor";
        char *argv[] = {name, nullptr};
        const int result = TinctorMain(1, argv, opts);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_NE(err.find(c.named), std::string::npos) << c.what << ": " << err;
        // This tears down what the refused start-up left behind before the next case runs.
        ShutdownProgram();
    }
}

// The header drawn at start-up, and the edge cases of the other variants.
class Branding : public ProgramTest {
protected:
    // Returns the texts of the MAINP controls at index before and later. It relies on
    // PanelControls listing controls in the order they were created, so these are the controls a
    // drawing added.
    static std::vector<std::string> NewTexts(size_t before)
    {
        std::vector<std::string> texts;
        const std::vector<int> all = PanelControls(mainpanel);
        for (size_t i = before; i < all.size(); ++i)
            texts.push_back(GetCtrlString(mainpanel, all[i]));
        return texts;
    }
};

TEST_F(Branding, StartUpDrawsVariantFive)
{
    // Variant five gives the header frame colour and the logo position checked here.
    EXPECT_EQ(GetCtrlColor(mainpanel, MAINP_HEADER, COLOR_FRAME), 0x0080FF);
    int top, left;
    GetCtrlPos(mainpanel, MAINP_LOGO, &top, &left);
    EXPECT_EQ(top * 1000 + left, 6 * 1000 + 325);
    // The title and three company lines, white on no background.
    std::vector<int> all = PanelControls(mainpanel);
    ASSERT_GE(all.size(), 4u);
    // The last four controls created are the title and three lines, with the title first.
    const int title = all[all.size() - 4];
    EXPECT_EQ(GetCtrlString(mainpanel, title), PROGRAM_TITLE);
    GetCtrlPos(mainpanel, title, &top, &left);
    EXPECT_EQ(top * 1000 + left, 30 * 1000 + 323);
    for (size_t i = all.size() - 4; i < all.size(); ++i) {
        EXPECT_EQ(GetCtrlColor(mainpanel, all[i], COLOR_TEXT), 0xFFFFFF);
        EXPECT_EQ(GetCtrlColor(mainpanel, all[i], COLOR_TEXT_BG), COLOR_TRANSPARENT);
    }
}

TEST_F(Branding, VariantZeroOutOfRangeAndRepeatedDrawing)
{
    size_t before = PanelControls(mainpanel).size();
    // Variants 13 and -1 do not exist. They must add no control and leave the header frame as
    // variant five set it.
    ShowLogo(13);
    ShowLogo(-1);
    EXPECT_EQ(PanelControls(mainpanel).size(), before) << "no such variant draws nothing";
    EXPECT_EQ(GetCtrlColor(mainpanel, MAINP_HEADER, COLOR_FRAME), 0x0080FF);

    // Variant 0 adds only the title, black on white. It also moves the logo and turns the header
    // frame white.
    ShowLogo(0);
    EXPECT_EQ(NewTexts(before), std::vector<std::string>{PROGRAM_TITLE});
    const int title = PanelControls(mainpanel).back();
    int top, left;
    GetCtrlPos(mainpanel, title, &top, &left);
    EXPECT_EQ(top * 1000 + left, 20 * 1000 + 280);
    EXPECT_EQ(GetCtrlColor(mainpanel, title, COLOR_TEXT), 0x000000);
    EXPECT_EQ(GetCtrlColor(mainpanel, title, COLOR_TEXT_BG), 0xFFFFFF);
    GetCtrlPos(mainpanel, MAINP_LOGO, &top, &left);
    EXPECT_EQ(top * 1000 + left, 5 * 1000 + 800);
    EXPECT_EQ(GetCtrlColor(mainpanel, MAINP_HEADER, COLOR_FRAME), 0xFFFFFF);

    before = PanelControls(mainpanel).size();
    // Drawing variant five twice adds two sets of four texts, 8 in all. An earlier drawing is not
    // replaced.
    ShowLogo(5);
    ShowLogo(5);
    EXPECT_EQ(NewTexts(before).size(), 8u) << "a second drawing adds a second set";
}

TEST_F(Branding, AMissingLogoFileChangesNothingElse)
{
    // uir_dir is pointed at a directory that does not exist, and restored before the checks. Even
    // without the logo, the four texts are still drawn and no popup appears.
    const std::string kept = uir_dir;
    uir_dir = JoinPath(kept, "no-such-dir");
    const size_t before = PanelControls(mainpanel).size();
    ShowLogo(5);
    uir_dir = kept;
    EXPECT_EQ(NewTexts(before).size(), 4u);
    EXPECT_TRUE(PopupSeamRecords().empty());
}

} // namespace
