// The link over a real pseudo-terminal (RS-232 side) and a loopback TCP server in this process.
#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "link/transport.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/rs232.h"
#include "platform/tcp.h"
#include "support/link_probe.h"
#include "support/live_heap.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const int testCom = 9;

// Checks cond, then blocks in WaitForEvents for no longer than the time left, so Qt timers and
// socket signals are handled while waiting. It returns cond's final value, so a condition that
// turns true right at the deadline still counts as met.
bool WaitFor(const std::function<bool()> &cond, double seconds = 2.0)
{
    const double end = Timer() + seconds;
    while (!cond() && Timer() < end)
        WaitForEvents(end - Timer());
    return cond();
}

// Puts the link globals into a known state before each test: the popup seam is enabled and its
// records cleared, status text and panel count are emptied, both frame buffers are zeroed, and the
// echo and poll flags are set to 1. The flags start at 1 so that a failed exchange shows as both
// dropping to 0.
void ResetLink()
{
    PopupSeamEnable(true);
    PopupSeamClear();
    InstallLinkProbe();
    linkStatusText[0] = 0;
    connectionPanelShownCount = 0;
    linkState = {.comecho = 1, .poll = 1};
    bytesToRead = 0;
    std::memset(szWriteBuf, 0, sizeof szWriteBuf);
    std::memset(szReadBuf, 0, sizeof szReadBuf);
}

// How a failed exchange looks to the operator: echo and poll flags cleared, status "TIMEOUT", and
// the connection panel shown exactly once.
void ExpectTimeoutShown()
{
    EXPECT_EQ(comecho, 0);
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    EXPECT_EQ(connectionPanelShownCount, 1);
}

// The sensor's answer to the last request is the sent frame (frameBytes long) with byte 1 changed
// to 0xAA. The request carries 0x55 in that byte.
std::string EchoOfRequest()
{
    std::string echo(reinterpret_cast<const char *>(szWriteBuf), frameBytes);
    echo[1] = static_cast<char>(0xAA);
    return echo;
}

// The sensor's end of a serial line: the master side of a pseudo-terminal.
class SerialLinkTest : public ::testing::Test {
protected:
    // File descriptor of the pseudo-terminal master; it is -1 until SetUp opens it.
    int master = -1;

