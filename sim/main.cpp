// tinctor-sim: a virtual TINCTOR colour sensor for running, demonstrating, testing and
// benchmarking the operating program without hardware.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "sim/server.h"

namespace {

// Used only when neither --port nor --pty is given.
constexpr quint16 kDefaultPort = 10001;

const char kHelp[] = R"(tinctor-sim - a virtual TINCTOR colour sensor

It speaks the sensor's side of the 36-byte frame protocol, so the operating program can be
run, shown, tested and benchmarked without hardware. It keeps RAM and EEPROM parameter sets,
calibration factors and offsets, the third-root table, the baud-rate index and an
identification text; it measures a virtual target whose colour drifts slowly and classifies it
against its teach table. It only ever listens on 127.0.0.1.

Usage: tinctor-sim [options]

  --port N          serve TCP on 127.0.0.1:N (default 10001 unless --pty is given;
                    0 picks a free port)
  --pty             serve a pseudo-terminal as the sensor's serial line
  --pty-link PATH   also make PATH a symbolic link to that pseudo-terminal
  --control-port N  accept control commands (below) on 127.0.0.1:N (0 = free port)
  --log FILE        write every frame received and sent to FILE, one line each:
                    "<ms> RX <hex>" or "<ms> TX <hex>" (ms since start, monotonic)
  --fault "SPEC"    start with a fault, SPEC as after the control command "fault"
  --target N        start with target colour N (0 red, 1 green, 2 blue, 3 dark, 4 white)
  --id TEXT         identification text (at most 36 bytes, zero padded)
  --help            this text

On start it prints one line per line it serves, then "ready":
  listening tcp 127.0.0.1:43521
  listening pty /dev/pts/7
  control tcp 127.0.0.1:43522
  ready

Control commands (one per line on the control port; each reply ends with "ok" or "error ..."):
  fault none                 answer normally again
  fault noanswer             do not answer
  fault late MS              answer after MS milliseconds
  fault pieces N MS          answer in N pieces, the first at once, the last after MS ms
  fault short | long         answer with 35 | 37 bytes
  fault mark                 wrong answer mark (0x00A5 instead of 0x00AA)
  fault echo                 wrong command word in the answer
  fault surplus              4 extra bytes after the answer
  fault close N              answer N more requests, then close the TCP connection
  ... code C                 only for requests with command code C
  ... row R                  only where word 2 is R (block number for code 182)
  ... at K                   only the K-th matching request from now, then fault none
                             (qualifiers alone keep the fault kind set before, e.g.
                             "fault echo" then "fault code 2 row 12")
  target N                   switch the target colour
  trigger 0|1                set the trigger input
  id TEXT                    set the identification text
  dump ram|eeprom|root|calib|baud|autosend
                             print the sensor's memory (decimal words)
  poke I V / pokee I V       set RAM / EEPROM parameter word I to V
  log                        print the frame log;  log clear  forgets it
  close                      close every TCP connection now
  quit                       end the simulator

Examples:
  tinctor-sim --port 10001 --control-port 10002 --log /tmp/sim.log
  # ask for the identification text (command 7) with socat:
  printf '\x00\x55\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
    | socat -t1 - TCP:127.0.0.1:10001 | od -c
  # make every write of row 12 fail its echo:
  echo 'fault echo code 2 row 12' | nc -q1 127.0.0.1 10002
  # serial line for the program: map a COM port to the printed /dev/pts/N
  tinctor-sim --pty --pty-link /tmp/tinctor-com1
)";

// A fixed buffer, so the signal handler can read the link path without allocating. It is empty
// when no --pty-link was given.
char g_linkPath[4096];

// Only unlink and _exit are called here, since POSIX allows both inside a signal handler. _exit
// skips Qt's destructors and stdio flushing.
void OnSignal(int)
{
    if (g_linkPath[0])
        unlink(g_linkPath);
    _exit(0);
}

