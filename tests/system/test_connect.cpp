// The connection panel against tinctor-sim: connecting over TCP and over a pseudo-terminal, the
// identification text, the baud-rate change, the settings file and the server list.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include "app/settings.h"
#include "linkui/connect.h"
#include "link/frame.h"
#include "link/hooks.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/rs232.h"
#include "platform/ui.h"
#include "platform/uiwidgets.h"
#include "support/program_panels.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"

namespace {

constexpr int kSimCom = 7; // COM number mapped to the sim's pseudo-terminal
// The sim reports this id, and a working connect shows it in both status fields and in `version`.
const char kSimId[] = "TINCTOR SIM 4711";

std::string FileBytes(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    // An unreadable file gives "<missing>", so it cannot compare equal to empty expected content.
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

void WriteFileBytes(const std::string &path, const std::string &bytes)
{
    QFile f(QString::fromStdString(path));
    // ASSERT in a void helper ends only this helper; callers continue.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes.data(), qint64(bytes.size()));
}

// The line rate the serial device is really set to, read from the device itself.
speed_t DeviceSpeed(const std::string &path)
{
    // O_NONBLOCK and O_NOCTTY let the open return at once without making the device the
    // controlling terminal. Any failure gives 0.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return 0;
    termios t{};
    const speed_t speed = tcgetattr(fd, &t) == 0 ? cfgetospeed(&t) : 0;
    ::close(fd);
    return speed;
}

std::string Status(int panel, int control) { return GetCtrlString(panel, control); }

bool Dimmed(int control) { return IsCtrlDimmed(interfacepanel, control); }

void Commit(int panel, int control) { CallCtrlCallback(panel, control, EVENT_COMMIT); }

// The device the connection panel shows for its COM number; "" when the device rows are hidden.
std::string ShownDevice()
{
    // Gives "" while the device rows are hidden, as they are under TCP/IP.
    return IsCtrlVisible(interfacepanel, INTERFACEP_DEVICEPATH) ? GetCtrlString(interfacepanel, INTERFACEP_DEVICEPATH)
                                                                 : std::string();
}

// The visible text on the connection panel that mentions `part`, its lines joined; "" when none.
std::string ShownTextWith(const std::string &part)
{
    for (int control : PanelControls(interfacepanel)) {
        std::string text = GetCtrlLabel(interfacepanel, control);
        // Line breaks become spaces before the search, so a reason wrapped over two lines still
        // matches. Hidden controls are skipped.
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (IsCtrlVisible(interfacepanel, control) && text.find(part) != std::string::npos)
            return text;
    }
    return std::string();
}


QWidget *Widget(int panel, int control)
{
    uitk::Ctrl *c = uitk::FindCtrl(panel, control);
    // nullptr when the panel has no such control.
    return c ? c->w : nullptr;
}

// As the operator does it: a click on the button.
void ClickOn(int panel, int control)
{
    QWidget *w = Widget(panel, control);
    // A missing or hidden button is a fatal failure inside this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(w && w->isVisible()) << CtrlName(panel, control);
    QTest::mouseClick(w, Qt::LeftButton);
}

void Click(int control)
{
    ClickOn(interfacepanel, control);
}

// Types `text` over what the field holds and presses Enter.
void Type(int control, const std::string &text)
{
    auto *edit = qobject_cast<QLineEdit *>(Widget(interfacepanel, control));
    ASSERT_TRUE(edit);
    edit->setFocus();
    // Selecting all first makes the typing replace the old text; Return then commits it.
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(text));
    QTest::keyClick(edit, Qt::Key_Return);
}

void Symlink(const std::string &target, const std::string &link)
{
    std::error_code ec;
    // create_symlink fails when the link exists, so any old one is removed first. ec absorbs the
    // error when there is none.
    std::filesystem::remove(link, ec);
    std::filesystem::create_symlink(target, link);
}

std::vector<std::string> ServerEntries()
{
    std::vector<std::string> list;
    // Entries in shown order, top first.
    for (int i = 0; i < ComboItemCount(interfacepanel, INTERFACEP_IPADRESS); i++)
        list.push_back(ComboItemText(interfacepanel, INTERFACEP_IPADRESS, i));
    return list;
}

void CommitServer(const std::string &text)
{
    SetCtrlVal(interfacepanel, INTERFACEP_IPADRESS, text);
    Commit(interfacepanel, INTERFACEP_IPADRESS);
}

class Connect : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.started);
        // Refused or unanswered control commands become non-fatal test failures.
        sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    }

    void TearDown() override
    {
        // The COM port is closed before the sim goes, so the next test opens a fresh device.
        CloseCom(kSimCom);
        sim.Stop();
    }

    void SetControls(int protocol, int port, int baud, const std::string &server, const std::string &portText)
    {
        SetCtrlVal(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL, protocol);
        SetCtrlVal(interfacepanel, INTERFACEP_SELECTCOMPORT, port);
        SetCtrlVal(interfacepanel, INTERFACEP_SELECTBAUDRATE, baud);
        SetCtrlVal(interfacepanel, INTERFACEP_IPADRESS, server);
        SetCtrlVal(interfacepanel, INTERFACEP_PORTNUMBER, portText);
        // InitConnectPanel applies the values just set, as at program start.
        InitConnectPanel();
    }

    void StartSim(bool tcp, const QStringList &extra = {})
    {
        QStringList options{"--id", kSimId};
        options << extra;
        ASSERT_TRUE(sim.Start(tcp, !tcp, options)) << sim.error.toStdString();
        // Over a pseudo-terminal, COM kSimCom is mapped to the sim's device.
        if (!tcp)
            SetComDevicePath(kSimCom, sim.ptyPath);
    }

    // ACCEPT and CHANGE BAUDRATE are only usable after a connection test that worked.
    void ExpectConnected()
    {
        EXPECT_EQ(Status(interfacepanel, INTERFACEP_STATUS), kSimId);
        EXPECT_EQ(Status(datapanel, DATAP_STATUS), kSimId);
        EXPECT_STREQ(version, kSimId);
        EXPECT_EQ(comecho, 1);
        EXPECT_FALSE(Dimmed(INTERFACEP_ACCEPT));
        EXPECT_FALSE(Dimmed(INTERFACEP_CHANGEBAUDRATE));
        EXPECT_FALSE(Dimmed(INTERFACEP_TRYTOCONNECT)); // transfer controls undimmed again
    }

    void ExpectTimedOut()
    {
        EXPECT_EQ(Status(interfacepanel, INTERFACEP_STATUS), "TIMEOUT");
        EXPECT_EQ(Status(datapanel, DATAP_STATUS), "TIMEOUT");
        EXPECT_TRUE(Dimmed(INTERFACEP_ACCEPT));
        EXPECT_TRUE(Dimmed(INTERFACEP_CHANGEBAUDRATE));
        EXPECT_TRUE(IsPanelVisible(interfacepanel));
    }

    // Only 36-byte frames carry a code, big-endian in bytes 2 and 3: 0x01, 0x02 gives 258. Any
    // other length gives -1.
    static int Code(const SimFrame &f) { return f.bytes.size() == 36 ? uint8_t(f.bytes[2]) * 256 + uint8_t(f.bytes[3]) : -1; }

    int CountRequests(uint16_t code) { return CountRequests(sim, code); }
    // Static, so that requests can also be counted on another sim.
    static int CountRequests(SimProcess &from, uint16_t code)
    {
        int n = 0;
        for (const SimFrame &f : from.Log())
            n += !f.tx && Code(f) == code;
        return n;
    }

    ProgramPanels program;
    SimProcess sim;
};

