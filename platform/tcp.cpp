#include "platform/tcp.h"
#include "platform/events.h"

#include <QMetaObject>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <map>
#include <sys/socket.h>

namespace {

struct Conversation {
    QTcpSocket *socket;
    TcpCallback callback;
    void *callbackData;
    qint64 bytesTaken = 0; // by ClientTCPRead, so a delivery can tell whether the callback read
};

std::map<unsigned, Conversation> conversations;
unsigned nextHandle = 1;
// > 0 while a read or write blocks on its socket: Qt may signal data ready from in there, and
// the callback must not run inside a read or write.
int socketCallDepth;
std::string lastConnectError;
bool connectCancelled;
const double connectTickSeconds = 0.1;

void ConnectFailed(TcpConnectAttempt &a, int result, const std::string &reason)
{
    a.result = result;
    a.error = (a.host.empty() ? std::string("(no server)") : a.host) + ":" + std::to_string(a.port) + ": " + reason;
}

Conversation *Find(unsigned handle)
{
    auto it = conversations.find(handle);
    return it == conversations.end() ? nullptr : &it->second;
}

void Forget(unsigned handle)
{
    auto it = conversations.find(handle);
    if (it == conversations.end())
        return;
    QTcpSocket *s = it->second.socket;
    conversations.erase(it);
    QObject::disconnect(s, nullptr, nullptr, nullptr);
    s->abort();
    s->deleteLater();
}

void DeliverDataReady(unsigned handle)
{
    Conversation *c = Find(handle);
    if (!c || c->socket->bytesAvailable() <= 0)
        return; // nothing to read: a read now would only block
    const qint64 taken = c->bytesTaken;
    QTcpSocket *s = c->socket;
    c->callback(handle, TCP_DATAREADY, 0, c->callbackData);
    // Bytes the callback left behind get their own data-ready event, as new bytes would.
    c = Find(handle);
    if (c && c->socket == s && s->bytesAvailable() > 0 && c->bytesTaken > taken)
        QMetaObject::invokeMethod(s, [handle] { DeliverDataReady(handle); }, Qt::QueuedConnection);
}

// Straight from the socket's notification while events are processed: a queued delivery would
// cost a wake-up of the event loop and a second pass through it for every answer.
void DataReady(unsigned handle)
{
    Conversation *c = Find(handle);
    if (!c)
        return;
    if (socketCallDepth > 0)
        QMetaObject::invokeMethod(c->socket, [handle] { DeliverDataReady(handle); }, Qt::QueuedConnection);
    else
        DeliverDataReady(handle);
}

struct InSocketCall {
    InSocketCall() { ++socketCallDepth; }
    ~InSocketCall() { --socketCallDepth; }
};

void DeliverDisconnect(unsigned handle)
{
    Conversation *c = Find(handle);
    if (!c)
        return;
    TcpCallback cb = c->callback;
    void *data = c->callbackData;
    Forget(handle);
    cb(handle, TCP_DISCONNECT, 0, data);
}

// All the attempts at once: each waits only for its own server, not for the ones before it.
void ConnectAll(std::vector<TcpConnectAttempt> &attempts, unsigned timeoutMs, void (*waiting)(double elapsedSeconds))
{
    std::vector<QTcpSocket *> sockets(attempts.size(), nullptr);
    for (size_t i = 0; i < attempts.size(); ++i) {
        TcpConnectAttempt &a = attempts[i];
        a.handle = 0;
        a.result = 0;
        a.error.clear();
        if (a.host.empty() || a.port <= 0 || a.port > 65535 || !a.cb) {
            ConnectFailed(a, TCP_INVALID_PARAMETER, "no valid server and port (port 1 to 65535)");
            continue;
        }
        sockets[i] = new QTcpSocket;
        sockets[i]->connectToHost(QString::fromStdString(a.host), static_cast<quint16>(a.port));
    }
    auto settled = [](const QTcpSocket *s) {
        return !s || s->state() == QAbstractSocket::ConnectedState || s->state() == QAbstractSocket::UnconnectedState;
    };
    // Waited for with events processed, so the window paints and the operator can cancel.
    connectCancelled = false;
    const double start = Timer(), limit = timeoutMs / 1000.0;
    for (;;) {
        const double elapsed = Timer() - start;
        if (std::all_of(sockets.begin(), sockets.end(), settled) || connectCancelled || elapsed >= limit)
            break;
        if (waiting)
            waiting(elapsed);
        WaitForEvents(std::min(connectTickSeconds, limit - elapsed));
    }
    for (size_t i = 0; i < attempts.size(); ++i) {
        QTcpSocket *s = sockets[i];
        TcpConnectAttempt &a = attempts[i];
        if (!s)
            continue;
        if (s->state() != QAbstractSocket::ConnectedState) {
            const auto err =
                s->state() == QAbstractSocket::UnconnectedState ? s->error() : QAbstractSocket::SocketTimeoutError;
            const std::string text = s->errorString().toStdString();
            s->abort();
            s->deleteLater();
            if (connectCancelled) {
                ConnectFailed(a, TCP_NO_CONNECTION, "connecting cancelled");
                continue;
            }
            switch (err) {
            case QAbstractSocket::SocketTimeoutError:
                ConnectFailed(a, TCP_TIMEOUT,
                              "no answer within " + std::to_string((timeoutMs + 999) / 1000) + " s (unreachable?)");
                break;
            case QAbstractSocket::ConnectionRefusedError:
                ConnectFailed(a, TCP_FAILED_TO_CONNECT, "connection refused (is the server running?)");
                break;
            case QAbstractSocket::HostNotFoundError:
                ConnectFailed(a, TCP_UNABLE_TO_ESTABLISH, "server name not found");
                break;
            case QAbstractSocket::NetworkError:
                ConnectFailed(a, TCP_UNABLE_TO_ESTABLISH, "network unreachable (" + text + ")");
                break;
            default:
                ConnectFailed(a, TCP_UNABLE_TO_ESTABLISH, "cannot connect (" + text + ")");
                break;
            }
            continue;
        }
        s->setReadBufferSize(tcpReadBufferBytes);
        // Each frame is a complete request: sent at once, not held back to be merged with the next.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const unsigned h = nextHandle++;
        conversations[h] = Conversation{s, a.cb, a.callbackData};
        QObject::connect(s, &QTcpSocket::readyRead, s, [h] { DataReady(h); });
        QObject::connect(s, &QTcpSocket::disconnected, s, [h] { DeliverDisconnect(h); }, Qt::QueuedConnection);
        a.handle = h;
    }
}

} // namespace

