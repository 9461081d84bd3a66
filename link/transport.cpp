/*
 * Carries fixed-size request and answer frames between the program and a sensor over RS-232 or
 * TCP/IP, one SensorLink per connection, with mainLink as the window's link whose fields the
 * reference globals name. An exchange runs FlushLink, ArmAnswer, SendFrame, then WaitAnswer, or
 * PollAnswer and EndAnswerWait. Over TCP the answer bytes arrive through ClientTCPCB while the
 * wait processes events; over RS-232 they are taken from the input queue once enough are there.
 * bytesToRead is the shared result, 0 meaning exactly one frame came. While a wait runs,
 * waitRunning makes nested SendFrame calls refused, and WaitAnswer then restores the frame, order
 * and comecho of the running exchange.
 */
#include "link/transport.h"
#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "platform/events.h"
#include "platform/rs232.h"
#include "platform/tcp.h"

#include <cstdio>
#include <cstring>

// The window's link builds its payloads from pp and reports failure, success and frame progress
// through the window's status handlers.
SensorLink mainLink = [] {
    SensorLink l;
    l.packet = pp;
    l.onFailure = SetPopupTimeout;
    l.onSuccess = ShowLinkWorks;
    l.onStep = ShowFrameProgress;
    return l;
}();

LinkSettings linkSettings;
LinkState linkState;

// Each name is a reference bound to one field, so writing comport or comecho changes mainLink or
// linkState directly; the structs stay the only copy.
uint16_t &comprotocol = mainLink.protocol;
uint16_t &comport = mainLink.comport;
uint16_t &baudrate = linkSettings.baudrate;
char (&ipBuf)[256] = linkSettings.ipBuf;
char (&portNumStr)[32] = linkSettings.portNumStr;
int32_t &portNum = linkSettings.portNum;
uint32_t &g_hconversation = mainLink.conversation;
int16_t &tcpcon = mainLink.tcpcon;
int16_t &ret = linkState.ret;
char (&szStatus)[48] = linkState.szStatus;
int16_t &comecho = linkState.comecho;
namespace sensor {
int16_t &poll = linkState.poll;
}
int32_t &dataSize = mainLink.dataSize;
int32_t &bytesToRead = mainLink.bytesToRead;
int32_t &bytesRead = mainLink.bytesRead;
unsigned char (&szWriteBuf)[szBufSize] = mainLink.writeBuf;
unsigned char (&szReadBuf)[szBufSize] = mainLink.readBuf;
double &tdiff = linkState.tdiff;
double &answerTimeout = linkSettings.answerTimeout;
bool &linkTrace = linkSettings.linkTrace;
bool &reconnectAutomatically = linkSettings.reconnectAutomatically;
char (&linkTracePath)[256] = linkSettings.linkTracePath;

namespace {

double tstart; // when the running answer wait began

void Trace(const SensorLink &link, const char *dir, const unsigned char *bytes, int n, int result)
{
    // The window's link traces only while linkTrace is on, to linkTracePath; any other link traces
    // to its own tracePath when that is set. The file is opened for append and closed again for
    // every frame, so no handle stays open between frames.
    const char *path = &link == &mainLink ? (linkTrace ? linkTracePath : nullptr)
                                          : (link.tracePath.empty() ? nullptr : link.tracePath.c_str());
    if (!path)
        return;
    FILE *f = std::fopen(path, "a");
    if (!f)
        return;
    // Each line: seconds from Timer(), the link name if any, the direction, the result, then every
    // byte as two hex digits.
    std::fprintf(f, "%12.6f %s%s%s %3d", Timer(), link.name.c_str(), link.name.empty() ? "" : " ", dir, result);
    for (int i = 0; i < n; i++)
        std::fprintf(f, " %02X", bytes[i]);
    std::fputc('\n', f);
    std::fclose(f);
}

void SetStatus(const char *text)
{
    // Texts longer than 47 characters are cut to fit szStatus with its terminator.
    std::snprintf(szStatus, sizeof szStatus, "%s", text);
    ShowLinkStatus(szStatus);
}

// One exchange at a time per link. While an answer is awaited, a callback run by the wait may try
// to start another exchange; it is refused without touching the line, and what it overwrote of
// the running exchange (request, command, echo flag) is put back when the wait ends.
bool RefuseWhilePending(SensorLink &link)
{
    if (!link.waitRunning)
        return false;
    ++link.refusals;
    link.requestRefused = true;
    sensor::poll = 0; // a loop that asked stops instead of asking again
    comecho = 0;
    // The popup comes only for the first refusal; later ones are just counted until the next
    // SendFrame that goes out resets the count.
    if (link.refusals == 1)
        LinkMessage("ATTENTION!", kRequestRefusedText);
    return true;
}

} // namespace

bool &requestRefused = mainLink.requestRefused;