TEST_F(Connect, OverTcpShowsIdentificationAndUndimsAcceptAndChangeBaudrate)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(true));
    SetControls(1, 1, 1, "127.0.0.1", std::to_string(sim.tcpPort));
    ShowChildPanelTab(1);
    // The pause is timed where it is made: the sim's clock would shorten it by any delay in
    // receiving the first frame on a loaded machine.
    const std::string trace = program.dir.filePath("trace.txt").toStdString();
    std::snprintf(linkTracePath, sizeof linkTracePath, "%s", trace.c_str());
    linkTrace = true;
    ProgressWatch progress;
    // The connect to loopback is over before a timer could look: the texts are caught as set.
    static std::vector<std::string> shown;
    // The hook is a plain function pointer, so the capture-free lambda reaches the saved hook and
    // the list through statics.
    static void (*show)(const char *) = linkHooks.progress;
    linkHooks.progress = [](const char *text) {
        shown.push_back(text);
        show(text);
    };
    Commit(interfacepanel, INTERFACEP_TRYTOCONNECT);
    // The hook is restored before any later assertion can leave it replaced.
    linkHooks.progress = show;
    progress.timer.stop();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "connecting to 127.0.0.1:" + std::to_string(sim.tcpPort));
    linkTrace = false;
    ExpectConnected();
    // What connecting is doing, as the operator saw it.
    const std::vector<std::string> &seen = progress.seen;
    EXPECT_NE(std::find(seen.begin(), seen.end(), "identifying the sensor"), seen.end());
    EXPECT_FALSE(progress.Frames(33).empty()) << "then the parameter read";
    EXPECT_EQ(Status(datapanel, DATAP_PROGRESS), "");
    EXPECT_TRUE(IsCtrlVisible(datapanel, DATAP_SERVER));
    EXPECT_FALSE(IsCtrlVisible(datapanel, DATAP_COMPORT));
    EXPECT_EQ(Status(datapanel, DATAP_SERVER), "127.0.0.1");
    EXPECT_EQ(CountRequests(CMD_IDENTIFY), 1);
    EXPECT_EQ(CountRequests(CMD_READ_ROW), 31); // the parameter read followed

    // Automatic sending is stopped first, and the sensor given 0.1 s to fall silent.
    const std::vector<SimFrame> log = sim.Log();
    ASSERT_GE(log.size(), 2u);
    // The first request switches automatic sending off (byte 5 = 0), and identification follows.
    EXPECT_EQ(Code(log[0]), CMD_AUTO_SEND);
    EXPECT_EQ(uint8_t(log[0].bytes[5]), 0);
    EXPECT_EQ(Code(log[1]), CMD_IDENTIFY);
    std::vector<double> written;
    QFile traceFile(QString::fromStdString(trace));
    ASSERT_TRUE(traceFile.open(QIODevice::ReadOnly));
    for (const QByteArray &line : traceFile.readAll().split('\n'))
        if (line.contains(" out "))
            written.push_back(line.trimmed().split(' ').first().toDouble());
    ASSERT_GE(written.size(), 2u);
    // The 0.0999 bound leaves room for rounding in the trace times.
    EXPECT_GE(written[1] - written[0], 0.0999);

    // ACCEPT saves exactly what just worked and goes on to the parameters.
    Commit(interfacepanel, INTERFACEP_ACCEPT);
    // ACCEPT saves five lines — protocol, COM, baud, server, port — matching SetControls(1, 1, 1,
    // …).
    EXPECT_EQ(FileBytes(conSettingsFileName), "1\n1\n1\n127.0.0.1\n" + std::to_string(sim.tcpPort) + "\n");
    EXPECT_TRUE(IsPanelVisible(parapanel1));
    EXPECT_FALSE(IsPanelVisible(interfacepanel));
}