int ConnectToTCPServer(unsigned *handle, int port, const char *host, TcpCallback cb, void *callbackData,
                       unsigned timeoutMs, void (*waiting)(double elapsedSeconds))
{
    std::vector<TcpConnectAttempt> one(1);
    one[0].host = host ? host : "";
    one[0].port = port;
    one[0].cb = handle ? cb : nullptr; // nowhere to put the handle: refused as invalid
    one[0].callbackData = callbackData;
    ConnectAll(one, timeoutMs, waiting);
    lastConnectError = one[0].error;
    if (one[0].result < 0)
        return one[0].result;
    *handle = one[0].handle;
    return 0;
}

void ConnectToTCPServers(std::vector<TcpConnectAttempt> &attempts, unsigned timeoutMs)
{
    ConnectAll(attempts, timeoutMs, nullptr);
}

void CancelTCPConnect()
{
    connectCancelled = true;
}

std::string TcpLastErrorText()
{
    return lastConnectError;
}

int DisconnectFromTCPServer(unsigned handle)
{
    if (!Find(handle))
        return TCP_NO_CONNECTION;
    Forget(handle);
    return 0;
}

int ClientTCPWrite(unsigned handle, const void *data, size_t size, unsigned timeoutMs)
{
    Conversation *c = Find(handle);
    if (!c)
        return TCP_NO_CONNECTION;
    QTcpSocket *s = c->socket;
    if (s->state() != QAbstractSocket::ConnectedState)
        return TCP_CONNECTION_CLOSED;
    const char *bytes = static_cast<const char *>(data);
    qint64 sent = 0;
    // Straight to the socket when nothing waits in Qt's buffer: through the buffer, its write
    // notifier is switched on and off for every frame, and each switch wakes the event loop.
    if (s->bytesToWrite() == 0) {
        const ssize_t n = ::send(int(s->socketDescriptor()), bytes, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return TCP_IO_ERROR;
        sent = n > 0 ? n : 0;
    }
    if (sent == qint64(size))
        return static_cast<int>(sent);
    if (s->write(bytes + sent, static_cast<qint64>(size) - sent) < 0)
        return TCP_IO_ERROR;
    InSocketCall blocking;
    s->flush(); // without blocking: the rest usually goes out whole here, with no wait at all
    while (s->bytesToWrite() > 0)
        if (!s->waitForBytesWritten(static_cast<int>(timeoutMs)))
            return s->error() == QAbstractSocket::SocketTimeoutError ? TCP_TIMEOUT : TCP_IO_ERROR;
    return static_cast<int>(size);
}

int ClientTCPRead(unsigned handle, void *buf, size_t size, unsigned timeoutMs)
{
    Conversation *c = Find(handle);
    if (!c)
        return TCP_NO_CONNECTION;
    QTcpSocket *s = c->socket;
    if (s->bytesAvailable() <= 0) {
        if (s->state() != QAbstractSocket::ConnectedState)
            return TCP_CONNECTION_CLOSED;
        InSocketCall blocking;
        if (!s->waitForReadyRead(static_cast<int>(timeoutMs)))
            return s->error() == QAbstractSocket::SocketTimeoutError ? TCP_TIMEOUT : TCP_CONNECTION_CLOSED;
    }
    const qint64 n = s->read(static_cast<char *>(buf), static_cast<qint64>(size));
    if (n < 0)
        return TCP_IO_ERROR;
    if (Conversation *after = Find(handle))
        after->bytesTaken += n;
    return static_cast<int>(n);
}

int ClientTCPPending(unsigned handle)
{
    Conversation *c = Find(handle);
    return c ? static_cast<int>(c->socket->bytesAvailable()) : 0;
}
