// The program's link against tinctor-sim, over TCP on loopback and over a pseudo-terminal as
// COM port: complete exchanges, every injected misbehaviour, closing and connect errors.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <ostream>

#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "link/transport.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/rs232.h"
#include "platform/tcp.h"
#include "support/program_panels.h"
#include "support/sim_process.cpp"

namespace {

constexpr int kSimCom = 9; // COM number mapped to the sim's pseudo-terminal

enum Line { TCP, RS232 };

const char *LineName(Line line) { return line == TCP ? "Tcp" : "Rs232"; }

std::vector<uint16_t> Words(const QString &line)
{
    std::vector<uint16_t> out;
    for (const QString &w : line.split(' ', Qt::SkipEmptyParts))
        out.push_back(static_cast<uint16_t>(w.toUInt()));
    return out;
}

// Waits, processing events, until cond() holds or `seconds` pass.
template <class Cond> bool WaitUntil(Cond cond, double seconds)
{
    const double end = Timer() + seconds;
    while (!cond()) {
        const double left = end - Timer();
        if (left <= 0)
            return false;
        WaitForEvents(left);
    }
    return true;
}

// One sim per test, the program's link connected to it.
class SimLink {
public:
    SimLink()
    {
        sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
        InstallLinkProbe();
    }

    void Connect(Line line, const QStringList &simOptions = {})
    {
        line_ = line;
        ASSERT_TRUE(sim.Start(line == TCP, line == RS232, simOptions)) << sim.error.toStdString();
        if (line == TCP) {
            ASSERT_NO_FATAL_FAILURE(ConnectTcp(sim.tcpPort));
        } else {
            Reset();
            ASSERT_TRUE(ConnectPty(kSimCom, sim.ptyPath)) << szStatus;
        }
        ASSERT_GE(ret, 0);
        sensor::poll = 1;
    }

    // The program's TCP link to `port` on loopback (the sim or a server in front of it).
    void ConnectTcp(int port)
    {
        line_ = TCP;
        Reset();
        comprotocol = PROTOCOL_TCP;
        std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
        std::snprintf(portNumStr, sizeof portNumStr, "%d", port);
        portNum = port;
        InitTCP_IP();
        ASSERT_EQ(tcpcon, 1) << szStatus;
        sensor::poll = 1;
    }

    ~SimLink()
    {
        if (line_ == TCP && tcpcon)
            DisconnectFromTCPServer(g_hconversation);
        tcpcon = 0;
        g_hconversation = 0;
        if (line_ == RS232)
            CloseCom(kSimCom);
        bytesToRead = 0;
    }

    // Writes teach-table row `row` from pp and checks its echo, as a parameter send does.
    void WriteRow(int row)
    {
        order = CMD_WRITE_ROW;
        FillTxBuf(CMD_WRITE_ROW, static_cast<uint16_t>(row), 0, 0);
        FlushLink();
        SendFrame();
        CheckEcho(9);
    }

    void ReadData()
    {
        order = CMD_GET_DATA;
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead == 0) {
            GetRxBufData();
            CopyDatatoVars();
        }
    }

    void ExpectTimeoutHandled()
    {
        EXPECT_EQ(comecho, 0);
        EXPECT_EQ(sensor::poll, 0);
        EXPECT_STREQ(linkStatusText, "TIMEOUT");
    }

    SimProcess sim;

private:
    void Reset()
    {
        PopupSeamEnable(true);
        PopupSeamClear();
        linkStatusText[0] = '\0';
        comecho = 1;
    }

    Line line_ = TCP;
};

void FillRow(int row, uint16_t base)
{
    for (int k = 0; k < 7; ++k)
        pp[30 + 7 * row + k] = static_cast<uint16_t>(base + k);
}

class LinkSystem : public ::testing::TestWithParam<Line> {};

// Reads, writes, data frames and auto-send stop go through unchanged, and the sim's memory
// ends as the program meant.
TEST_P(LinkSystem, CompleteExchangesReachTheSensor)
{
    SimLink link;
    ASSERT_NO_FATAL_FAILURE(link.Connect(GetParam()));

    order = CMD_READ_PARA;
    FillTxBuf(CMD_READ_PARA, 1, 0, 0);
    Befehl3plus4();
    EXPECT_EQ(bytesToRead, 0);
    EXPECT_EQ(paraPower, 500);
    EXPECT_EQ(paraMaxVecNo, 31);

    FillRow(5, 1000);
    link.WriteRow(5);
    EXPECT_EQ(comecho, 1);
    const std::vector<uint16_t> ram = Words(link.sim.Control("dump ram").value(0));
    ASSERT_EQ(ram.size(), 247u);
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(ram[30 + 35 + k], 1000 + k);

    // The sim's target 0 is the colour taught in row 0; switching it moves the hit to row 1.
    link.ReadData();
    ASSERT_EQ(bytesToRead, 0);
    EXPECT_EQ(dataCOL, 0);
    EXPECT_GT(dataR, dataG);
    link.sim.Control("target 1");
    link.ReadData();
    ASSERT_EQ(bytesToRead, 0);
    EXPECT_EQ(dataCOL, 1);

    StopAutoSend();
    ASSERT_TRUE(link.sim.WaitForFrames(false, 4, 5.0));
    const std::vector<SimFrame> log = link.sim.Log();
    ASSERT_FALSE(log.empty());
    EXPECT_FALSE(log.back().tx) << "auto-send stop is not answered";
    EXPECT_EQ(log.back().bytes.left(6).toHex().toStdString(), "005500320000");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(szWriteBuf), frameBytes), log.back().bytes);
    EXPECT_EQ(link.sim.Control("dump autosend").value(0), "0");
}

