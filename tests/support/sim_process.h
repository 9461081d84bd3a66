#pragma once
// Runs one tinctor-sim for a test: its own process, free ports, control commands and frame log.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

struct SimFrame {
    double ms;       // sim clock
    bool tx;         // sent by the sim
    QByteArray bytes;
};

class SimProcess {
public:
    // Starts tinctor-sim with TCP and/or a pseudo-terminal plus a control port; extra options
    // (e.g. {"--fault", "late 100"}) are appended. Returns false with a reason in error().
    bool Start(bool tcp, bool pty, const QStringList &extra = {});
    ~SimProcess();
    void Stop();

    // One control command; returns the reply lines before "ok". A failure becomes a test failure.
    QStringList Control(const QString &line);
    std::vector<SimFrame> Log();
    // Waits up to `seconds` until the log holds `count` frames in direction tx.
    bool WaitForFrames(bool tx, size_t count, double seconds);

    int tcpPort = 0;
    int controlPort = 0;
    std::string ptyPath;
    QString error;
    // Where a refused or unanswered control command is reported (tests: ADD_FAILURE).
    std::function<void(const QString &)> onFailure;

private:
    void Fail(const QString &message);
    QProcess proc_;
};

// The sim's path as the build defines it for tests and benchmarks.
const char *SimPath();