// Exit code 2 marks a bad option or a failed start. --help exits with 0.
int Fail(const QString &text)
{
    fprintf(stderr, "tinctor-sim: %s\n", text.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt's own event dispatcher rather than GLib's: cheaper per wake-up, and a sim wakes for
    // every request it answers.
    qputenv("QT_NO_GLIB", "1");
    QCoreApplication app(argc, argv);
    // This drops the program name.
    QStringList args = app.arguments().mid(1);

    // -1 means the option was not given. A given 0 means a free port is chosen.
    int port = -1, controlPort = -1, target = 0;
    bool pty = false;
    QString linkPath, logPath, faultSpec, ident;
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // An option that needs a value but comes last falls through to the unknown-option branch.
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == "--help" || a == "-h") {
            fputs(kHelp, stdout);
            return 0;
        } else if (a == "--pty") {
            pty = true;
        } else if (a == "--port" && hasValue) {
            port = args[++i].toInt(&ok);
        } else if (a == "--control-port" && hasValue) {
            controlPort = args[++i].toInt(&ok);
        } else if (a == "--target" && hasValue) {
            target = args[++i].toInt(&ok);
        } else if (a == "--pty-link" && hasValue) {
            linkPath = args[++i];
            pty = true;
        } else if (a == "--log" && hasValue) {
            logPath = args[++i];
        } else if (a == "--fault" && hasValue) {
            faultSpec = args[++i];
        } else if (a == "--id" && hasValue) {
            ident = args[++i];
        } else {
            return Fail("unknown or incomplete option " + a + " (see --help)");
        }
        // This is checked after each option. Only the upper bound is tested here.
        if (!ok || port > 65535 || controlPort > 65535)
            return Fail("bad number after " + a);
    }
    if (port < 0 && !pty)
        port = kDefaultPort;

    sim::Server server;
    QString error;
    // The log, fault and target are checked before any listening starts, so a bad option ends the
    // program before anything is printed.
    if (!logPath.isEmpty() && !server.OpenLog(logPath, &error))
        return Fail(error);
    // The spec is split on blanks, the same way as the words of the control command "fault".
    if (!faultSpec.isEmpty() && !server.fault.Parse(faultSpec.split(' ', Qt::SkipEmptyParts), &error))
        return Fail("--fault: " + error);
    // This is checked here with an error message, while SetTarget itself would only clamp.
    if (target < 0 || target >= sim::TargetCount())
        return Fail(QString("--target: targets are 0..%1").arg(sim::TargetCount() - 1));
    server.sensor.SetTarget(target);
    if (!ident.isEmpty())
        server.sensor.ident = ident.toStdString();

    quint16 bound = 0;
    if (port >= 0) {
        if (!server.ListenTcp(static_cast<quint16>(port), &bound, &error))
            return Fail(error);
        // This prints the port actually bound, which matters when 0 asked for a free one.
        printf("listening tcp 127.0.0.1:%u\n", bound);
    }
    if (pty) {
        QString slave;
        const QByteArray link = QFile::encodeName(linkPath);
        // The path is stored before the pty is opened, so a signal that arrives once the link
        // exists can still remove it. The last byte of the zero-initialised buffer is never
        // written, so the copy stays terminated.
        strncpy(g_linkPath, link.constData(), sizeof g_linkPath - 1);
        if (!server.OpenPty(linkPath, &slave, &error))
            return Fail(error);
        printf("listening pty %s\n", slave.toLocal8Bit().constData());
    }
    if (controlPort >= 0) {
        if (!server.ListenControl(static_cast<quint16>(controlPort), &bound, &error))
            return Fail(error);
        printf("control tcp 127.0.0.1:%u\n", bound);
    }
    printf("ready\n");
    // When stdout is a pipe, stdio buffers it fully. Without this flush a script waiting for
    // "ready" could block.
    fflush(stdout);
    signal(SIGTERM, OnSignal);
    signal(SIGINT, OnSignal);
    // With SIGPIPE ignored, a write to a TCP peer that has gone away fails instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    const int rc = app.exec();
    // A normal exit via the control command "quit" also removes the link.
    if (g_linkPath[0])
        unlink(g_linkPath);
    return rc;
}