    void SetUp() override
    {
        ResetLink();
        master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(grantpt(master), 0);
        ASSERT_EQ(unlockpt(master), 0);
        // Non-blocking, so the read in SensorReads returns at once when nothing is waiting,
        // instead of stalling WaitFor's loop.
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        // testCom is mapped to the slave side, so InitRS232 opens the terminal whose master this
        // test holds; baud index 4 is 115200, as BaudRateOf shows below.
        SetComDevicePath(testCom, ptsname(master));
        comprotocol = PROTOCOL_RS232;
        comport = testCom;
        baudrate = 4;
        InitRS232();
        ASSERT_EQ(ret, 0) << ComLastErrorText(testCom);
    }
    void TearDown() override
    {
        // The mapping is cleared before the master is closed, so a later test using testCom does
        // not reach this terminal.
        CloseCom(testCom);
        SetComDevicePath(testCom, "");
        close(master);
    }
    // The whole string must go out in one write; a short write fails the test.
    void SensorWrites(const std::string &bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
    // Collects what the program sent, in reads of up to 64 bytes, until at least n bytes are in or
    // WaitFor's 2 s pass. The result may be shorter than n, or longer if extra bytes arrive.
    std::string SensorReads(size_t n)
    {
        std::string got;
        WaitFor([&] {
            char buf[64];
            const ssize_t r = read(master, buf, sizeof buf);
            if (r > 0)
                got.append(buf, r);
            return got.size() >= n;
        });
        return got;
    }
};

TEST_F(SerialLinkTest, AnswerInPiecesIsTakenAsSoonAsComplete)
{
    pp[0] = 0xFFFF;
    FillTxBuf(CMD_WRITE_PARA, 1, 0, 0);
    SendFrame();
    const std::string echo = EchoOfRequest();
    // The request must be on the wire before any answer is scheduled; byte 1 holds 0x55, where the
    // echo puts 0xAA.
    ASSERT_EQ(SensorReads(frameBytes).substr(0, 4), std::string("\x00\x55\x00\x01", 4));
    // The answer arrives in two parts: 10 bytes at 50 ms and the rest at 150 ms. Both timers fire
    // inside CheckEcho's event wait.
    QTimer::singleShot(50, [&] { SensorWrites(echo.substr(0, 10)); });
    QTimer::singleShot(150, [&] { SensorWrites(echo.substr(10)); });
    CheckEcho(18);
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(bytesToRead, 0);
    // Woken by the serial data, not by the 3 s limit.
    EXPECT_LT(tdiff, 2.0);
}

TEST_F(SerialLinkTest, WrongLengthsFailTheExchange)
{
    FillTxBuf(CMD_STORE_EEPROM, 0, 0, 0);
    SendFrame();
    // bytesToRead counts down from frameBytes (36) as bytes arrive, so one surplus byte leaves it
    // at 36 - 37 = -1. This fails the exchange.
    SensorWrites(EchoOfRequest() + "X");
    CheckEcho(2);
    EXPECT_EQ(bytesToRead, -1);
    ExpectTimeoutShown();

    ResetLink();
    FlushLink();
    // Only 20 of 36 bytes come, so WaitAnswer runs its full 0.2 s and leaves 36 - 20 = 16
    // outstanding.
    SensorWrites(EchoOfRequest().substr(0, 20));
    WaitAnswer(0.2);
    EXPECT_EQ(bytesToRead, 16);
    EXPECT_GT(tdiff, 0.2);
}

TEST_F(SerialLinkTest, ReadExchangeDecodesTheBlock)
{
    // Preset to 5, so the decode is seen to replace it with the answer's 40.
    paraMaxVecNo = 5;
    order = CMD_READ_PARA;
    FillTxBuf(CMD_READ_PARA, 1, 0, 0);
    std::string answer(frameBytes, '\0');
    // Answer words are big-endian byte pairs. Word 0 = 0x00AA is the mark, word 1 = 3 is the code,
    // word 2 = 1 is the block, word 3 = 0x03E8 = 1000 goes to paraPower, and the low byte of word
    // 9 (byte 19) gives MAXCOL-No.
    answer[1] = static_cast<char>(0xAA), answer[3] = 3, answer[5] = 1;
    answer[6] = 0x03, answer[7] = 0xE8; // power 1000
    answer[19] = 40;                     // MAXCOL-No. 40
    SensorWrites("stale");               // flushed before the request
    // The stale bytes are in the input queue before the exchange starts, so Befehl3plus4 must
    // flush them; otherwise they would be read as the start of the answer.
    WaitFor([] { return GetInQLen(testCom) >= 5; });
    QTimer::singleShot(20, [&] { SensorWrites(answer); });
    Befehl3plus4();
    EXPECT_EQ(bytesToRead, 0);
    EXPECT_EQ(paraPower, 1000);
    EXPECT_EQ(paraMaxVecNo, 40);
}

TEST(SerialOpen, FailuresShowTheTableText)
{
    ResetLink();
    comprotocol = PROTOCOL_RS232;
    SetComDevicePath(testCom, "/nonexistent/ttyX");
    comport = testCom;
    // A path that cannot be opened gives RS232_NO_PORT_FOUND, and the table text reaches both
    // szStatus and linkStatusText.
    InitRS232();
    EXPECT_EQ(ret, RS232_NO_PORT_FOUND);
    EXPECT_STREQ(szStatus, "No serial port found");
    EXPECT_STREQ(linkStatusText, "No serial port found");
    EXPECT_NE(ComLastErrorText(testCom), "");
    SetComDevicePath(testCom, "");

    // Port number 0 is refused before any open is tried.
    comport = 0;
    InitRS232();
    EXPECT_STREQ(szStatus, "Invalid port number");
    SetPopupTimeout();
    EXPECT_STREQ(linkStatusText, "TIMEOUT");

    EXPECT_STREQ(Rs232ErrorText(-5), "RS-232 error!");
    EXPECT_STREQ(Rs232ErrorText(-99), "Timeout");
    EXPECT_STREQ(TcpErrorText(-11), "TimeOutError ");
    EXPECT_STREQ(TcpErrorText(-20), "InfoNotAvailable");
    EXPECT_STREQ(TcpErrorText(-21), "Connection to server failed");
    EXPECT_EQ(BaudRateOf(4), 115200);
    EXPECT_EQ(BaudRateOf(7), 19200);
}

// A server in this process plays the serial-to-TCP box in front of the sensor.
class TcpLinkTest : public ::testing::Test {
protected:
    QTcpServer server;
    // The accepted connection, owned by server; it is nullptr until SetUp takes it.
    QTcpSocket *peer = nullptr;
    // Called once per complete request frame; when empty, the server stays silent.
    std::function<void(QTcpSocket *, const QByteArray &)> onRequest;