TEST_F(Connect, NoServerOrNoAnswerEndsInTimeout)
{
    {
        SCOPED_TRACE("connection refused");
        ASSERT_NO_FATAL_FAILURE(StartSim(true));
        // Once this sim is stopped, nothing listens on its port.
        const int closedPort = sim.tcpPort;
        sim.Stop();
        SetControls(1, 1, 1, "127.0.0.1", std::to_string(closedPort));
        Commit(interfacepanel, INTERFACEP_TRYTOCONNECT);
        // The server refuses, so opening fails (ret < 0).
        EXPECT_LT(ret, 0);
        ExpectTimedOut();
    }
    {
        SCOPED_TRACE("identification not answered");
        ASSERT_NO_FATAL_FAILURE(StartSim(false, {"--fault", "noanswer"}));
        SetControls(0, kSimCom, 1, "127.0.0.1", "10001");
        Commit(interfacepanel, INTERFACEP_TRYTOCONNECT);
        // The pseudo-terminal opens (ret ≥ 0), but identification is never answered and no
        // parameter read follows.
        EXPECT_GE(ret, 0);
        ExpectTimedOut();
        EXPECT_EQ(CountRequests(CMD_READ_PARA), 0);
    }
}

// The status field only says TIMEOUT; why the port or server could not be opened stays readable on
// the panel until a connect succeeds.
TEST_F(Connect, OpenFailureShowsTheReasonUntilAConnectSucceeds)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(true));
    const std::string closedPort = std::to_string(sim.tcpPort);
    sim.Stop();
    const struct {
        int protocol;
        const char *device;
        std::string reason;
    } cases[] = {
        {0, "/nonexistent/ttyQ9", "/nonexistent/ttyQ9: no such device"},
        {1, "", "127.0.0.1:" + closedPort + ": connection refused"},
    };
    // One RS-232 case with a missing device and one TCP/IP case with a refused port. Each reason
    // must stay on the panel.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        SetComDevicePath(kSimCom, c.device);
        SetControls(c.protocol, kSimCom, 1, "127.0.0.1", closedPort);
        Commit(interfacepanel, INTERFACEP_TRYTOCONNECT);
        ExpectTimedOut();
        EXPECT_NE(ShownTextWith(c.reason), "");
        // Choosing another COM number does not hide why the last attempt failed.
        Commit(interfacepanel, INTERFACEP_SELECTCOMPORT);
        EXPECT_NE(ShownTextWith(c.reason), "");
    }

    // A successful connect afterwards clears both reasons.
    ASSERT_NO_FATAL_FAILURE(StartSim(false));
    SetControls(0, kSimCom, 1, "127.0.0.1", closedPort);
    Commit(interfacepanel, INTERFACEP_TRYTOCONNECT);
    ExpectConnected();
    EXPECT_EQ(ShownTextWith("refused"), "");
    EXPECT_EQ(ShownTextWith("no such device"), "");
}

TEST_F(Connect, SettingsFileRateOpensThePortAtThatRate)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(false));
    // The five lines are RS-232, COM kSimCom, baud index 3, a server and a port. Only the first
    // three matter for RS-232.
    WriteFileBytes(conSettingsFileName, "0\n" + std::to_string(kSimCom) + "\n3\nsensor.example\n4001\n");
    GetConnectionSettingsFromFile();
    InitConnectPanel();
    EXPECT_EQ(GetCtrlInt(interfacepanel, INTERFACEP_SELECTBAUDRATE), 3);
    EXPECT_EQ(ShownDevice(), sim.ptyPath);
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_IPADRESS), "sensor.example");
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_PORTNUMBER), "4001");

    Commit(interfacepanel, INTERFACEP_TRYTOCONNECT);
    ExpectConnected();
    // Index 3 opens the device at 57600 baud.
    EXPECT_EQ(DeviceSpeed(sim.ptyPath), speed_t(B57600));
    EXPECT_TRUE(IsCtrlVisible(datapanel, DATAP_COMPORT));
    EXPECT_EQ(GetCtrlInt(datapanel, DATAP_COMPORT), kSimCom);

    // A new rate in the ring: not yet accepted, but it may be sent to the sensor.
    SetCtrlVal(interfacepanel, INTERFACEP_SELECTBAUDRATE, 4);
    // A changed baud ring dims ACCEPT but leaves CHANGE BAUDRATE usable.
    Commit(interfacepanel, INTERFACEP_SELECTBAUDRATE);
    EXPECT_TRUE(Dimmed(INTERFACEP_ACCEPT));
    EXPECT_FALSE(Dimmed(INTERFACEP_CHANGEBAUDRATE));
    // Any other change of the link dims both.
    Commit(interfacepanel, INTERFACEP_SELECTCOMPORT);
    EXPECT_TRUE(Dimmed(INTERFACEP_CHANGEBAUDRATE));
}

TEST_F(Connect, MissingSettingsFileKeepsControls)
{
    SetControls(1, 5, 2, "keep.example", "777");
    comprotocol = 1;
    comport = 9;
    baudrate = 4;
    // With no settings file, the globals reset to 0, 1 and 1, while the panel controls keep their
    // values.
    GetConnectionSettingsFromFile();
    EXPECT_EQ(comprotocol, 0);
    EXPECT_EQ(comport, 1);
    EXPECT_EQ(baudrate, 1);
    EXPECT_EQ(GetCtrlInt(interfacepanel, INTERFACEP_SELECTCOMPORT), 5);
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_IPADRESS), "keep.example");
}