long BaudRateOf(int index)
{
    static const long rates[] = {9600, 19200, 38400, 57600, 115200};
    // Indices 0 to 4 pick from the table, e.g. 4 gives 115200; -1 or 5 give 19200.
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
    // Results -1 to -20 index the table from its start: -1 gives UnableToRegisterService, -3 gives
    // ExistingServer; anything else gets the generic text.
    return result <= -1 && result >= -20 ? texts[-result - 1] : "Connection to server failed";
}

int OpenSerialLink(SensorLink &link, int comNumber, const std::string &path, long baud, std::string *reason)
{
    // Whatever the link had open is closed first; protocol and comport are set before the open, so
    // they name this port even when the open fails.
    CloseLink(link);
    link.protocol = PROTOCOL_RS232;
    link.comport = static_cast<uint16_t>(comNumber);
    if (!path.empty())
        SetComDevicePath(comNumber, path);
    const int result = OpenComConfig(comNumber, baud, 0, 8, 1, comQueueSize, comQueueSize);
    if (result < 0) {
        if (reason)
            *reason = ComLastErrorText(comNumber);
        return result;
    }
    // A fresh port starts with empty queues and no CTS handshaking, so leftover bytes cannot be
    // taken as the first answer.
    SetComTime(comNumber, comPortTimeout);
    FlushInQ(comNumber);
    FlushOutQ(comNumber);
    SetCTSMode(comNumber, 0);
    return 0;
}

namespace {

void DropTcpConversation(SensorLink &link)
{
    if (link.tcpcon > 0)
        DisconnectFromTCPServer(link.conversation);
    link.conversation = 0;
    link.tcpcon = 0;
    link.protocol = PROTOCOL_TCP;
}

} // namespace

void OpenTcpLinks(std::vector<TcpLinkTarget> &targets)
{
    // Every target's old conversation is dropped first; each attempt carries its link as callback
    // data, so ClientTCPCB later fills that link's buffers.
    std::vector<TcpConnectAttempt> attempts(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        DropTcpConversation(*targets[i].link);
        attempts[i].host = targets[i].host;
        attempts[i].port = targets[i].port;
        attempts[i].cb = ClientTCPCB;
        attempts[i].callbackData = targets[i].link;
    }
    ConnectToTCPServers(attempts, tcpConnectTimeoutMs);
    for (size_t i = 0; i < targets.size(); ++i) {
        targets[i].result = attempts[i].result;
        targets[i].reason = attempts[i].error;
        // Only a successful attempt gets a conversation; a failed one keeps the zeroes
        // DropTcpConversation left, with its result and reason in the target.
        if (attempts[i].result == 0) {
            targets[i].link->conversation = attempts[i].handle;
            targets[i].link->tcpcon = 1;
        }
    }
}

int OpenTcpLink(SensorLink &link, const std::string &host, int port, std::string *reason)
{
    DropTcpConversation(link);
    LinkWaitCursor(1);
    unsigned handle = 0;
    // Only the window's link shows connection progress; the wait cursor stays on for the whole
    // blocking connect.
    const int result = ConnectToTCPServer(&handle, port, host.c_str(), ClientTCPCB, &link, tcpConnectTimeoutMs,
                                          &link == &mainLink ? LinkConnecting : nullptr);
    LinkWaitCursor(0);
    if (result < 0) {
        if (reason)
            *reason = TcpLastErrorText();
        return result;
    }
    link.conversation = handle;
    link.tcpcon = 1;
    return 0;
}

void CloseLink(SensorLink &link)
{
    if (link.protocol == PROTOCOL_TCP) {
        if (link.tcpcon > 0)
            DisconnectFromTCPServer(link.conversation);
        link.conversation = 0;
        link.tcpcon = 0;
    } else {
        CloseCom(link.comport);
    }
}

bool LinkIsOpen(const SensorLink &link)
{
    // Over RS-232 a negative input queue length counts as the port not being open.
    return link.protocol == PROTOCOL_TCP ? link.tcpcon > 0 : GetInQLen(link.comport) >= 0;
}

void InitRS232()
{
    sensor::poll = 0;
    CloseCom(comport);
    // baudrate holds an index that BaudRateOf turns into the rate; a failed open leaves its
    // negative result in ret and its text in the status line.
    ret = static_cast<int16_t>(OpenSerialLink(mainLink, comport, std::string(), BaudRateOf(baudrate), nullptr));
    if (ret < 0)
        SetStatus(Rs232ErrorText(ret));
}

void InitTCP_IP()
{
    ret = static_cast<int16_t>(OpenTcpLink(mainLink, ipBuf, portNum, nullptr));
    if (ret < 0)
        SetStatus(TcpErrorText(ret));
}