    void SetUp() override
    {
        ResetLink();
        // Listening on an OS-chosen loopback port; InitTCP_IP connects to it, and WaitFor runs the
        // event loop so the server can see the connection.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        comprotocol = PROTOCOL_TCP;
        std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
        portNum = server.serverPort();
        InitTCP_IP();
        ASSERT_EQ(ret, 0);
        ASSERT_EQ(tcpcon, 1);
        ASSERT_TRUE(WaitFor([&] { return server.hasPendingConnections(); }));
        peer = server.nextPendingConnection();
        // Splits the incoming stream into frameBytes-sized requests. A partial frame stays
        // buffered until its rest arrives, and several frames in one read each get their own call.
        QObject::connect(peer, &QTcpSocket::readyRead, [this] {
            while (peer->bytesAvailable() >= frameBytes) {
                const QByteArray req = peer->read(frameBytes);
                if (onRequest)
                    onRequest(peer, req);
            }
        });
    }
    void TearDown() override
    {
        // ServerClosingTellsTheOperator leaves tcpcon at 0, so disconnecting is skipped there.
        if (tcpcon)
            DisconnectFromTCPServer(g_hconversation);
        tcpcon = 0;
        g_hconversation = 0;
        PopupSeamEnable(false);
    }
};

QByteArray Echo(QByteArray req)
{
    req[1] = static_cast<char>(0xAA);
    return req;
}

TEST_F(TcpLinkTest, SurplusBytesAreDroppedNotTakenAsTheNextAnswer)
{
    int requests = 0;
    // Only the first answer carries 4 junk bytes. Row 1's exchange must still read its own echo,
    // with the row in byte 5, instead of starting at the junk.
    onRequest = [&](QTcpSocket *s, const QByteArray &req) {
        s->write(Echo(req) + (requests++ == 0 ? QByteArray("JUNK") : QByteArray()));
    };
    for (uint16_t row : {0, 1}) {
        SCOPED_TRACE(row);
        FillTxBuf(CMD_WRITE_ROW, row, 0, 0);
        SendFrame();
        CheckEcho(9);
        EXPECT_EQ(comecho, 1);
        EXPECT_EQ(szReadBuf[5], row);
    }
}

TEST_F(TcpLinkTest, SilentServerTimesOutAndTheConnectionStaysUsable)
{
    // With no answer, GetDataFrame waits out answerTimeout and bytesToRead stays at frameBytes.
    // The connection remains up, and the next exchange, answered this time, completes.
    onRequest = nullptr;
    FillTxBuf(CMD_GET_DATA, 0, 0, 0);
    GetDataFrame();
    EXPECT_EQ(bytesToRead, frameBytes);
    EXPECT_GT(tdiff, answerTimeout);
    EXPECT_EQ(tcpcon, 1);

    onRequest = [](QTcpSocket *s, const QByteArray &req) { s->write(Echo(req)); };
    GetDataFrame();
    EXPECT_EQ(bytesToRead, 0);
}

TEST_F(TcpLinkTest, ServerClosingTellsTheOperator)
{
    // The program notices the close only through the event loop, hence the wait; it then clears
    // the handle and shows one popup with the table text.
    peer->close();
    ASSERT_TRUE(WaitFor([] { return tcpcon == 0; }));
    EXPECT_EQ(g_hconversation, 0u);
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].title, "TCP Client");
    EXPECT_EQ(PopupSeamRecords()[0].text, "Server has closed connection!");

    // An exchange on the closed link gets no answer, so bytesToRead stays at frameBytes.
    FillTxBuf(CMD_GET_DATA, 0, 0, 0);
    ArmAnswer();
    SendFrame();
    WaitAnswer(0.1);
    EXPECT_EQ(bytesToRead, frameBytes);
}

