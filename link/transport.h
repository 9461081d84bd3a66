#pragma once
// The two links to the sensor (RS-232 and TCP/IP), the answer waits with their time-outs and the
// one time-out handler. One link at a time, one exchange at a time, all on the UI thread.
#include <cstdint>

extern uint16_t comprotocol; // 0 = RS-232, 1 = TCP/IP
extern uint16_t comport;     // 1 = COM1
extern uint16_t baudrate;    // index: 0 = 9600 .. 4 = 115200
extern char ipBuf[256];
extern char portNumStr[32];
extern int32_t portNum;
extern uint32_t g_hconversation;
extern int16_t tcpcon;
extern int16_t ret;
extern char szStatus[48];
extern int16_t comecho;
// 1 while a loop that polls the sensor runs. In a namespace because POSIX has a global poll(): a
// global of that name takes its place for any link that exports our symbols (sanitizers, -rdynamic).
namespace sensor {
extern int16_t poll;
}
extern int32_t dataSize;
extern int32_t bytesToRead;
extern int32_t bytesRead;
extern double tstart, tdiff;

enum : uint16_t { PROTOCOL_RS232 = 0, PROTOCOL_TCP = 1 };

// How long an answer may take, 3.0 s. Tests that do not test this edge shorten it.
inline constexpr double answerTimeoutDefault = 3.0;
extern double answerTimeout;
inline constexpr double identAnswerTimeoutTcp = 5.0;
inline constexpr unsigned tcpWriteTimeoutMs = 2000;
inline constexpr unsigned identTcpWriteTimeoutMs = 5000;
inline constexpr unsigned tcpConnectTimeoutMs = 5000;
inline constexpr unsigned tcpCallbackReadTimeoutMs = 5000;
inline constexpr double comPortTimeout = 2.0;
inline constexpr int comQueueSize = 1024;

// Traffic trace: timestamped hex of every frame in and out, appended to linkTracePath.
extern bool linkTrace;
extern char linkTracePath[256];

long BaudRateOf(int index); // any unknown index gives 19200
const char *Rs232ErrorText(int result);
const char *TcpErrorText(int result);

void InitRS232();
void InitTCP_IP();
int ClientTCPCB(unsigned handle, int event, int error, void *callbackData);

// Over TCP/IP the receive must be armed (36 bytes pending) before events are processed after a
// write; no-op over RS-232.
void ArmAnswer();
// Writes the 36-byte request from szWriteBuf over the active link. The result is not examined:
// a failed write shows up as a missing answer.
void SendFrame(unsigned tcpTimeoutMs = tcpWriteTimeoutMs);
// Flushes both RS-232 queues; nothing over TCP/IP.
void FlushLink();
// Waits up to `limit` seconds for the answer; bytesToRead = 0 when exactly 36 bytes came.
void WaitAnswer(double limit);

// A request made while another exchange waits for its answer is not sent: requestRefused is set,
// comecho and poll cleared, the operator told once; the running exchange goes on unaffected.
extern bool requestRefused;
inline constexpr const char *kRequestRefusedText =
    " The sensor is still answering another request. \n This request was not sent. ";

// Reads one parameter block or teach-table row into pp[0..17] and decodes it; an answer that is
// missing or names another block or row clears comecho (status "TIMEOUT" or "BAD ANSWER").
void Befehl3plus4();
void GetDataFrame();
void StopAutoSend();
void SetPopupTimeout();
// As SetPopupTimeout, for an answer that came but is not the one asked for.
void SetPopupBadAnswer();
