#pragma once
// The virtual sensor's lines to the outside: TCP listener on loopback, pseudo-terminal, the
// control port, fault injection and the frame log.
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <functional>
#include <vector>

#include "sim/sensor.h"

class QSocketNotifier;
class QTcpServer;
class QTimer;

namespace sim {

// One injected misbehaviour. Without `at` it hits every matching request; with `at` only the
// at-th matching request counted from when it was set, and then it is gone.
struct Fault {
    enum Kind { None, NoAnswer, Late, Pieces, Short, Long, Mark, Echo, Surplus, Close };
    Kind kind = None;
    int delayMs = 0;    // Late; Pieces: total time
    int pieces = 1;     // Pieces
    int closeAfter = 0; // Close: the request after whose answer the connection is closed
    int code = -1;      // only requests with this command code
    int row = -1;       // only requests with this word 2 (block number for CMD_3RDROOT_BLOCK)
    int at = 0;
    int seen = 0;       // matching requests since the fault was set

    // Words after "fault", e.g. {"late","3100"} or {"echo","code","2","row","12"}.
    bool Parse(const QStringList &words, QString *error);
    bool Matches(const Frame &req) const;
};

// A peer: a TCP connection or the pseudo-terminal master.
class Link : public QObject {
public:
    std::function<void(const QByteArray &)> write;
    std::function<void()> close; // empty where the line cannot be closed (pty)
    QByteArray rx;
    QTimer *autoTimer = nullptr;
    int fd = -1;                        // TCP: the connection's socket, -1 once closed
    QByteArray unsent;                  // TCP: what the socket did not take yet
    QSocketNotifier *writable = nullptr; // TCP: on while something is unsent
};

class Server : public QObject {
public:
    Server();
    ~Server() override;

    bool OpenLog(const QString &path, QString *error);
    bool ListenTcp(quint16 port, quint16 *bound, QString *error);
    bool OpenPty(const QString &linkPath, QString *slavePath, QString *error);
    bool ListenControl(quint16 port, quint16 *bound, QString *error);

    // One control command line; returns the reply lines, the last one "ok" or "error …".
    QStringList Control(const QString &line);

    Sensor sensor;
    Fault fault;

private:
    QTcpServer *Listen(QTcpServer *server, quint16 port, quint16 *bound, QString *error);
    void Attach(Link *link);
    void Received(Link *link, const QByteArray &bytes);
    void HandleRequest(Link *link, const QByteArray &frame);
    void Send(Link *link, const QByteArray &bytes);
    void LogLine(bool tx, const QByteArray &bytes);
    void AcceptTcp(int fd);
    void ReadTcp(Link *link);
    void WriteTcp(Link *link, const char *bytes, qsizetype size);
    void CloseTcp(Link *link);
    double Seconds() const { return clock_.nsecsElapsed() / 1e9; }

    QElapsedTimer clock_;
    QTcpServer *tcp_ = nullptr;
    QTcpServer *control_ = nullptr;
    QList<Link *> links_;
    int ptyMaster_ = -1;
    int ptySlave_ = -1;
    FILE *logFile_ = nullptr;
    // Kept raw and put into words only when asked for: the log is written for every frame.
    struct Logged {
        double ms;
        bool tx;
        QByteArray bytes;
    };
    std::vector<Logged> log_;
};

} // namespace sim
