#pragma once
// TCP client conversations over QTcpSocket. Data-ready and disconnect reach the callback while
// events are processed. Results: 0 or a positive count = success, negative = the TCP error table.
#include <cstddef>
#include <string>
#include <vector>

enum TcpEvent { TCP_DATAREADY = 1, TCP_DISCONNECT = 2 };

enum TcpError {
    TCP_UNABLE_TO_ESTABLISH = -2,
    TCP_FAILED_TO_CONNECT = -4,
    TCP_INVALID_PARAMETER = -9,
    TCP_TIMEOUT = -11,
    TCP_NO_CONNECTION = -12,
    TCP_IO_ERROR = -13,
    TCP_CONNECTION_CLOSED = -14,
};

typedef int (*TcpCallback)(unsigned handle, int event, int error, void *callbackData);

// Connects within timeoutMs; on success stores a non-zero handle in *handle and returns 0. Events
// are processed meanwhile; `waiting` (may be null) is called about ten times a second with the
// seconds spent so far.
int ConnectToTCPServer(unsigned *handle, int port, const char *host, TcpCallback cb, void *callbackData,
                       unsigned timeoutMs, void (*waiting)(double elapsedSeconds) = nullptr);
// One of several connections made at once by ConnectToTCPServers.
struct TcpConnectAttempt {
    std::string host;
    int port = 0;
    TcpCallback cb = nullptr;
    void *callbackData = nullptr;
    unsigned handle = 0; // non-zero on success
    int result = 0;      // 0 or a negative TCP error
    std::string error;   // on failure, as TcpLastErrorText gives it
};
// Connects to every server at once, all within timeoutMs, processing events meanwhile.
void ConnectToTCPServers(std::vector<TcpConnectAttempt> &attempts, unsigned timeoutMs);
// Ends a running ConnectToTCPServer at once; it returns TCP_NO_CONNECTION.
void CancelTCPConnect();
// Human-readable reason of the last failed ConnectToTCPServer, "host:port: reason (hint)";
// empty after a successful one.
std::string TcpLastErrorText();
int DisconnectFromTCPServer(unsigned handle);
int ClientTCPWrite(unsigned handle, const void *data, size_t size, unsigned timeoutMs); // bytes or negative
int ClientTCPRead(unsigned handle, void *buf, size_t size, unsigned timeoutMs);         // bytes or negative
// Bytes received and not read yet (at most tcpReadBufferBytes); 0 without a conversation.
int ClientTCPPending(unsigned handle);

// What a conversation holds of received bytes: a peer that sends more waits for the program.
inline constexpr int tcpReadBufferBytes = 64 * 1024;