int ClientTCPCB(unsigned handle, int event, int /*error*/, void *callbackData)
{
    // Conversations connected without callback data belong to the window's link.
    SensorLink &link = callbackData ? *static_cast<SensorLink *>(callbackData) : mainLink;
    if (event == TCP_DISCONNECT) {
        // Cleared before the popup: its nested event loop may run an exchange.
        link.conversation = 0;
        link.tcpcon = 0;
        // Only the window's link reacts beyond clearing its fields: it reconnects when that is on,
        // otherwise it shows a popup.
        if (&link == &mainLink && reconnectAutomatically)
            LinkLost("Server has closed connection: reconnecting");
        else if (&link == &mainLink)
            LinkMessage("TCP Client", "Server has closed connection!");
        return 0;
    }
    // Any other event is ignored.
    if (event != TCP_DATAREADY)
        return 0;
    if (link.bytesToRead < 1) {
        // Nothing awaited: all that is here goes, so a peer that floods piles nothing up.
        unsigned char scratch[szBufSize];
        while (ClientTCPPending(handle) > 0)
            if (ClientTCPRead(handle, scratch, sizeof scratch, tcpCallbackReadTimeoutMs) <= 0)
                break;
        return 0;
    }
    // What is here of the answer; the rest comes with the next data-ready event (blocking here
    // would freeze the panels). The wait that armed the answer processes events, not this.
    const int offset = link.dataSize - link.bytesToRead;
    // The offset is how much of the answer already arrived: with dataSize 36, bytesToRead 36 gives
    // offset 0; after a first read of 20 bytes, bytesToRead 16 gives offset 20. A negative offset
    // or an oversized frame would write outside readBuf, so the data is left queued.
    if (offset < 0 || link.dataSize > szBufSize)
        return 0;
    // At most the missing count is read, so bytes beyond this frame stay queued.
    link.bytesRead = ClientTCPRead(handle, link.readBuf + offset, link.bytesToRead, tcpCallbackReadTimeoutMs);
    if (link.bytesRead > 0)
        link.bytesToRead -= link.bytesRead;
    if (link.bytesToRead == 0)
        link.answeredAt = Timer();
    return 0;
}

void ArmAnswer(SensorLink &link)
{
    // Inside a wait the running answer's counters must stay untouched; RS-232 needs no arming
    // because its queue holds the bytes.
    if (link.waitRunning)
        return;
    if (link.protocol == PROTOCOL_TCP)
        link.bytesToRead = link.dataSize = frameBytes;
}

void SendFrame(SensorLink &link, unsigned tcpTimeoutMs)
{
    // A refused request writes nothing and leaves requestRefused set for the caller to check.
    if (RefuseWhilePending(link))
        return;
    link.requestRefused = false;
    link.refusals = 0;
    // Frame, order and comecho are saved before the write, so WaitAnswer can put them back if a
    // refused nested request overwrote them during the wait.
    std::memcpy(link.sentFrame, link.writeBuf, frameBytes);
    link.sentOrder = order;
    link.echoAtSend = comecho;
    int result;
    if (link.protocol == PROTOCOL_TCP)
        result = ClientTCPWrite(link.conversation, link.writeBuf, frameBytes, tcpTimeoutMs);
    else
        result = ComWrt(link.comport, reinterpret_cast<const char *>(link.writeBuf), frameBytes);
    Trace(link, "out", link.writeBuf, frameBytes, result);
}

void FlushLink(SensorLink &link)
{
    // Flushing during a wait would throw away the running answer's bytes; TCP has no queues to
    // flush here.
    if (link.waitRunning || link.protocol == PROTOCOL_TCP)
        return;
    FlushInQ(link.comport);
    FlushOutQ(link.comport);
}

namespace {

// RS-232: takes everything queued; complete only when exactly 36 bytes were there.
void TakeQueued(SensorLink &link)
{
    int got = 0;
    if (link.dataSize > 0)
        got = ComRd(link.comport, reinterpret_cast<char *>(link.readBuf),
                    link.dataSize < szBufSize ? link.dataSize : szBufSize);
    // The count left is frameBytes minus what was queued: 36 queued gives 0, 20 gives 16, 40 gives
    // -4, so more than one frame also counts as incomplete.
    link.bytesToRead = frameBytes - link.dataSize;
    if (link.bytesToRead == 0)
        link.answeredAt = Timer();
    Trace(link, "in ", link.readBuf, got > 0 ? got : 0, link.bytesToRead);
}

} // namespace

bool PollAnswer(SensorLink &link)
{
    // Over TCP a closed conversation also ends the wait, because the rest can no longer come.
    if (link.protocol == PROTOCOL_TCP)
        return link.bytesToRead <= 0 || link.tcpcon == 0;
    return GetInQLen(link.comport) >= frameBytes;
}