TEST_F(TcpLinkTest, TraceWritesEveryFrameInHex)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/trace.txt").toStdString();
    std::snprintf(linkTracePath, sizeof linkTracePath, "%s", path.c_str());
    linkTrace = true;
    onRequest = [](QTcpSocket *s, const QByteArray &req) { s->write(Echo(req)); };
    FillTxBuf(CMD_STORE_EEPROM, 0, 0, 0);
    SendFrame();
    CheckEcho(2);
    linkTrace = false;
    FILE *f = std::fopen(path.c_str(), "r");
    ASSERT_NE(f, nullptr);
    char line[256];
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    // Only the start of each line is checked: direction, byte count (36 = frameBytes on the way
    // out), then the first bytes in hex.
    EXPECT_NE(std::strstr(line, "out  36 00 55 00 06"), nullptr) << line;
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_NE(std::strstr(line, "in    0 00 AA 00 06"), nullptr) << line;
    std::fclose(f);
}

TEST(TcpConnect, FailuresShowTheTableText)
{
    ResetLink();
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    portNum = probe.serverPort();
    // The port was just in use and is now closed, so connecting to it is refused.
    probe.close(); // nobody listens there now
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    InitTCP_IP();
    EXPECT_LT(ret, 0);
    EXPECT_EQ(tcpcon, 0);
    EXPECT_STREQ(szStatus, "FailedToConnect");
    EXPECT_STREQ(linkStatusText, "FailedToConnect");

    // Port 0 is rejected as InvalidParameter.
    portNum = 0;
    InitTCP_IP();
    EXPECT_STREQ(szStatus, "InvalidParameter");
}