TEST_F(Connect, BaudRateChangeIsEchoedAndReconnects)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(false));
    SetControls(0, kSimCom, 1, "127.0.0.1", "10001");
    Commit(interfacepanel, INTERFACEP_TRYTOCONNECT);
    ExpectConnected();
    // Index 1 opens the device at 19200 baud.
    EXPECT_EQ(DeviceSpeed(sim.ptyPath), speed_t(B19200));
    // Clearing the log makes its first frame the baud request.
    sim.Control("log clear");

    SetCtrlVal(interfacepanel, INTERFACEP_SELECTBAUDRATE, 4);
    Commit(interfacepanel, INTERFACEP_SELECTBAUDRATE);
    Commit(interfacepanel, INTERFACEP_CHANGEBAUDRATE);

    const std::vector<SimFrame> log = sim.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_FALSE(log.front().tx);
    ASSERT_EQ(Code(log.front()), CMD_SET_BAUDRATE);
    // Byte 5 carries the ring index 4. The sim stores it, the device moves to 115200, and one
    // identification follows the reconnect.
    EXPECT_EQ(uint8_t(log.front().bytes[5]), 4);
    EXPECT_EQ(sim.Control("dump baud"), QStringList{"4"});
    EXPECT_EQ(DeviceSpeed(sim.ptyPath), speed_t(B115200));
    EXPECT_EQ(CountRequests(CMD_IDENTIFY), 1);
    ExpectConnected();
    // Exactly one INFO! popup announces the success.
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].title, "INFO!");
    EXPECT_EQ(PopupSeamRecords()[0].text, "Success! \n\nConfirme new Baudrate \nwith EEPROM and SEND.");

    // Not echoed: the port stays at its rate, nothing is announced.
    PopupSeamClear();
    // With the echo made to fail, the request for index 0 ends in TIMEOUT, the device stays at
    // 115200 and no popup appears.
    sim.Control("fault echo code 190");
    SetCtrlVal(interfacepanel, INTERFACEP_SELECTBAUDRATE, 0);
    Commit(interfacepanel, INTERFACEP_CHANGEBAUDRATE);
    ExpectTimedOut();
    EXPECT_EQ(DeviceSpeed(sim.ptyPath), speed_t(B115200));
    EXPECT_TRUE(PopupSeamRecords().empty());
}

TEST_F(Connect, ProtocolRingShowsItsControls)
{
    struct Case {
        int protocol;
        bool rs232Visible;
    } cases[] = {{1, false}, {0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.protocol);
        // Both buttons are undimmed first, so the test sees the ring commit dim them.
        SetCtrlDimmed(interfacepanel, INTERFACEP_ACCEPT, false);
        SetCtrlDimmed(interfacepanel, INTERFACEP_CHANGEBAUDRATE, false);
        SetCtrlVal(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL, c.protocol);
        Commit(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL);
        EXPECT_EQ(comprotocol, c.protocol);
        EXPECT_EQ(IsCtrlVisible(interfacepanel, INTERFACEP_SELECTCOMPORT), c.rs232Visible);
        EXPECT_EQ(IsCtrlVisible(interfacepanel, INTERFACEP_SELECTBAUDRATE), c.rs232Visible);
        EXPECT_EQ(IsCtrlVisible(interfacepanel, INTERFACEP_CHANGEBAUDRATE), c.rs232Visible);
        EXPECT_EQ(IsCtrlVisible(interfacepanel, INTERFACEP_IPADRESS), !c.rs232Visible);
        EXPECT_EQ(IsCtrlVisible(interfacepanel, INTERFACEP_PORTNUMBER), !c.rs232Visible);
        // Under RS-232, the device row shows the path mapped to the selected COM number.
        EXPECT_EQ(ShownDevice(), c.rs232Visible ? ComDevicePath(GetCtrlInt(interfacepanel, INTERFACEP_SELECTCOMPORT))
                                                : std::string());
        EXPECT_EQ(IsCtrlVisible(interfacepanel, INTERFACEP_DEVICE), c.rs232Visible);
        EXPECT_TRUE(Dimmed(INTERFACEP_ACCEPT));
        EXPECT_TRUE(Dimmed(INTERFACEP_CHANGEBAUDRATE));
    }
}

TEST_F(Connect, ServerListKeepsTenMostRecent)
{
    // Each commit puts its server on top, so three commits read back newest first.
    for (const char *s : {"a.example", "b.example", "c.example"})
        CommitServer(s);
    EXPECT_EQ(ServerEntries(), (std::vector<std::string>{"c.example", "b.example", "a.example"}));
    CommitServer("a.example"); // third moves to the top, the others keep their order
    EXPECT_EQ(ServerEntries(), (std::vector<std::string>{"a.example", "c.example", "b.example"}));
    EXPECT_EQ(std::string(ipBuf), "a.example");
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_IPADRESS), "a.example");
    // The file parses to the shown list.
    EXPECT_EQ(ParseServerList(FileBytes(ipComboBoxFileName)), ServerEntries());

    // Seven more make ten entries, with b.example oldest.
    for (int i = 1; i <= 7; i++)
        CommitServer("10.0.0." + std::to_string(i));
    ASSERT_EQ(ServerEntries().size(), 10u);
    EXPECT_EQ(ServerEntries().back(), "b.example");
    // An eleventh distinct server drops b.example, leaving c.example last.
    CommitServer("newest.example"); // the eleventh distinct server drops the oldest
    const std::vector<std::string> list = ServerEntries();
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "newest.example");
    EXPECT_EQ(list.back(), "c.example");
    const std::string bytes = FileBytes(ipComboBoxFileName);
    // Ten fixed records of 101 bytes each: the name NUL-padded to 100 bytes, then "\n".
    ASSERT_EQ(bytes.size(), 10u * 101);
    for (int r = 0; r < 10; r++) {
        std::string record = list[r];
        record.resize(100, '\0');
        EXPECT_EQ(bytes.substr(r * 101, 101), record + "\n") << "record " << r;
    }

    // The next start reads the same list back.
    ComboDeleteItems(interfacepanel, INTERFACEP_IPADRESS, 0, -1);
    LoadServerList();
    EXPECT_EQ(ServerEntries(), list);
}

TEST_F(Connect, OverlongServerIsRefused)
{
    CommitServer("first.example");
    const std::string before = FileBytes(ipComboBoxFileName);
    // A 100-character name is refused with an ATTENTION! popup mentioning 99, and neither the list
    // nor the file changes.
    CommitServer(std::string(100, 'x'));
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].title, "ATTENTION!");
    EXPECT_NE(PopupSeamRecords()[0].text.find("99"), std::string::npos);
    EXPECT_EQ(ServerEntries(), std::vector<std::string>{"first.example"});
    EXPECT_EQ(FileBytes(ipComboBoxFileName), before);
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_IPADRESS), "first.example");

    PopupSeamClear();
    // 99 characters are accepted without a popup.
    CommitServer(std::string(99, 'y'));
    EXPECT_TRUE(PopupSeamRecords().empty());
    EXPECT_EQ(ServerEntries().front(), std::string(99, 'y'));
}

