#pragma once
// The links to the sensor (RS-232 and TCP/IP), the answer waits with their time-outs and the
// window's one time-out handler. One exchange at a time per link, all on one thread.
#include <cstdint>
#include <string>
#include <vector>

#include "link/frame.h"

enum : uint16_t { PROTOCOL_RS232 = 0, PROTOCOL_TCP = 1 };

// One connection to one sensor: what is open, the frame buffers and the answer being waited for,
// and the parameter packet that default payloads and parameter blocks are built from. The
// window's link is mainLink, whose fields the program's link globals below name; tinctor-cli
// holds one per sensor.
struct SensorLink {
    uint16_t protocol = PROTOCOL_RS232;
    uint16_t comport = 1;          // RS-232: the COM number the platform maps to a device
    uint32_t conversation = 0;     // TCP: handle of the open conversation, 0 after the server closed it
    int16_t tcpcon = 0;            // 1 while a TCP conversation is open
    unsigned char writeBuf[szBufSize] = {};
    unsigned char readBuf[szBufSize] = {};
    int32_t dataSize = 0;          // RS-232: bytes found queued; TCP: bytes expected
    int32_t bytesToRead = 0;       // bytes still missing from the pending answer
    int32_t bytesRead = 0;         // result of the last TCP read
    double answeredAt = 0;         // Timer() when the last byte of the latest complete answer was read
    uint16_t *packet = nullptr;    // pp for the window's link
    uint16_t cf[3] = {};           // what CMD_WRITE_CF and CMD_WRITE_OFFSET carry
    uint16_t offsets[3] = {};
    std::string tracePath;         // timestamped hex of every frame when not empty
    std::string name;              // starts every trace line when not empty
    void (*onFailure)() = nullptr; // runs at once when an exchange fails (the window's time-out handling)
    void (*onSuccess)() = nullptr; // runs when an exchange worked (the window's status recovers)
    void (*onStep)(int frame, int frames) = nullptr; // before each frame of a sequence
    // One exchange at a time: a request made while this link waits for an answer is refused.
    bool waitRunning = false;
    bool requestRefused = false;
    int refusals = 0;
    unsigned char sentFrame[frameBytes] = {}; // what the running exchange sent, put back after refusals
    uint16_t sentOrder = 0;
    int16_t echoAtSend = 0;
};
extern SensorLink mainLink;

// How long an answer may take, 3.0 s. Tests that do not test this edge shorten it.
inline constexpr double answerTimeoutDefault = 3.0;
inline constexpr double identAnswerTimeoutTcp = 5.0;
inline constexpr unsigned tcpWriteTimeoutMs = 2000;
inline constexpr unsigned identTcpWriteTimeoutMs = 5000;
inline constexpr unsigned tcpConnectTimeoutMs = 5000;
inline constexpr unsigned tcpCallbackReadTimeoutMs = 5000;
inline constexpr double comPortTimeout = 2.0;
inline constexpr int comQueueSize = 1024;
inline constexpr double reconnectIntervalSeconds = 2.0;

// What the window's link is set to: ComSettings.cfg, the connection panel and the trace switch.
// The protocol and the COM number are fields of the link itself (every link carries its own).
struct LinkSettings {
    uint16_t baudrate = 0; // index: 0 = 9600 .. 4 = 115200
    char ipBuf[256] = {};
    char portNumStr[32] = {};
    int32_t portNum = 0;
    double answerTimeout = answerTimeoutDefault;
    // On: a lost link is opened again by the window instead of ending what runs (no popup when the
    // server closes the conversation). Off: a lost link stays lost until the operator connects.
    bool reconnectAutomatically = false;
    // Traffic trace: timestamped hex of every frame in and out, appended to linkTracePath.
    bool linkTrace = false;
    char linkTracePath[256] = "LinkTrace.txt";
    bool operator==(const LinkSettings &) const = default;
};
extern LinkSettings linkSettings;

// The window's link state beyond mainLink: results of the last open and exchange, and the run flag.
struct LinkState {
    int16_t ret = 0;       // result of the last InitRS232 / InitTCP_IP
    char szStatus[48] = {};
    int16_t comecho = 0;   // 1 while the exchanges of a sequence work
    int16_t poll = 0;      // 1 while a loop that polls the sensor runs
    double tdiff = 0;      // how long the last answer wait took
    bool operator==(const LinkState &) const = default;
};
extern LinkState linkState;

