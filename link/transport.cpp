#include "link/transport.h"
#include "link/frame.h"
#include "link/linkui.h"
#include "link/packet.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/rs232.h"
#include "platform/tcp.h"

#include <cstdio>
#include <cstring>

uint16_t comprotocol;
uint16_t comport = 1;
uint16_t baudrate;
char ipBuf[256];
char portNumStr[32];
int32_t portNum;
uint32_t g_hconversation;
int16_t tcpcon;
int16_t ret;
char szStatus[48];
int16_t comecho;
namespace sensor {
int16_t poll;
}
int32_t dataSize;
int32_t bytesToRead;
int32_t bytesRead;
double tstart, tdiff;
double answerTimeout = answerTimeoutDefault;

bool linkTrace;
char linkTracePath[256] = "LinkTrace.txt";

namespace {

void Trace(const char *dir, const unsigned char *bytes, int n, int result)
{
    if (!linkTrace)
        return;
    FILE *f = std::fopen(linkTracePath, "a");
    if (!f)
        return;
    std::fprintf(f, "%12.6f %s %3d", Timer(), dir, result);
    for (int i = 0; i < n; i++)
        std::fprintf(f, " %02X", bytes[i]);
    std::fputc('\n', f);
    std::fclose(f);
}

void SetStatus(const char *text)
{
    std::snprintf(szStatus, sizeof szStatus, "%s", text);
    ShowLinkStatus(szStatus);
}

// One exchange at a time. While an answer is awaited, a callback run by the wait may try to
// start another exchange; it is refused without touching the link, and what it overwrote of the
// running exchange (request, command, echo flag) is put back when the wait ends.
bool waitRunning;
int refusals;
unsigned char sentFrame[frameBytes];
uint16_t sentOrder;
int16_t echoAtSend;

bool RefuseWhilePending()
{
    if (!waitRunning)
        return false;
    ++refusals;
    requestRefused = true;
    sensor::poll = 0; // a loop that asked stops instead of asking again
    comecho = 0;
    if (refusals == 1)
        MessagePopup("ATTENTION!", kRequestRefusedText);
    return true;
}

} // namespace

bool requestRefused;

static void WaitPendingAnswer(double limit);

long BaudRateOf(int index)
{
    static const long rates[] = {9600, 19200, 38400, 57600, 115200};
    return index >= 0 && index < 5 ? rates[index] : 19200;
}

const char *Rs232ErrorText(int result)
{
    switch (result) {
    case -1: return "Unknown system error";
    case -2: return "Invalid port number";
    case -3: return "Port is not open";
    case -4: return "Unknown I/0 error";
    case -6: return "No serial port found";
    case -7: return "Cannot open port";
    case -99: return "Timeout";
    default: return "RS-232 error!";
    }
}

const char *TcpErrorText(int result)
{
    static const char *const texts[] = {
        "UnableToRegisterService", "UnableToEstablishConnection", "ExistingServer", "FailedToConnect",
        "ServerNotRegistered", "TooManyConversations", "ReadFailed", "WriteFailed", "InvalidParameter",
        "OutOfMemory", "TimeOutError ", "NoConnectionEstablished ", "GeneralIOErr", "ConnectionClosed",
        "UnableToLoadWinsockDLL", "IncorrectWinsockDLLVersion", "NetworkSubsystemNotReady ",
        "ConnectionsStillOpen", "DisconnectPending", "InfoNotAvailable",
    };
    return result <= -1 && result >= -20 ? texts[-result - 1] : "Connection to server failed";
}

void InitRS232()
{
    sensor::poll = 0;
    CloseCom(comport);
    ret = static_cast<int16_t>(OpenComConfig(comport, BaudRateOf(baudrate), 0, 8, 1, comQueueSize, comQueueSize));
    if (ret < 0) {
        SetStatus(Rs232ErrorText(ret));
        return;
    }
    SetComTime(comport, comPortTimeout);
    FlushInQ(comport);
    FlushOutQ(comport);
    SetCTSMode(comport, 0);
}

void InitTCP_IP()
{
    if (tcpcon > 0) {
        DisconnectFromTCPServer(g_hconversation);
        g_hconversation = 0;
        tcpcon = 0;
    }
    SetWaitCursor(1);
    unsigned handle = 0;
    ret = static_cast<int16_t>(ConnectToTCPServer(&handle, portNum, ipBuf, ClientTCPCB, nullptr, tcpConnectTimeoutMs));
    SetWaitCursor(0);
    if (ret < 0) {
        SetStatus(TcpErrorText(ret));
        tcpcon = 0;
        return;
    }
    g_hconversation = handle;
    tcpcon = 1;
}