struct FaultCase {
    Line line;
    const char *fault;
    bool accepted;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << LineName(c.line) << " \"" << c.fault << "\"" << (c.accepted ? " accepted" : " time-out");
}

class LinkFault : public ::testing::TestWithParam<FaultCase> {};

// A row write whose answer the sim spoils; good answers leave the link as it was, bad ones
// run the time-out handling.
TEST_P(LinkFault, EchoCheckJudgesTheAnswer)
{
    const FaultCase c = GetParam();
    SimLink link;
    ASSERT_NO_FATAL_FAILURE(link.Connect(c.line, {"--fault", c.fault}));
    FillRow(12, 2000);
    link.WriteRow(12);
    if (c.accepted) {
        EXPECT_EQ(comecho, 1);
        EXPECT_EQ(sensor::poll, 1);
        EXPECT_EQ(bytesToRead, 0);
    } else {
        link.ExpectTimeoutHandled();
        EXPECT_EQ(connectionPanelShownCount > 0, true);
    }
}

const FaultCase kQuickFaults[] = {
    {TCP, "none", true},            {RS232, "none", true},
    {TCP, "mark", false},           {RS232, "mark", false},
    {TCP, "echo", false},           {RS232, "echo", false},
    {TCP, "long", true},            {RS232, "long", false}, // TCP takes only the first 36 bytes
    {TCP, "surplus", true},         {RS232, "surplus", false},
    {TCP, "pieces 6 300", true},    {RS232, "pieces 6 300", true},
    {TCP, "echo code 2 row 11", true}, // a fault for another row leaves this one alone
};

// Real 3-second waits: kept to one case per outcome and line.
const FaultCase kTimeoutFaults[] = {
    {RS232, "pieces 4 2900", true}, {TCP, "pieces 4 2900", true},
    {RS232, "pieces 4 3100", false}, {TCP, "pieces 4 3100", false},
    {TCP, "noanswer", false},       {RS232, "short", false},
};