// The program's names for the fields of mainLink, linkSettings and linkState.
extern uint16_t &comprotocol; // 0 = RS-232, 1 = TCP/IP
extern uint16_t &comport;     // 1 = COM1
extern uint16_t &baudrate;
extern char (&ipBuf)[256];
extern char (&portNumStr)[32];
extern int32_t &portNum;
extern uint32_t &g_hconversation;
extern int16_t &tcpcon;
extern int16_t &ret;
extern char (&szStatus)[48];
extern int16_t &comecho;
// In a namespace because POSIX has a global poll(): a global of that name takes its place for any
// link that exports our symbols (sanitizers, -rdynamic).
namespace sensor {
extern int16_t &poll;
}
extern int32_t &dataSize;
extern int32_t &bytesToRead;
extern int32_t &bytesRead;
extern double &tdiff;
extern double &answerTimeout;
extern bool &reconnectAutomatically;
extern bool &linkTrace;
extern char (&linkTracePath)[256];

long BaudRateOf(int index); // any unknown index gives 19200
const char *Rs232ErrorText(int result);
const char *TcpErrorText(int result);

void InitRS232();
void InitTCP_IP();
// callbackData is the SensorLink the conversation belongs to (nullptr: the window's link).
int ClientTCPCB(unsigned handle, int event, int error, void *callbackData);

// ---- any link ----------------------------------------------------------------------------------
// Opens the serial device at `baud` for the link (the platform's COM number `comNumber` is mapped
// to the path) or connects it to host:port; 0 or the negative result, with a readable reason in
// *reason.
int OpenSerialLink(SensorLink &link, int comNumber, const std::string &path, long baud, std::string *reason);
int OpenTcpLink(SensorLink &link, const std::string &host, int port, std::string *reason);
// Several links connected at once, each to its own host:port.
struct TcpLinkTarget {
    SensorLink *link = nullptr;
    std::string host;
    int port = 0;
    int result = 0;     // 0 or negative
    std::string reason; // why it failed
};
void OpenTcpLinks(std::vector<TcpLinkTarget> &targets);
void CloseLink(SensorLink &link);
bool LinkIsOpen(const SensorLink &link);

// Over TCP/IP the receive must be armed (36 bytes pending) before events are processed after a
// write; no-op over RS-232.
void ArmAnswer(SensorLink &link);
// Writes the 36-byte request from the link's write buffer. The result is not examined: a failed
// write shows up as a missing answer.
void SendFrame(SensorLink &link, unsigned tcpTimeoutMs = tcpWriteTimeoutMs);
// Flushes both RS-232 queues; nothing over TCP/IP.
void FlushLink(SensorLink &link);
// Waits up to `limit` seconds for the answer; bytesToRead = 0 when exactly 36 bytes came.
// A request made by a callback while it waits is refused (see requestRefused).
void WaitAnswer(SensorLink &link, double limit);
// The same wait for a frame the sensor sends by itself: no request is pending, so none is
// refused. `stop` (may be null) ends the wait early when it turns true.
void WaitUnaskedFrame(SensorLink &link, double limit, bool (*stop)());
// One look without waiting: true once the answer is complete or can no longer come in full.
bool PollAnswer(SensorLink &link);
// Ends a wait that PollAnswer or a deadline decided: RS-232 takes everything queued.
void EndAnswerWait(SensorLink &link);

// ---- the window's link -------------------------------------------------------------------------
void ArmAnswer();
void SendFrame(unsigned tcpTimeoutMs = tcpWriteTimeoutMs);
void FlushLink();
void WaitAnswer(double limit);

// A request made while another exchange waits for its answer is not sent: requestRefused is set,
// comecho and poll cleared, the operator told once; the running exchange goes on unaffected.
extern bool &requestRefused; // the window's link
inline constexpr const char *kRequestRefusedText =
    " The sensor is still answering another request. \n This request was not sent. ";

// Reads one parameter block or teach-table row into pp[0..17] and decodes it; an answer that is
// missing or names another block or row clears comecho (status "TIMEOUT" or "BAD ANSWER").
void Befehl3plus4();
// The answer in szReadBuf to the parameter read in szWriteBuf, into pp and the fields; false
// (status "BAD ANSWER") when it names another block or row.
bool DecodeParaAnswer();
void GetDataFrame();
void StopAutoSend();
void SetPopupTimeout();
// As SetPopupTimeout, for an answer that came but is not the one asked for.
void SetPopupBadAnswer();