TEST_F(Connect, SaveFailureIsReported)
{
    // Both files point into a directory that does not exist, so each save fails.
    conSettingsFileName = program.dir.filePath("missing-dir/ComSettings.cfg").toStdString();
    ipComboBoxFileName = program.dir.filePath("missing-dir/IPComboBox.cfg").toStdString();
    Commit(interfacepanel, INTERFACEP_ACCEPT);
    CommitServer("x.example");
    // ACCEPT and the server commit each give one ATTENTION! popup naming the path.
    ASSERT_EQ(PopupSeamRecords().size(), 2u);
    for (const PopupRecord &r : PopupSeamRecords()) {
        EXPECT_EQ(r.title, "ATTENTION!");
        EXPECT_NE(r.text.find("missing-dir"), std::string::npos) << r.text;
    }
}

TEST_F(Connect, IdentificationTextGoesToTheBigDisplaysAndRecorder)
{
    SetCtrlVal(interfacepanel, INTERFACEP_ID, std::string("Line 3, station 2"));
    // Committing the ID copies its text to both big displays and the recorder panel.
    Commit(interfacepanel, INTERFACEP_ID);
    EXPECT_EQ(GetCtrlString(colbigpanel, COLBIGP_ID), "Line 3, station 2");
    EXPECT_EQ(GetCtrlString(grpbigpanel, GRPBIGP_ID), "Line 3, station 2");
    EXPECT_EQ(GetCtrlString(recpanel, RECP_ID), "Line 3, station 2");
}


// The operator types the device; what is kept is the name that survives replugging: its by-id
// link when there is one, else the path as typed. The next start maps the COM number to it again.
TEST_F(Connect, TypedDeviceConnectsAndIsKeptByItsStableName)
{
    // The sim is started directly, so COM kSimCom gets its device only from the typed text.
    ASSERT_TRUE(sim.Start(false, true, {"--id", kSimId})) << sim.error.toStdString();
    QTemporaryDir dev;
    const std::string byId = dev.filePath("by-id").toStdString();
    std::filesystem::create_directory(byId);
    const std::string stable = byId + "/usb-Tinctor_Sim_4711-if00-port0";
    const std::string ownLink = dev.filePath("sensor-line").toStdString();
    Symlink(sim.ptyPath, ownLink);
    // The by-id lookup searches this temporary directory; the last line sets it back.
    serialByIdDir = byId;
    const struct {
        const char *what;
        std::string typed;
        bool byIdExists;
        std::string kept;
    } cases[] = {
        {"pseudo-terminal with a by-id link", sim.ptyPath, true, stable},
        {"a link of the operator's own", ownLink, false, ownLink},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(stable);
        // The by-id link exists only in the first case, so the second keeps the path as typed.
        if (c.byIdExists)
            Symlink(sim.ptyPath, stable);
        // The mapping is emptied so that only typing can set it.
        SetComDevicePath(kSimCom, "");
        SetControls(0, kSimCom, 1, "127.0.0.1", "10001");
        ShowChildPanelTab(1);
        ASSERT_NO_FATAL_FAILURE(Type(INTERFACEP_DEVICEPATH, c.typed));
        EXPECT_EQ(ComDevicePath(kSimCom), c.typed);
        ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
        ExpectConnected();
        ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_ACCEPT));
        // The five lines are those older versions read; the device has a key of its own.
        EXPECT_EQ(FileBytes(conSettingsFileName), "0\n" + std::to_string(kSimCom) + "\n1\n127.0.0.1\n10001\n");
        EXPECT_EQ(ReadSettings()[KEY_COM_DEVICE], c.kept);

        // Emptying the mapping and reading the saved settings must map COM kSimCom to the kept
        // name again, and the connect must work through it.
        SetComDevicePath(kSimCom, "");
        GetConnectionSettingsFromFile();
        InitConnectPanel();
        EXPECT_EQ(ComDevicePath(kSimCom), c.kept);
        EXPECT_EQ(ShownDevice(), c.kept);
        ShowChildPanelTab(1);
        ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
        ExpectConnected();
    }
    serialByIdDir = "/dev/serial/by-id";
}

// ttyS nodes exist for every 8250 slot the kernel reserves; only those with a UART behind them
// are offered.
TEST(SerialDevices, PhantomPortsAreLeftOut)
{
    QTemporaryDir sys;
    const std::string root = sys.path().toStdString();
    const struct {
        const char *name;
        bool driver;
        const char *type; // serial-core port type, nullptr: no such attribute
        bool phantom;
    } cases[] = {
        {"ttyS0", true, "4", false},    // a 16550A answered
        {"ttyS1", true, "0", true},     // slot without a UART
        {"ttyS2", false, nullptr, true}, // no driver at all
        {"ttyUSB0", true, nullptr, false},
        {"ttyACM0", true, nullptr, false},
    };
    for (const auto &c : cases) {
        const std::string dir = root + "/class/tty/" + c.name;
        // A device/driver directory marks a bound driver. The type file holds the serial-core port
        // type, where "0" means no UART in the slot.
        std::filesystem::create_directories(dir + (c.driver ? "/device/driver" : ""));
        if (c.type)
            std::ofstream(dir + "/type") << c.type << "\n";
    }
    for (const auto &c : cases)
        EXPECT_EQ(IsPhantomSerialDevice(root, c.name), c.phantom) << c.name;
    // A name absent from sysfs counts as a phantom.
    EXPECT_TRUE(IsPhantomSerialDevice(root, "ttyS9")); // not in sysfs at all

    // This machine's own list holds no phantom either.
    for (const SerialDevice &d : ListSerialDevices())
        EXPECT_FALSE(IsPhantomSerialDevice("/sys", std::filesystem::path(d.path).filename().string())) << d.path;
}

