/*
 * Serves the virtual sensor over loopback TCP connections and a pseudo-terminal, each wrapped as a
 * Link whose write and close closures hide the transport. Bytes read from a link are cut into
 * 36-byte frames, logged, answered by sensor.Respond, and possibly altered by the single active
 * Fault before they are sent. An answer may also start or stop that link's timer of automatic data
 * frames. A separate text control port on loopback changes the fault, target, trigger, memories
 * and identity, and reads back the frame log or memory contents. Every frame in either direction
 * passes through LogLine, which keeps it in memory up to a cap and can also write it to a file at
 * once.
 */
#include "sim/server.h"

#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

namespace {

// Period of the automatic data frames while a link's timer runs.
constexpr int kAutoSendMs = 20;
// Cap on log_ entries; once it is reached, frames still go to the log file but no longer into
// memory.
constexpr int kLogMemoryLines = 200000;

// Base 0 makes toInt follow the C prefix conventions, so "0x10" gives 16; anything unparsable
// returns false.
bool ToInt(const QString &s, int *v)
{
    bool ok = false;
    *v = s.toInt(&ok, 0);
    return ok;
}

} // namespace

// ---- faults ----------------------------------------------------------------------------------

bool Fault::Parse(const QStringList &words, QString *error)
{
    // Works on a copy so that a failed parse leaves the current fault and its seen count
    // untouched; *this is replaced only at the end.
    Fault f = *this;
    int i = 0;
    // Reads words[i] as a number and advances; a missing or bad word yields an error naming the
    // word before it.
    auto number = [&](int *v) {
        if (i >= words.size() || !ToInt(words[i], v)) {
            *error = "number expected after " + words.value(i - 1);
            return false;
        }
        ++i;
        return true;
    };
    static const struct { const char *name; Kind kind; } kKinds[] = {
        {"none", None}, {"noanswer", NoAnswer}, {"late", Late}, {"pieces", Pieces}, {"short", Short},
        {"long", Long}, {"mark", Mark}, {"echo", Echo}, {"surplus", Surplus}, {"close", Close},
    };
    // An optional kind word comes first. Naming a kind resets every other field, so "fault late
    // 3100" drops a code or row filter set earlier; without a kind, the earlier fields are kept
    // and only the filter words below change them.
    bool kindGiven = false;
    if (i < words.size()) {
        for (const auto &k : kKinds) {
            if (words[i] == k.name) {
                f = Fault();
                f.kind = k.kind;
                kindGiven = true;
                ++i;
                break;
            }
        }
    }
    // Each kind's numbers follow it in fixed order: late takes the delay, pieces takes the count
    // and then the total time, close takes the request number.
    if (kindGiven && f.kind == Late && !number(&f.delayMs))
        return false;
    if (kindGiven && f.kind == Pieces && (!number(&f.pieces) || !number(&f.delayMs)))
        return false;
    if (kindGiven && f.kind == Close && !number(&f.closeAfter))
        return false;
    // Checked after the kind's numbers, so it also covers values kept from an earlier fault.
    if (f.pieces < 1 || f.delayMs < 0) {
        *error = "pieces must be 1 or more and times not negative";
        return false;
    }
    // The remaining words are name–number pairs in any order; a repeated name overwrites the
    // earlier value, so "code 2 code 4" ends with code 4.
    while (i < words.size()) {
        const QString q = words[i++];
        int *target = q == "code" ? &f.code : q == "row" ? &f.row : q == "at" ? &f.at : nullptr;
        if (!target) {
            *error = "unknown word: " + q;
            return false;
        }
        if (!number(target))
            return false;
    }
    // Filter words alone on a fault of kind None arm NoAnswer, so "fault code 5" silences answers
    // to command 5; an explicit "none" stays None.
    if (!kindGiven && f.kind == None)
        f.kind = NoAnswer;
    // Counting restarts with every successful parse, so "at" counts from now.
    f.seen = 0;
    *this = f;
    return true;
}

// A filter of -1 matches everything; both filters must match when both are set.
bool Fault::Matches(const Frame &req) const
{
    if (code >= 0 && req[1] != code)
        return false;
    if (row >= 0) {
        // For root-block requests, word 2 is an address turned into a block of 14 words from
        // kRootBase: address kRootBase+28 gives block 2. Addresses below kRootBase give -1, which
        // no row filter of 0 or more matches.
        const int arg = req[1] != C_ROOT_BLOCK ? req[2] : req[2] >= kRootBase ? (req[2] - kRootBase) / 14 : -1;
        if (arg != row)
            return false;
    }
    return true;
}