int ClientTCPCB(unsigned handle, int event, int /*error*/, void * /*callbackData*/)
{
    if (event == TCP_DISCONNECT) {
        // Cleared before the popup: its nested event loop may run an exchange.
        g_hconversation = 0;
        tcpcon = 0;
        MessagePopup("TCP Client", "Server has closed connection!");
        return 0;
    }
    if (event != TCP_DATAREADY)
        return 0;
    if (bytesToRead < 1) {
        // Nothing awaited: all that is here goes, so a peer that floods piles nothing up.
        unsigned char scratch[szBufSize];
        while (ClientTCPPending(handle) > 0)
            if (ClientTCPRead(handle, scratch, sizeof scratch, tcpCallbackReadTimeoutMs) <= 0)
                break;
        return 0;
    }
    while (bytesToRead > 0) {
        const int offset = dataSize - bytesToRead;
        if (offset < 0 || dataSize > szBufSize)
            break;
        const int want = bytesToRead;
        bytesRead = ClientTCPRead(handle, szReadBuf + offset, want, tcpCallbackReadTimeoutMs);
        if (bytesRead <= 0)
            break;
        bytesToRead -= bytesRead;
        // The rest comes with the next data-ready event; blocking here would freeze the panels.
        if (bytesRead < want)
            break;
        ProcessSystemEvents();
    }
    return 0;
}

void ArmAnswer()
{
    if (waitRunning)
        return;
    if (comprotocol == PROTOCOL_TCP)
        bytesToRead = dataSize = frameBytes;
}

void SendFrame(unsigned tcpTimeoutMs)
{
    if (RefuseWhilePending())
        return;
    requestRefused = false;
    refusals = 0;
    std::memcpy(sentFrame, szWriteBuf, frameBytes);
    sentOrder = order;
    echoAtSend = comecho;
    int result;
    if (comprotocol == PROTOCOL_TCP)
        result = ClientTCPWrite(g_hconversation, szWriteBuf, frameBytes, tcpTimeoutMs);
    else
        result = ComWrt(comport, reinterpret_cast<const char *>(szWriteBuf), frameBytes);
    Trace("out", szWriteBuf, frameBytes, result);
}

void FlushLink()
{
    if (waitRunning || comprotocol == PROTOCOL_TCP)
        return;
    FlushInQ(comport);
    FlushOutQ(comport);
}

void WaitAnswer(double limit)
{
    if (waitRunning || requestRefused)
        return; // a refused request: there is no answer to wait for
    waitRunning = true;
    WaitPendingAnswer(limit);
    waitRunning = false;
    if (refusals > 0) {
        std::memcpy(szWriteBuf, sentFrame, frameBytes);
        order = sentOrder;
        comecho = echoAtSend;
        requestRefused = false;
    }
}

static void WaitPendingAnswer(double limit)
{
    tstart = Timer();
    tdiff = 0;
    if (comprotocol == PROTOCOL_TCP) {
        ProcessSystemEvents();
        while (bytesToRead > 0) {
            tdiff = Timer() - tstart;
            if (tdiff > limit)
                break;
            WaitForEvents(limit - tdiff + 0.001);
        }
        Trace("in ", szReadBuf, frameBytes - bytesToRead, bytesToRead);
        // Surplus bytes already here are dropped now, not taken as the start of the next answer.
        if (bytesToRead == 0)
            ProcessSystemEvents();
        return;
    }
    for (;;) {
        ProcessSystemEvents();
        dataSize = GetInQLen(comport);
        if (dataSize < 0)
            dataSize = 0;
        tdiff = Timer() - tstart;
        if (dataSize >= frameBytes || tdiff > limit)
            break;
        WaitForEvents(limit - tdiff + 0.001);
    }
    int got = 0;
    if (dataSize > 0)
        got = ComRd(comport, reinterpret_cast<char *>(szReadBuf), dataSize < szBufSize ? dataSize : szBufSize);
    bytesToRead = frameBytes - dataSize;
    Trace("in ", szReadBuf, got > 0 ? got : 0, bytesToRead);
}

void Befehl3plus4()
{
    FlushLink();
    ArmAnswer();
    SendFrame();
    if (requestRefused)
        return;
    WaitAnswer(answerTimeout);
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return;
    }
    GetRxBufPara();
    // An answer for another block or row is refused: decoding it would leave the words asked
    // for unread.
    if (!ParaAnswerFits(order, uint16_t(szWriteBuf[4] << 8 | szWriteBuf[5]))) {
        SetPopupBadAnswer();
        return;
    }
    CopyPPtoVars();
}

void GetDataFrame()
{
    FlushLink();
    ArmAnswer();
    SendFrame();
    WaitAnswer(answerTimeout);
}

void StopAutoSend()
{
    order = CMD_AUTO_SEND;
    FillTxBuf(CMD_AUTO_SEND, 0, 0, 0);
    FlushLink();
    SendFrame();
}

static void LinkFailed(const char *status)
{
    sensor::poll = 0;
    comecho = 0;
    ShowLinkStatus(status);
    BringConnectionPanelToFront();
}

void SetPopupTimeout()
{
    LinkFailed("TIMEOUT");
}

void SetPopupBadAnswer()
{
    LinkFailed("BAD ANSWER");
}