// Adapters plugged in while the connection panel shows, or while another panel was in front,
// are listed without REFRESH.
TEST_F(Connect, DeviceListFollowsAdaptersThatComeAndGo)
{
    QTemporaryDir byId;
    serialByIdDir = byId.path().toStdString();
    // The ring holds one entry more than there are devices.
    const int listed = int(ListSerialDevices().size()) + 1;
    SetControls(0, kSimCom, 1, "127.0.0.1", "10001");
    ShowChildPanelTab(1);
    ShowChildPanelTab(2);
    // The ring is emptied while another tab is in front. Showing tab 1 again must refill it.
    RingDeleteItems(interfacepanel, INTERFACEP_DEVICE, 0, -1); // what a stale list would show
    ShowChildPanelTab(1);
    EXPECT_EQ(RingItemCount(interfacepanel, INTERFACEP_DEVICE), listed);

    RingDeleteItems(interfacepanel, INTERFACEP_DEVICE, 0, -1);
    // A new entry in the watched by-id directory makes the panel list again without REFRESH,
    // within 5 s.
    std::ofstream(byId.filePath("usb-Tinctor_Sim_4711-if00-port0").toStdString()) << "";
    EXPECT_TRUE(QTest::qWaitFor([&] { return RingItemCount(interfacepanel, INTERFACEP_DEVICE) == listed; }, 5000));
    serialByIdDir = "/dev/serial/by-id";
}

// REFRESH lists the ports that exist; stepping through the list with the keyboard puts each
// behind the COM number.
TEST_F(Connect, DeviceListOffersThePortsThatExist)
{
    SetControls(0, kSimCom, 1, "127.0.0.1", "10001");
    ShowChildPanelTab(1);
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_REFRESH));
    const std::vector<SerialDevice> devices = ListSerialDevices();
    // REFRESH fills the ring with every device plus one entry.
    ASSERT_EQ(RingItemCount(interfacepanel, INTERFACEP_DEVICE), int(devices.size()) + 1);
    QWidget *ring = Widget(interfacepanel, INTERFACEP_DEVICE);
    ring->setFocus();
    for (const SerialDevice &d : devices) {
        // Each Down key shows the next device, maps COM kSimCom to it and dims ACCEPT.
        QTest::keyClick(ring, Qt::Key_Down);
        EXPECT_EQ(ShownDevice(), d.path);
        EXPECT_EQ(ComDevicePath(kSimCom), d.path);
        EXPECT_TRUE(Dimmed(INTERFACEP_ACCEPT));
    }
    SetComDevicePath(kSimCom, "");
}

// The port is held by another program that left its lock file: the panel says which one; once
// it has gone, the same port opens.
TEST_F(Connect, PortHeldByAnotherProgramNamesIt)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(false));
    QProcess holder;
    // The shell opens the pseudo-terminal on fd 3 and then execs sleep. The process keeps the port
    // open under the name "sleep".
    holder.start("sh", {"-c", "exec 3<>\"$0\"; exec sleep 60", QString::fromStdString(sim.ptyPath)});
    ASSERT_TRUE(holder.waitForStarted());
    const std::string pid = std::to_string(holder.processId());
    const QDeadlineTimer deadline(5000);
    // Waits until the exec has happened, so the lock file names the right program.
    while (FileBytes("/proc/" + pid + "/comm") != "sleep\n" && !deadline.hasExpired())
        QTest::qWait(10);
    // The lock name is the path without "/dev/", with each "/" turned into "_": /dev/pts/3 becomes
    // LCK..pts_3.
    std::string lockName = sim.ptyPath.substr(std::string("/dev/").size());
    std::replace(lockName.begin(), lockName.end(), '/', '_');
    const std::string lock = "/var/lock/LCK.." + lockName;
    WriteFileBytes(lock, pid + "\nsleep\n");

    SetControls(0, kSimCom, 1, "127.0.0.1", "10001");
    ShowChildPanelTab(1);
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
    ExpectTimedOut();
    EXPECT_NE(ShownTextWith(sim.ptyPath + ": in use by sleep (PID " + pid + ")"), "");

    // With the holder gone and its lock removed, the same port opens.
    holder.kill();
    holder.waitForFinished();
    std::filesystem::remove(lock);
    ShowChildPanelTab(1);
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
    ExpectConnected();
}

// The adapter is pulled while connected and comes back under the same name: the next connect
// opens it again, without a restart.
TEST_F(Connect, UnpluggedPortSaysSoAndReopens)
{
    QTemporaryDir dev;
    const std::string link = dev.filePath("ttyUSB-sensor").toStdString();
    ASSERT_NO_FATAL_FAILURE(StartSim(false));
    Symlink(sim.ptyPath, link);
    SetComDevicePath(kSimCom, link);
    SetControls(0, kSimCom, 1, "127.0.0.1", "10001");
    ShowChildPanelTab(1);
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
    ExpectConnected();

    // Stopping the sim leaves the link pointing at a device that no longer exists.
    sim.Stop();
    ShowChildPanelTab(1);
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
    ExpectTimedOut();
    EXPECT_NE(ShownTextWith(link + ": no such device (unplugged?)"), "");

    ASSERT_NO_FATAL_FAILURE(StartSim(false));
    // The new sim has a new pseudo-terminal, and the link is repointed under the same name.
    Symlink(sim.ptyPath, link);
    SetComDevicePath(kSimCom, link);
    ShowChildPanelTab(1);
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
    ExpectConnected();
}