// ---- server ----------------------------------------------------------------------------------

Server::Server() { clock_.start(); }

// Releases the log file and both pseudo-terminal descriptors; the Link objects go with this object
// as their parent.
Server::~Server()
{
    if (logFile_)
        fclose(logFile_);
    if (ptySlave_ >= 0)
        ::close(ptySlave_);
    if (ptyMaster_ >= 0)
        ::close(ptyMaster_);
}

bool Server::OpenLog(const QString &path, QString *error)
{
    // Mode "w" truncates an existing file. On failure logFile_ stays null, and LogLine then keeps
    // frames only in memory.
    logFile_ = fopen(QFile::encodeName(path).constData(), "w");
    if (!logFile_)
        *error = QString("cannot write log %1: %2").arg(path, strerror(errno));
    return logFile_ != nullptr;
}

namespace {

// Builds one log line: the time in ms with three decimals, TX or RX, then the frame as hex without
// separators.
std::string LogText(double ms, bool tx, const QByteArray &bytes)
{
    char stamp[48];
    std::snprintf(stamp, sizeof stamp, "%.3f %s ", ms, tx ? "TX" : "RX");
    return stamp + bytes.toHex().toStdString();
}

} // namespace

void Server::LogLine(bool tx, const QByteArray &bytes)
{
    // The time is taken when logging, so an answer held back by a Late or Pieces fault is stamped
    // when it actually goes out.
    const double ms = Seconds() * 1000.0;
    if (log_.size() < size_t(kLogMemoryLines))
        log_.push_back({ms, tx, bytes});
    if (logFile_) {
        fprintf(logFile_, "%s\n", LogText(ms, tx, bytes).c_str());
        // Flushes every line so the file is complete even if the process is killed.
        fflush(logFile_);
    }
}

QTcpServer *Server::Listen(QTcpServer *server, quint16 port, quint16 *bound, QString *error)
{
    if (!server->listen(QHostAddress::LocalHost, port)) {
        *error = "cannot listen on 127.0.0.1:" + QString::number(port) + ": " + server->errorString();
        delete server;
        return nullptr;
    }
    *bound = server->serverPort();
    return server;
}

namespace {

// Hands each accepted connection over as a bare socket.
class BareTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;
    std::function<void(int)> accepted;

protected:
    // Overriding this keeps Qt from wrapping the descriptor in a QTcpSocket; accepted must be set
    // before listening, because it is called unchecked.
    void incomingConnection(qintptr descriptor) override { accepted(int(descriptor)); }
};

} // namespace

bool Server::ListenTcp(quint16 port, quint16 *bound, QString *error)
{
    auto *server = new BareTcpServer(this);
    server->accepted = [this](int fd) { AcceptTcp(fd); };
    tcp_ = Listen(server, port, bound, error);
    return tcp_ != nullptr;
}

// A connection is served on its bare socket, not through QTcpSocket: with many sims sharing the
// client's cores, Qt's buffering (a size query, a copy and allocations per request) is time the
// client waits for.
void Server::AcceptTcp(int fd)
{
    // Non-blocking, so ReadTcp and WriteTcp can work until EAGAIN inside the event loop without
    // stalling other links.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    const int one = 1;
    // Without Nagle's delay, each short answer leaves at once.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The server parents the link, and the link parents its notifiers and timer, so all of them
    // die together.
    auto *link = new Link;
    link->setParent(this);
    link->fd = fd;
    link->write = [this, link](const QByteArray &b) { WriteTcp(link, b.constData(), b.size()); };
    link->close = [this, link] { CloseTcp(link); };
    auto *readable = new QSocketNotifier(fd, QSocketNotifier::Read, link);
    connect(readable, &QSocketNotifier::activated, link, [this, link] { ReadTcp(link); });
    // Only for a client that does not read: the rest goes when the socket takes it again.
    link->writable = new QSocketNotifier(fd, QSocketNotifier::Write, link);
    // Off until WriteTcp has leftovers, because a writable socket would otherwise fire without
    // pause.
    link->writable->setEnabled(false);
    connect(link->writable, &QSocketNotifier::activated, link, [this, link] { WriteTcp(link, nullptr, 0); });
    // Drops the link from links_ when deleteLater finally runs, so Control's loops over links_
    // never reach a freed link.
    connect(link, &QObject::destroyed, this, [this, link] { links_.removeAll(link); });
    Attach(link);
}