// Connected together, each link gets its own outcome: a refusing server between two listening
// ones fails alone, and the links that connect carry exchanges.
TEST(TcpConnect, SeveralAtOnceEachGetsItsOwnResult)
{
    QTcpServer first, refusing, last;
    ASSERT_TRUE(first.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(refusing.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(last.listen(QHostAddress::LocalHost));
    // The middle server is closed after its port is read, so that target gets a refusal while its
    // neighbours listen.
    const int closedPort = refusing.serverPort();
    refusing.close();
    // Each SensorLink carries its own connection state and buffers; OpenTcpLinks writes a result,
    // and for failures a reason, into each target.
    SensorLink links[4];
    std::vector<TcpLinkTarget> targets = {
        {&links[0], "127.0.0.1", first.serverPort(), 0, {}},
        {&links[1], "127.0.0.1", closedPort, 0, {}},
        {&links[2], "127.0.0.1", last.serverPort(), 0, {}},
        {&links[3], "127.0.0.1", 0, 0, {}},
    };
    OpenTcpLinks(targets);
    EXPECT_EQ(targets[0].result, 0);
    EXPECT_EQ(targets[1].result, TCP_FAILED_TO_CONNECT);
    EXPECT_NE(targets[1].reason.find("connection refused"), std::string::npos) << targets[1].reason;
    EXPECT_EQ(targets[2].result, 0);
    EXPECT_EQ(targets[3].result, TCP_INVALID_PARAMETER);
    EXPECT_EQ(links[1].tcpcon, 0);
    EXPECT_EQ(links[3].tcpcon, 0);

    // ASSERT so the exchange below only runs on links that are actually open.
    ASSERT_EQ(links[0].tcpcon, 1);
    ASSERT_EQ(links[2].tcpcon, 1);

    // Each open link is its own conversation: the third link's request is answered by its server.
    ASSERT_TRUE(WaitFor([&] { return last.hasPendingConnections(); }));
    QTcpSocket *peer = last.nextPendingConnection();
    QObject::connect(peer, &QTcpSocket::readyRead, [peer] {
        if (peer->bytesAvailable() >= frameBytes)
            peer->write(Echo(peer->read(frameBytes)));
    });
    uint16_t packet[anzpara] = {};
    // The request is built into link 2's own buffer from an all-zero packet; bytesToRead 0
    // afterwards means link 2's server echoed it back on that link.
    BuildRequest(links[2].writeBuf, FrameSource{packet, links[2].cf, links[2].offsets}, CMD_IDENTIFY, 0, 0, 0);
    ArmAnswer(links[2]);
    SendFrame(links[2]);
    WaitAnswer(links[2], 2.0);
    EXPECT_EQ(links[2].bytesToRead, 0);
    CloseLink(links[0]);
    CloseLink(links[2]);
}

// The pause between data frames is slept mostly and waited awake at its end: it may end late
// but never early, whatever the length and however the sleep's wake-ups fall.
TEST(Pause, NeverEndsBeforeItsLength)
{
    for (int round = 0; round < 40; ++round) {
        // Every fourth round pauses 10 ms; the others pause 0.1 to 0.7 ms, e.g. round 5 gives
        // 0.0001 * (5 % 7 + 1) = 0.6 ms.
        const double seconds = round % 4 == 0 ? 0.010 : 0.0001 * (round % 7 + 1);
        const double start = Timer();
        DelayNoEvents(seconds);
        EXPECT_GE(Timer() - start, seconds) << seconds;
    }
}

} // namespace

// A peer in a process of its own that sends as fast as the connection takes bytes, 256 MiB in all.
TEST(TcpFlood, WhatAFloodingPeerSendsIsDrainedNotPiledUp)
{
    ResetLink();
    // Bound to loopback port 0, so the kernel picks a free port; getsockname reads it back into
    // addr.
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr *>(&addr), len), 0);
    ASSERT_EQ(listen(listener, 1), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr *>(&addr), &len), 0);
    int report[2];
    // Non-blocking, so the read inside WaitFor returns at once until the child has written its
    // total.
    ASSERT_EQ(pipe2(report, O_NONBLOCK), 0);
    const pid_t flooder = fork();
    ASSERT_GE(flooder, 0);
    // The child accepts one connection and sends 64 KiB chunks of 0x55 until 256 MiB have gone or
    // send fails. MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE. The child
    // reports its total through the pipe and leaves with _exit, without running the test
    // framework's teardown.
    if (flooder == 0) {
        const int c = accept(listener, nullptr, nullptr);
        static char chunk[64 * 1024];
        std::memset(chunk, 0x55, sizeof chunk);
        long total = 0;
        while (c >= 0 && total < 256L * 1024 * 1024) {
            const ssize_t n = send(c, chunk, sizeof chunk, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            total += n;
        }
        (void)!write(report[1], &total, sizeof total);
        _exit(0);
    }
    // The parent's copies are closed, so only the child holds the listener and the pipe's write
    // end.
    close(listener);
    close(report[1]);
    long sent = 0;
    comprotocol = PROTOCOL_TCP;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    portNum = ntohs(addr.sin_port);
    // Heap use is sampled on every WaitFor check. Staying under 8 MiB above this baseline while
    // 256 MiB pass shows incoming bytes are read and dropped, not stored.
    const size_t before = LiveHeapBytes();
    size_t most = before;
    InitTCP_IP();
    ASSERT_EQ(tcpcon, 1);
    int status = 0;
    bool reported = false;
    const bool done = WaitFor([&] {
        most = std::max(most, LiveHeapBytes());
        // Once the total has been read, reported short-circuits further reads, so sent keeps the
        // value.
        return reported = reported || read(report[0], &sent, sizeof sent) == sizeof sent;
    }, 120);
    // A child still sending after 120 s is killed, so waitpid cannot hang.
    if (!done)
        kill(flooder, SIGKILL);
    waitpid(flooder, &status, 0);
    close(report[0]);
    EXPECT_TRUE(done) << "the flood did not get through";
    EXPECT_EQ(sent, 256L * 1024 * 1024);
    EXPECT_LT(most, before + 8 * 1024 * 1024) << "held " << (most - before) << " bytes at most";
    // The child's exit closes its socket, and the program must see that as the connection ending.
    EXPECT_TRUE(WaitFor([] { return tcpcon == 0; })) << "the end of the flood is seen";
    PopupSeamEnable(false);
}