// A listening socket whose queue is full: the kernel drops further handshakes, so a connect to it
// neither succeeds nor fails until its time-out.
struct UnansweredServer {
    // port stays 0 if any step fails; the test asserts it is not 0.
    int listenFd = -1, fillFd = -1, port = 0;
    UnansweredServer()
    {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        // Port 0 makes the kernel choose, and getsockname reads the port back. The backlog of 0 is
        // filled by the next connection.
        if (::bind(listenFd, reinterpret_cast<sockaddr *>(&a), len) != 0 || ::listen(listenFd, 0) != 0 ||
            ::getsockname(listenFd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            return;
        fillFd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The loopback connect succeeds, and then the queue is full.
        if (::connect(fillFd, reinterpret_cast<sockaddr *>(&a), len) == 0)
            port = ntohs(a.sin_port);
    }
    ~UnansweredServer()
    {
        ::close(fillFd);
        ::close(listenFd);
    }
};

// Connecting to a server that does not answer keeps the window working: timers fire, the status
// counts the seconds, and CANCEL or Esc ends it at once; left alone it ends after 5 s as before.
TEST_F(Connect, ConnectingToASilentServerKeepsTheWindowWorkingAndCanBeCancelled)
{
    UnansweredServer server;
    ASSERT_NE(server.port, 0);
    enum Ending { Escape, CancelButton, TimeOut };
    for (Ending ending : {Escape, CancelButton, TimeOut}) {
        SCOPED_TRACE(ending);
        SetControls(1, 1, 1, "127.0.0.1", std::to_string(server.port));
        ShowChildPanelTab(1);
        int ticks = 0;
        std::vector<std::string> shown;
        QTimer tick;
        // Counts ticks during the connect and records each change of the status text.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            ++ticks;
            const std::string status = Status(interfacepanel, INTERFACEP_STATUS);
            if (shown.empty() || shown.back() != status)
                shown.push_back(status);
        });
        tick.start(50);
        double cancelled = 0;
        // After 1.3 s, CANCEL must be showing in place of TRY TO CONNECT before Esc or CANCEL is
        // used.
        if (ending != TimeOut)
            QTimer::singleShot(1300, [&] {
                cancelled = Timer();
                EXPECT_TRUE(IsCtrlVisible(interfacepanel, INTERFACEP_CANCEL));
                EXPECT_FALSE(IsCtrlVisible(interfacepanel, INTERFACEP_TRYTOCONNECT));
                if (ending == Escape)
                    QTest::keyClick(Widget(interfacepanel, INTERFACEP_PORTNUMBER), Qt::Key_Escape);
                else
                    Click(INTERFACEP_CANCEL);
            });
        const double start = Timer();
        ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
        const double took = Timer() - start;
        tick.stop();

        EXPECT_LT(ret, 0);
        ExpectTimedOut();
        EXPECT_TRUE(IsCtrlVisible(interfacepanel, INTERFACEP_TRYTOCONNECT));
        EXPECT_FALSE(IsCtrlVisible(interfacepanel, INTERFACEP_CANCEL));
        EXPECT_NE(std::find(shown.begin(), shown.end(), "connecting \u2026 1 s"), shown.end());
        // At least half of the 50 ms ticks must have fired. A 5 s connect expects 100 and needs
        // 50.
        EXPECT_GE(ticks, int(took / 0.05) / 2) << "the event loop stood still for part of " << took << " s";
        if (ending == TimeOut) {
            // Left alone, the connect lasts at least tcpConnectTimeoutMs, returns -11 and counts
            // up to "4 s".
            EXPECT_GE(took, tcpConnectTimeoutMs / 1000.0);
            EXPECT_EQ(ret, -11);
            EXPECT_STREQ(szStatus, "TimeOutError ");
            EXPECT_NE(std::find(shown.begin(), shown.end(), "connecting \u2026 4 s"), shown.end());
        } else {
            ASSERT_GT(cancelled, 0);
            // Cancelling must end the connect within 1 s and say so on the panel.
            EXPECT_LT(Timer() - cancelled, 1.0) << "cancel did not end the connect at once";
            EXPECT_NE(ShownTextWith("connecting cancelled"), "");
        }
    }
}

// The server or the adapter goes away during GO and is back 3 s later. Reconnecting on: the
// program says what it does and the frames come again without the operator. Off: TIMEOUT and GO
// ends (over TCP/IP after the popup).
TEST_F(Connect, LinkLostDuringGoIsReconnectedOnlyWhenAsked)
{
    QTemporaryDir dev;
    const QString link = dev.filePath("ttyUSB-sensor");
    const struct {
        bool tcp, reconnect;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const auto &c : cases) {
        const bool reconnect = c.reconnect;
        SCOPED_TRACE(std::string(c.tcp ? "TCP/IP, " : "RS-232, ") + (reconnect ? "reconnecting on" : "reconnecting off"));
        if (c.tcp)
            ASSERT_NO_FATAL_FAILURE(StartSim(true));
        else
            ASSERT_TRUE(sim.Start(false, true, {"--id", kSimId, "--pty-link", link})) << sim.error.toStdString();
        const int port = sim.tcpPort;
        SetComDevicePath(kSimCom, link.toStdString());
        SetControls(c.tcp ? 1 : 0, kSimCom, 1, "127.0.0.1", std::to_string(port));
        ShowChildPanelTab(1);
        // RECONNECT toggles, so it is clicked only when its state differs from the case.
        if ((GetCtrlInt(interfacepanel, INTERFACEP_RECONNECT) != 0) != reconnect) {
            ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_RECONNECT));
        }
        EXPECT_EQ(reconnectAutomatically, reconnect);
        ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
        ExpectConnected();
        PopupSeamClear();

        // `back` is the sim that takes the lost one's place, on the same port or link.
        SimProcess back;
        back.onFailure = sim.onFailure;
        std::vector<std::string> shown;
        double goneAt = 0, retryingAt = 0;
        bool backAgain = false, stoppedByTest = false;
        const double start = Timer();
        QTimer driver;
        QObject::connect(&driver, &QTimer::timeout, [&] {
            const std::string status = Status(datapanel, DATAP_STATUS);
            if (shown.empty() || shown.back() != status)
                shown.push_back(status);
            // Notes when the data status first starts with "link lost".
            if (retryingAt == 0 && status.rfind("link lost", 0) == 0)
                retryingAt = Timer();
            // After five data requests the sim is stopped, once. Three seconds after retrying
            // began, `back` starts. GO ends when `back` has answered five data requests, or after
            // 30 s.
            if (goneAt == 0 && CountRequests(CMD_GET_DATA) >= 5) {
                sim.Stop();
                goneAt = Timer();
            } else if (retryingAt > 0 && !backAgain && Timer() - retryingAt >= 3) {
                backAgain = c.tcp ? back.Start(false, false, {"--port", QString::number(port), "--id", kSimId})
                                  : back.Start(false, true, {"--pty-link", link, "--id", kSimId});
                EXPECT_TRUE(backAgain) << back.error.toStdString();
            } else if ((backAgain && CountRequests(back, CMD_GET_DATA) >= 5) || Timer() - start > 30) {
                stoppedByTest = true;
                sensor::poll = 0; // as STOP does
            }
        });
        driver.start(100);
        // Clicking GO returns only when the live loop ends.
        ASSERT_NO_FATAL_FAILURE(ClickOn(mainpanel, MAINP_GO));
        driver.stop();

        EXPECT_GT(goneAt, 0);
        if (reconnect) {
            EXPECT_LT(Timer() - start, 30) << "GO did not resume";
            EXPECT_GE(CountRequests(back, CMD_GET_DATA), 5);
            EXPECT_TRUE(PopupSeamRecords().empty());
            // The status must have shown reconnecting, then the sim id again.
            EXPECT_NE(std::find(shown.begin(), shown.end(), "link lost: reconnecting (2)"), shown.end())
                << testing::PrintToString(shown);
            EXPECT_EQ(shown.back(), kSimId) << "the status still says the link is lost";
            // Clicking RECONNECT turns it off again for the next case.
            ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_RECONNECT));
            EXPECT_FALSE(reconnectAutomatically);
        } else {
            // Without reconnecting, GO ends by itself with one TCP Client popup and TIMEOUT.
            EXPECT_FALSE(stoppedByTest) << "GO went on after the server had gone";
            EXPECT_EQ(retryingAt, 0);
            ASSERT_EQ(PopupSeamRecords().size(), 1u);
            EXPECT_EQ(PopupSeamRecords()[0].title, "TCP Client");
            EXPECT_EQ(PopupSeamRecords()[0].text, "Server has closed connection!");
            ExpectTimedOut();
        }
        back.Stop();
    }
}