void Server::ReadTcp(Link *link)
{
    char buf[4096];
    // Drains in chunks of 4096 bytes. A short chunk is taken to mean the socket is empty, which
    // saves one recv that would only report EAGAIN.
    for (;;) {
        const ssize_t n = ::recv(link->fd, buf, sizeof buf, 0);
        if (n > 0) {
            Received(link, QByteArray(buf, n));
            // Received may have closed the link through a Close fault, which sets fd to -1, so
            // reading must stop there.
            if (link->fd < 0 || n < qsizetype(sizeof buf))
                return;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // recv returning 0 means the peer ended the stream.
        CloseTcp(link); // the client closed, or the connection broke
        return;
    }
}

// The writable notifier calls this with null and 0 only to flush. New bytes are appended behind
// older leftovers, so answers keep their order.
void Server::WriteTcp(Link *link, const char *bytes, qsizetype size)
{
    if (link->fd < 0)
        return;
    link->unsent.append(bytes, size);
    while (!link->unsent.isEmpty()) {
        const ssize_t n = ::send(link->fd, link->unsent.constData(), size_t(link->unsent.size()),
                                 MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        link->unsent.remove(0, n);
    }
    link->writable->setEnabled(!link->unsent.isEmpty());
}

void Server::CloseTcp(Link *link)
{
    // fd of -1 marks the link as closed already, so repeated calls do nothing.
    if (link->fd < 0)
        return;
    // Notifiers are disabled before close, so they cannot fire on a descriptor number the system
    // reuses.
    for (QSocketNotifier *n : link->findChildren<QSocketNotifier *>())
        n->setEnabled(false);
    ::close(link->fd);
    link->fd = -1;
    link->autoTimer->stop();
    // deleteLater rather than delete, because callers such as ReadTcp and HandleRequest still read
    // link->fd after this returns.
    link->deleteLater();
}

bool Server::OpenPty(const QString &linkPath, QString *slavePath, QString *error)
{
    ptyMaster_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (ptyMaster_ < 0 || grantpt(ptyMaster_) != 0 || unlockpt(ptyMaster_) != 0) {
        *error = QString("cannot open a pseudo-terminal: ") + strerror(errno);
        return false;
    }
    *slavePath = QString::fromLocal8Bit(ptsname(ptyMaster_));
    // Holding the terminal side open keeps the master readable while no client has it open
    // (otherwise every read fails with EIO between clients), and sets it raw for everyone.
    ptySlave_ = ::open(QFile::encodeName(*slavePath).constData(), O_RDWR | O_NOCTTY);
    if (ptySlave_ >= 0) {
        termios t{};
        tcgetattr(ptySlave_, &t);
        cfmakeraw(&t);
        cfsetspeed(&t, B19200);
        tcsetattr(ptySlave_, TCSANOW, &t);
    }
    // Non-blocking, so the write closure stops at a full buffer instead of hanging the event loop.
    fcntl(ptyMaster_, F_SETFL, fcntl(ptyMaster_, F_GETFL) | O_NONBLOCK);
    if (!linkPath.isEmpty()) {
        // Any existing file at linkPath is removed first, because QFile::link does not overwrite.
        QFile::remove(linkPath);
        if (!QFile::link(*slavePath, linkPath)) {
            *error = "cannot create the link " + linkPath;
            return false;
        }
    }
    // The pseudo-terminal's Link leaves close empty, so Close faults and the "close" command leave
    // it open.
    auto *link = new Link;
    link->setParent(this);
    const int fd = ptyMaster_;
    link->write = [fd](const QByteArray &b) {
        // Nobody reading: the terminal buffer fills up and the rest is dropped, as on a real line.
        qsizetype done = 0;
        while (done < b.size()) {
            const ssize_t n = ::write(fd, b.constData() + done, b.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
    };
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, link);
    connect(notifier, &QSocketNotifier::activated, link, [this, link, fd] {
        char buf[1024];
        // One read per activation; bytes left over make the notifier fire again. Results of 0 or
        // less are ignored.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0)
            Received(link, QByteArray(buf, n));
    });
    Attach(link);
    return true;
}

void Server::Attach(Link *link)
{
    // Must run after write is set: each link's auto-send timer is a child of the link and is
    // counted in links_.
    link->autoTimer = new QTimer(link);
    link->autoTimer->setInterval(kAutoSendMs);
    connect(link->autoTimer, &QTimer::timeout, link, [this, link] {
        // Each tick measures at the current time, so successive data frames follow the virtual
        // target over time.
        Send(link, QByteArray::fromStdString(sensor.DataFrame(Seconds())));
    });
    links_ << link;
}

void Server::Send(Link *link, const QByteArray &bytes)
{
    // Logging comes first, so bytes that a closed or full line drops still appear as TX.
    LogLine(true, bytes);
    link->write(bytes);
}

void Server::Received(Link *link, const QByteArray &bytes)
{
    link->rx += bytes;
    // Frames are cut every 36 bytes with no resynchronisation: 50 bytes give one frame and keep
    // 14, and one stray byte shifts every later frame.
    while (link->rx.size() >= kFrameBytes) {
        const QByteArray frame = link->rx.left(kFrameBytes);
        link->rx.remove(0, kFrameBytes);
        HandleRequest(link, frame);
    }
}

void Server::HandleRequest(Link *link, const QByteArray &frame)
{
    LogLine(false, frame);
    const Frame req = UnpackFrame(frame.constData());
    int autoSend = -1;
    // Respond runs before the fault check, so writes and auto-send switches take effect even when
    // the answer is then suppressed or altered. autoSend stays -1 when the request does not touch
    // automatic sending.
    QByteArray answer = QByteArray::fromStdString(sensor.Respond(req, Seconds(), &autoSend));
    if (autoSend == 1)
        link->autoTimer->start();
    else if (autoSend == 0)
        link->autoTimer->stop();

    Fault fired; // kind None: answer normally
    if (fault.kind != Fault::None && fault.Matches(req)) {
        // seen counts every matching request, including those with empty answers.
        ++fault.seen;
        // For Close, closeAfter plays the role of at. With 0 the fault fires on every match; with
        // "fault echo at 3", only the third match is altered, and the fault then resets to None.
        const int due = fault.kind == Fault::Close ? fault.closeAfter : fault.at;
        if (due == 0 || fault.seen == due) {
            fired = fault;
            if (due != 0)
                fault = Fault(); // one-shot faults are gone once fired
        }
    }
    // Empty answers (automatic-sending requests) are never altered; only Close still acts on them.
    if (answer.isEmpty() && fired.kind != Fault::Close)
        return;

    // Mark overwrites byte 1, Echo flips bit 6 of byte 3, and Surplus appends four 0xEE bytes;
    // these index into the full 36-byte answer.
    switch (fired.kind) {
    case Fault::NoAnswer: return;
    case Fault::Short: answer.chop(1); break;
    case Fault::Long: answer.append('\0'); break;
    case Fault::Mark: answer[1] = char(0xA5); break;
    case Fault::Echo: answer[3] = char(answer[3] ^ 0x40); break;
    case Fault::Surplus: answer.append(QByteArray(4, char(0xEE))); break;
    default: break;
    }
    if (fired.kind == Fault::Late || fired.kind == Fault::Pieces) {
        // Pieces: the first at once, the last at the total time, the rest evenly between.
        const int n = fired.kind == Fault::Late ? 1 : std::min<int>(fired.pieces, answer.size());
        // The link may be deleted before a timer fires; the QPointer then turns null and the piece
        // is dropped.
        QPointer<Link> guard(link);
        for (int i = 0; i < n; ++i) {
            const qsizetype from = answer.size() * i / n, to = answer.size() * (i + 1) / n;
            const int at = n == 1 ? fired.delayMs : fired.delayMs * i / (n - 1);
            const QByteArray piece = answer.mid(from, to - from);
            QTimer::singleShot(at, Qt::PreciseTimer, this, [this, guard, piece] {
                if (guard)
                    Send(guard, piece);
            });
        }
        return;
    }
    if (!answer.isEmpty())
        Send(link, answer);
    // The connection closes after its answer has been sent; on the pseudo-terminal the fault is
    // used up with no effect.
    if (fired.kind == Fault::Close && link->close)
        link->close();
}

// ---- control ---------------------------------------------------------------------------------

bool Server::ListenControl(quint16 port, quint16 *bound, QString *error)
{
    // A line protocol: each complete line gets Control's reply lines joined by newlines, and
    // partial lines wait in the socket until their newline arrives.
    control_ = Listen(new QTcpServer(this), port, bound, error);
    if (!control_)
        return false;
    connect(control_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = control_->nextPendingConnection()) {
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QTcpSocket::readyRead, s, [this, s] {
                while (s->canReadLine()) {
                    const QString line = QString::fromUtf8(s->readLine()).trimmed();
                    if (line.isEmpty())
                        continue;
                    s->write((Control(line).join('\n') + '\n').toUtf8());
                    s->flush();
                }
            });
        }
    });
    return true;
}