void EndAnswerWait(SensorLink &link)
{
    if (link.protocol == PROTOCOL_TCP) {
        Trace(link, "in ", link.readBuf, frameBytes - link.bytesToRead, link.bytesToRead);
        // Surplus bytes already here go now, not taken as the start of the next answer; the
        // callback drops them, as nothing is awaited any more.
        if (link.bytesToRead == 0 && link.tcpcon > 0 && ClientTCPPending(link.conversation) > 0)
            ClientTCPCB(link.conversation, TCP_DATAREADY, 0, &link);
        return;
    }
    // A negative queue length counts as nothing queued.
    link.dataSize = GetInQLen(link.comport);
    if (link.dataSize < 0)
        link.dataSize = 0;
    TakeQueued(link);
}

void WaitUnaskedFrame(SensorLink &link, double limit, bool (*stop)())
{
    tstart = Timer();
    tdiff = 0;
    if (link.protocol == PROTOCOL_TCP) {
        // Events run once first, so data already due is read by the callback before the count is
        // tested.
        ProcessSystemEvents();
        while (link.bytesToRead > 0 && !(stop && stop())) {
            tdiff = Timer() - tstart;
            if (tdiff > limit)
                break;
            // Sleeps until an event or the deadline; the extra millisecond lets the next pass see
            // tdiff beyond limit.
            WaitForEvents(limit - tdiff + 0.001);
        }
        Trace(link, "in ", link.readBuf, frameBytes - link.bytesToRead, link.bytesToRead);
        // Surplus bytes already here are dropped now, not taken as the start of the next answer.
        if (link.bytesToRead == 0)
            ProcessSystemEvents();
        return;
    }
    for (;;) {
        ProcessSystemEvents();
        link.dataSize = GetInQLen(link.comport);
        if (link.dataSize < 0)
            link.dataSize = 0;
        tdiff = Timer() - tstart;
        // Stops on a full frame, the deadline or the stop test; TakeQueued then decides whether
        // exactly one frame came.
        if (link.dataSize >= frameBytes || tdiff > limit || (stop && stop()))
            break;
        WaitForEvents(limit - tdiff + 0.001);
    }
    TakeQueued(link);
}

void WaitAnswer(SensorLink &link, double limit)
{
    if (link.waitRunning || link.requestRefused)
        return; // a refused request: there is no answer to wait for
    // waitRunning is set only around the wait itself; RefuseWhilePending, ArmAnswer and FlushLink
    // read it.
    link.waitRunning = true;
    WaitUnaskedFrame(link, limit, nullptr);
    link.waitRunning = false;
    // After any refusal the running exchange's frame, order and comecho are restored, since the
    // refused request had already replaced them; requestRefused is cleared because this exchange
    // itself was sent.
    if (link.refusals > 0) {
        std::memcpy(link.writeBuf, link.sentFrame, frameBytes);
        order = link.sentOrder;
        comecho = link.echoAtSend;
        link.requestRefused = false;
    }
}

void ArmAnswer()
{
    ArmAnswer(mainLink);
}

void SendFrame(unsigned tcpTimeoutMs)
{
    SendFrame(mainLink, tcpTimeoutMs);
}

void FlushLink()
{
    FlushLink(mainLink);
}

void WaitAnswer(double limit)
{
    WaitAnswer(mainLink, limit);
}

void Befehl3plus4()
{
    FlushLink();
    ArmAnswer();
    SendFrame();
    // A refused request has already cleared comecho and poll, so the sequence ends without a
    // timeout status.
    if (requestRefused)
        return;
    WaitAnswer(answerTimeout);
    // Anything but exactly one frame is handled as a timeout.
    if (bytesToRead != 0) {
        SetPopupTimeout();
        return;
    }
    if (DecodeParaAnswer())
        ShowLinkWorks();
}

bool DecodeParaAnswer()
{
    GetRxBufPara();
    // An answer for another block or row is refused: decoding it would leave the words asked
    // for unread.
    if (!ParaAnswerFits(pp, order, uint16_t(szWriteBuf[4] << 8 | szWriteBuf[5]))) {
        SetPopupBadAnswer();
        return false;
    }
    CopyPPtoVars();
    return true;
}

void GetDataFrame()
{
    FlushLink();
    ArmAnswer();
    SendFrame();
    WaitAnswer(answerTimeout);
    // Only success is shown; a missing answer is left to the caller through bytesToRead.
    if (bytesToRead == 0 && !requestRefused)
        ShowLinkWorks();
}

void StopAutoSend()
{
    order = CMD_AUTO_SEND;
    FillTxBuf(CMD_AUTO_SEND, 0, 0, 0);
    FlushLink();
    // No answer is armed or awaited for this frame.
    SendFrame();
}

static void LinkFailed(const char *status)
{
    // Clearing poll and comecho makes a polling loop and a running SEND or GET stop at their next
    // check of these flags.
    sensor::poll = 0;
    comecho = 0;
    ShowLinkStatus(status);
    linkStatusFailed = true;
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