// Reconnecting on, the server closes the connection while nothing runs: no popup, and the link
// is open again within a few seconds.
TEST_F(Connect, ServerClosingWhileIdleIsReconnected)
{
    ASSERT_NO_FATAL_FAILURE(StartSim(true));
    SetControls(1, 1, 1, "127.0.0.1", std::to_string(sim.tcpPort));
    ShowChildPanelTab(1);
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_RECONNECT));
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_TRYTOCONNECT));
    ExpectConnected();
    PopupSeamClear();
    // A new conversation handle shows that a fresh connection was made.
    const uint32_t before = g_hconversation;
    sim.Control("close");
    const QDeadlineTimer deadline(10000);
    // Waits up to 10 s for the link to be open on a new handle.
    while (!(tcpcon == 1 && g_hconversation != before) && !deadline.hasExpired())
        QTest::qWait(20);
    EXPECT_EQ(tcpcon, 1);
    EXPECT_NE(g_hconversation, before);
    EXPECT_EQ(Status(interfacepanel, INTERFACEP_STATUS), "reconnected");
    EXPECT_TRUE(PopupSeamRecords().empty());
    // Clicking RECONNECT turns it off again.
    ASSERT_NO_FATAL_FAILURE(Click(INTERFACEP_RECONNECT));
}

// A program directory holding both files: the next start shows the list and connects with the
// saved settings.
TEST(ConnectStartup, ReadsServerListAndSettings)
{
    // Popups are recorded here, as this test has no fixture.
    PopupSeamEnable(true);
    SimProcess sim;
    sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    ASSERT_TRUE(sim.Start(true, false, {"--id", kSimId})) << sim.error.toStdString();
    QTemporaryDir dir;
    WriteFileBytes(dir.filePath("IPComboBox.cfg").toStdString(), FormatServerList({"127.0.0.1", "hall-2.example"}));
    WriteFileBytes(dir.filePath("ComSettings.cfg").toStdString(),
                   "1\n1\n2\n127.0.0.1\n" + std::to_string(sim.tcpPort) + "\n");
    StartOptions opts;
    opts.resourcePath = TINCTOR_UIR_PATH;
    opts.programDir = dir.path().toStdString();
    // StartProgram reads both files from the program directory and connects with the saved TCP/IP
    // settings.
    ASSERT_EQ(StartProgram(opts), 0);

    EXPECT_EQ(ServerEntries(), (std::vector<std::string>{"127.0.0.1", "hall-2.example"}));
    EXPECT_EQ(GetCtrlInt(interfacepanel, INTERFACEP_SELECTBAUDRATE), 2);
    EXPECT_FALSE(IsCtrlVisible(interfacepanel, INTERFACEP_SELECTCOMPORT));
    EXPECT_EQ(GetCtrlString(interfacepanel, INTERFACEP_STATUS), kSimId);
    EXPECT_FALSE(IsCtrlDimmed(interfacepanel, INTERFACEP_ACCEPT));

    // Serial devices are looked for once RS-232 is chosen, not at a TCP/IP start.
    EXPECT_EQ(RingItemCount(interfacepanel, INTERFACEP_DEVICE), 0);
    EXPECT_FALSE(IsCtrlVisible(interfacepanel, INTERFACEP_DEVICE));
    SetCtrlVal(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL, 0);
    Commit(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL);
    // Choosing RS-232 lists the devices: every device plus one entry.
    EXPECT_EQ(RingItemCount(interfacepanel, INTERFACEP_DEVICE), int(ListSerialDevices().size()) + 1);
    EXPECT_TRUE(IsCtrlVisible(interfacepanel, INTERFACEP_DEVICE));
    // Shuts the program down, since no fixture does so here.
    ShutdownProgram();
}

} // namespace