QStringList Server::Control(const QString &line)
{
    QStringList w = line.split(' ', Qt::SkipEmptyParts);
    // The caller passes a trimmed, non-empty line, so w holds at least the command word.
    const QString cmd = w.takeFirst();
    auto words = [](const auto &array) {
        QStringList out;
        for (uint16_t v : array)
            out << QString::number(v);
        return out.join(' ');
    };
    int a = 0, b = 0;
    QString error;
    if (cmd == "fault") {
        // A parse error falls through to the final "error" reply, and the fault stays as it was.
        if (fault.Parse(w, &error))
            return {"ok"};
    } else if (cmd == "target" && w.size() == 1 && ToInt(w[0], &a)) {
        if (a >= 0 && a < TargetCount()) {
            sensor.SetTarget(a);
            return {"ok"};
        }
        error = QString("targets are 0..%1").arg(TargetCount() - 1);
    } else if (cmd == "trigger" && w.size() == 1 && ToInt(w[0], &a)) {
        sensor.SetTrigger(a);
        return {"ok"};
    } else if (cmd == "log" && w.isEmpty()) {
        QStringList lines;
        lines.reserve(qsizetype(log_.size()) + 1);
        for (const Logged &l : log_)
            lines << QString::fromStdString(LogText(l.ms, l.tx, l.bytes));
        return lines << "ok";
    } else if (cmd == "log" && w == QStringList{"clear"}) {
        log_.clear();
        return {"ok"};
    } else if (cmd == "dump" && w.size() == 1) {
        const QString what = w[0];
        if (what == "ram") return {words(sensor.ram), "ok"};
        if (what == "eeprom") return {words(sensor.eeprom), "ok"};
        if (what == "root") return {words(sensor.root), "ok"};
        if (what == "calib") return {words(sensor.cf) + ' ' + words(sensor.offset), "ok"};
        if (what == "baud") return {QString::number(sensor.baudIndex), "ok"};
        if (what == "autosend") {
            int on = 0;
            // Reports 1 when any link's auto-send timer runs.
            for (Link *l : links_)
                on |= l->autoTimer->isActive();
            return {QString::number(on), "ok"};
        }
        error = "dump what? ram eeprom root calib baud autosend";
    } else if ((cmd == "poke" || cmd == "pokee") && w.size() == 2 && ToInt(w[0], &a) && ToInt(w[1], &b)) {
        // poke writes RAM and pokee writes EEPROM directly, bypassing Respond.
        if (a >= 0 && a < kParaWords && b >= 0 && b <= 0xFFFF) {
            (cmd == "poke" ? sensor.ram : sensor.eeprom)[a] = static_cast<uint16_t>(b);
            return {"ok"};
        }
        error = "index 0..246, value 0..65535";
    } else if (cmd == "id") {
        // Joins the remaining words with single spaces, so runs of spaces collapse; "id" alone
        // sets an empty identity.
        sensor.ident = w.join(' ').toStdString();
        return {"ok"};
    } else if (cmd == "close" && w.isEmpty()) {
        for (Link *l : links_)
            if (l->close)
                l->close();
        return {"ok"};
    } else if (cmd == "quit" && w.isEmpty()) {
        // Deferred to the event loop, so this reply is written and flushed before the application
        // quits.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return {"ok"};
    } else {
        error = "unknown command (see tinctor-sim --help): " + line;
    }
    return {"error " + error};
}

} // namespace sim
