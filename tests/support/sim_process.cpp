/*
 * Runs tinctor-sim as a child process and talks to it over its line-based control port. Start
 * launches it and reads its stdout until "ready", recording the TCP port, pty path and control
 * port it announces; Control, Log and WaitForFrames rely on that control port, so Start must
 * succeed first. Each Control call opens its own connection, sends one line and gathers reply
 * lines up to "ok" or "error". Failures go to onFailure when set, otherwise to stderr.
 */
#include "sim_process.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>

const char *SimPath() { return TINCTOR_SIM_PATH; }

bool SimProcess::Start(bool tcp, bool pty, const QStringList &extra)
{
    // Port 0 lets the sim choose free ports, which are read back from its announcement lines
    // below.
    QStringList args{"--control-port", "0"};
    if (tcp)
        args << "--port" << "0";
    if (pty)
        args << "--pty";
    args << extra;
    // Forwarding stderr leaves stdout holding only the announcement lines parsed below.
    proc_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proc_.start(SimPath(), args);
    if (!proc_.waitForStarted(5000)) {
        error = "cannot start " + QString(SimPath()) + ": " + proc_.errorString();
        return false;
    }
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        // A wait that times out or fails ends the loop with the not-ready error.
        if (!proc_.canReadLine() && !proc_.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        while (proc_.canReadLine()) {
            const QString line = QString::fromLocal8Bit(proc_.readLine()).trimmed();
            if (line.startsWith("listening tcp 127.0.0.1:"))
                tcpPort = line.section(':', -1).toInt();
            else if (line.startsWith("listening pty "))
                ptyPath = line.mid(14).toStdString();
            else if (line.startsWith("control tcp 127.0.0.1:"))
                controlPort = line.section(':', -1).toInt();
            else if (line == "ready")
                return true;
        }
    }
    error = "tinctor-sim did not report ready";
    return false;
}

SimProcess::~SimProcess() { Stop(); }

void SimProcess::Fail(const QString &message)
{
    if (onFailure)
        onFailure(message);
    else
        fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

void SimProcess::Stop()
{
    if (proc_.state() == QProcess::NotRunning)
        return;
    // The sim first gets the chance to exit by itself; it is killed only if it is still running
    // after 3 seconds.
    proc_.terminate();
    if (!proc_.waitForFinished(3000)) {
        proc_.kill();
        proc_.waitForFinished(3000);
    }
}

QStringList SimProcess::Control(const QString &line)
{
    // A blocking socket of its own, so asking the sim never runs the program's event handlers.
    QTcpSocket s;
    s.connectToHost("127.0.0.1", static_cast<quint16>(controlPort));
    if (!s.waitForConnected(3000)) {
        Fail("control port: " + s.errorString());
        return {};
    }
    s.write((line + '\n').toUtf8());
    QStringList reply;
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        while (s.canReadLine()) {
            // chopped(1) drops the newline, so the reply holds bare lines.
            const QString l = QString::fromUtf8(s.readLine()).chopped(1);
            if (l == "ok")
                return reply;
            if (l.startsWith("error")) {
                Fail("sim refused '" + line + "': " + l);
                return reply;
            }
            reply << l;
        }
        s.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
    }
    Fail("no reply from the sim to '" + line + "'");
    return reply;
}

std::vector<SimFrame> SimProcess::Log()
{
    std::vector<SimFrame> frames;
    for (const QString &l : Control("log")) {
        const QStringList f = l.split(' ');
        // Only three-field lines count: a time, TX for frames the sim sent, and the bytes in hex.
        if (f.size() == 3)
            frames.push_back({f[0].toDouble(), f[1] == "TX", QByteArray::fromHex(f[2].toLatin1())});
    }
    return frames;
}

bool SimProcess::WaitForFrames(bool tx, size_t count, double seconds)
{
    // The whole log is counted on each 10 ms poll, so frames logged before the call count too.
    QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    for (;;) {
        size_t n = 0;
        for (const SimFrame &f : Log())
            n += f.tx == tx;
        if (n >= count)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}