std::string CaseName(const ::testing::TestParamInfo<FaultCase> &info)
{
    std::string name = std::string(LineName(info.param.line)) + "_";
    for (const char *p = info.param.fault; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Quick, LinkFault, ::testing::ValuesIn(kQuickFaults), CaseName);
INSTANTIATE_TEST_SUITE_P(SlowTimeout, LinkFault, ::testing::ValuesIn(kTimeoutFaults), CaseName);
INSTANTIATE_TEST_SUITE_P(Line, LinkSystem, ::testing::Values(TCP, RS232),
                         [](const auto &info) { return std::string(LineName(info.param)); });

// 40 bytes over TCP: the first 36 are the answer; the 4 after it are dropped while nothing is
// pending (the live loop's 10 ms pause), so the next answer starts clean.
TEST(LinkTcp, SurplusBytesAreDroppedBetweenExchanges)
{
    SimLink link;
    ASSERT_NO_FATAL_FAILURE(link.Connect(TCP, {"--fault", "surplus at 1"}));
    link.ReadData();
    ASSERT_EQ(bytesToRead, 0);
    EXPECT_EQ(databuf[0], 0x00AA);
    DelayWithEvents(0.01);
    link.ReadData();
    ASSERT_EQ(bytesToRead, 0);
    EXPECT_EQ(databuf[0], 0x00AA);
    EXPECT_EQ(databuf[1], CMD_GET_DATA);
    EXPECT_EQ(dataCOL, 0);
}

TEST(LinkTcp, ServerClosingTellsTheOperator)
{
    SimLink link;
    ASSERT_NO_FATAL_FAILURE(link.Connect(TCP, {"--fault", "close 1"}));
    link.ReadData();
    EXPECT_EQ(bytesToRead, 0) << "the last request is still answered";
    ASSERT_TRUE(WaitUntil([] { return tcpcon == 0; }, 5.0));
    EXPECT_EQ(g_hconversation, 0u);
    ASSERT_FALSE(PopupSeamRecords().empty());
    EXPECT_EQ(PopupSeamRecords().back().title, "TCP Client");
    EXPECT_EQ(PopupSeamRecords().back().text, "Server has closed connection!");
}

// Texts of the connection panel's tables for the results our platform can give.
const std::map<int, std::string> kTcpTexts = {
    {-2, "UnableToEstablishConnection"}, {-4, "FailedToConnect"}, {-9, "InvalidParameter"},
    {-11, "TimeOutError "}, {-12, "NoConnectionEstablished "}, {-13, "GeneralIOErr"}, {-14, "ConnectionClosed"},
};
const std::map<int, std::string> kRs232Texts = {
    {-1, "Unknown system error"}, {-2, "Invalid port number"}, {-3, "Port is not open"},
    {-4, "Unknown I/0 error"}, {-6, "No serial port found"}, {-7, "Cannot open port"}, {-99, "Timeout"},
};

TEST(LinkConnect, RefusedServerGivesTheTableText)
{
    PopupSeamEnable(true);
    QTcpServer probe; // a port that was free a moment ago and has no listener now
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    portNum = probe.serverPort();
    probe.close();
    comprotocol = PROTOCOL_TCP;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    InitTCP_IP();
    ASSERT_LT(ret, 0);
    EXPECT_EQ(tcpcon, 0);
    ASSERT_TRUE(kTcpTexts.count(ret)) << "unexpected result " << ret;
    EXPECT_EQ(std::string(szStatus), kTcpTexts.at(ret));
    EXPECT_STREQ(linkStatusText, szStatus);
}

TEST(LinkConnect, MissingSerialDeviceGivesTheTableText)
{
    comprotocol = PROTOCOL_RS232;
    comport = kSimCom + 1;
    SetComDevicePath(comport, "/nonexistent/tinctor-com");
    InitRS232();
    ASSERT_LT(ret, 0);
    const std::string expected = kRs232Texts.count(ret) ? kRs232Texts.at(ret) : "RS-232 error!";
    EXPECT_EQ(std::string(szStatus), expected);
    EXPECT_STREQ(linkStatusText, szStatus);
}


// A real serial-to-Ethernet server in front of the sim's serial line: the TCP mode of the
// program as it meets a sensor in the field.
class Ser2net {
public:
    ~Ser2net()
    {
        if (proc_.state() != QProcess::NotRunning) {
            proc_.terminate();
            if (!proc_.waitForFinished(3000))
                proc_.kill();
            proc_.waitForFinished(3000);
        }
    }

    // Serves `device` on a free loopback port; returns the port, or 0 with the reason in error.
    int Start(const std::string &device)
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return 0;
        const int port = probe.serverPort();
        probe.close();
        QFile cfg(dir_.filePath("ser2net.yaml"));
        if (!cfg.open(QIODevice::WriteOnly))
            return 0;
        cfg.write(QString("%YAML 1.1\n---\nconnection: &sim\n"
                          "  accepter: tcp,127.0.0.1,%1\n"
                          "  connector: serialdev,%2,19200n81,local\n")
                      .arg(port)
                      .arg(QString::fromStdString(device))
                      .toUtf8());
        cfg.close();
        proc_.setProcessChannelMode(QProcess::MergedChannels);
        proc_.start(Path(), {"-n", "-d", "-u", "-P", dir_.filePath("ser2net.pid"), "-c", cfg.fileName()});
        if (!proc_.waitForStarted(5000)) {
            error = proc_.errorString();
            return 0;
        }
        // Ready once it accepts a connection.
        QDeadlineTimer deadline(5000);
        for (;;) {
            QTcpSocket s;
            s.connectToHost("127.0.0.1", static_cast<quint16>(port));
            if (s.waitForConnected(500))
                return port;
            if (deadline.hasExpired() || proc_.state() == QProcess::NotRunning) {
                error = "ser2net did not listen: " + QString::fromLocal8Bit(proc_.readAll());
                return 0;
            }
            QThread::msleep(20);
        }
    }

    static QString Path()
    {
        return QStandardPaths::findExecutable("ser2net", {"/usr/sbin", "/usr/local/sbin", "/usr/bin", "/sbin"});
    }

    QString error;

private:
    QTemporaryDir dir_;
    QProcess proc_;
};

TEST(LinkSer2net, ExchangesThroughARealSerialServer)
{
    if (Ser2net::Path().isEmpty())
        GTEST_SKIP() << "ser2net is not installed (scripts/install-deps installs it)";
    SimLink link;
    ASSERT_TRUE(link.sim.Start(false, true)) << link.sim.error.toStdString();
    Ser2net server;
    const int port = server.Start(link.sim.ptyPath);
    ASSERT_GT(port, 0) << server.error.toStdString();
    ASSERT_NO_FATAL_FAILURE(link.ConnectTcp(port));

    order = CMD_READ_PARA;
    FillTxBuf(CMD_READ_PARA, 1, 0, 0);
    Befehl3plus4();
    EXPECT_EQ(bytesToRead, 0);
    EXPECT_EQ(paraPower, 500);

    FillRow(7, 3000);
    link.WriteRow(7);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(Words(link.sim.Control("dump ram").value(0)).at(30 + 49 + 6), 3006);

    link.ReadData();
    ASSERT_EQ(bytesToRead, 0);
    EXPECT_EQ(dataCOL, 0);

    link.sim.Control("fault echo at 1");
    link.WriteRow(7);
    link.ExpectTimeoutHandled();
}

} // namespace
