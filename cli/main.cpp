// tinctor-cli: the sensor link without a window, for scripts and production lines.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "link/ops.h"
#include "link/parafile.h"
#include "link/recordline.h"
#include "platform/events.h"

namespace {


// Exit codes scripts can rely on.
enum Exit {
    // main returns these values directly. When several sensors fail, RunMany keeps the code of the
    // first failure in target order and ignores later ones.
    EXIT_OK = 0,
    EXIT_FAILURE_OTHER = 1,
    EXIT_USAGE = 2,
    EXIT_LINK = 3,    // cannot open, time-out, short or long answer, connection closed
    EXIT_REFUSED = 4, // wrong mark or echo, an answer that is not the one asked for, a verify mismatch
    EXIT_FILE = 5,    // a file that cannot be read, is not a parameter file, or cannot be written
};

// main prints this when --help is given without a command, or with a command that has no entry in
// kCommandHelp.
const char kHelp[] = R"(tinctor-cli - identify, back up, restore and stream TINCTOR colour sensors

Usage: tinctor-cli TARGET... [--trace FILE] COMMAND [options]

Targets (get and identify take many; the others one):
  --tcp HOST:PORT      a sensor behind a serial-to-TCP server
  --device PATH        a serial line (/dev/ttyUSB0, /dev/serial/by-id/..., a pseudo-terminal)
  --baud RATE          its rate: 9600, 19200 (default), 38400, 57600 or 115200
  --targets FILE       one target a line: "HOST:PORT" or "PATH [RATE]"; # starts a comment

Commands:
  identify                          print the identification text
  get [--eeprom] -o FILE            save the parameter set (RAM, or EEPROM) to a parameter file
  send [--eeprom] [--verify] FILE   send a parameter file to RAM (or store it in the EEPROM)
  stream [--count N] [--seconds S] [--format tsv|csv|jsonl] [-o FILE]
                                    data frames with time stamps until done or Ctrl-C
  calib get                         calibration factors and dark offsets
  calib send RED GREEN BLUE         write calibration factors (then the third-root table)
  calib offsets [send RED GREEN BLUE]
                                    measure the dark offsets, or write them
  baud INDEX                        switch the sensor to baud-rate index 0..4

Other options:
  --trace FILE   append a timestamped hex line for every frame in and out
  --help         this text; "tinctor-cli COMMAND --help" for one command

Exit codes: 0 ok, 1 other failure, 2 usage, 3 link or time-out, 4 refused answer, 5 bad file.
Messages go to standard error; a progress line too when it is a terminal.
)";

// name is compared with the command word. main also uses this table as the list of commands it
// accepts.
struct CommandHelp {
    const char *name;
    const char *text;
};

// Only names in this table pass main's check for known commands. In RunOne, any name other than
// send, stream or calib ends up in RunBaud, so a new entry also needs its own branch there or in
// main.
const CommandHelp kCommandHelp[] = {
    {"identify", R"(tinctor-cli TARGET... identify

Asks every sensor for its identification text (after telling it to stop sending by itself) and
prints one line per sensor: the target, "ok" and the text, or the target and why it failed.
)"},
    {"get", R"(tinctor-cli TARGET... get [--eeprom] -o FILE

Reads the whole parameter set (2 blocks, 31 teach-table rows) from the sensor's RAM, or from its
EEPROM with --eeprom, and writes it as a parameter file: 247 lines, one decimal word each. The file
is replaced only when the whole set came (written to a temporary file and renamed).
With several targets FILE names a directory, or a pattern in which {} stands for the target; one
file per sensor and one result line per sensor.
)"},
    {"send", R"(tinctor-cli TARGET send [--eeprom] [--verify] FILE

Checks FILE completely (247 values from 0 to 65535), then writes the set to the sensor's RAM
(2 blocks, 31 rows); --eeprom also has the sensor store it in its EEPROM. --verify reads the set
back (from where it was written) and compares it word by word. Nothing is sent when the file is
not right.
)"},
    {"stream", R"(tinctor-cli TARGET stream [--count N] [--seconds S] [--format tsv|csv|jsonl] [-o FILE]

Asks for one data frame after another, with a 10 ms pause after each answer, and writes one line
per frame to standard output or FILE: tsv (default) in the record-file layout (DATE, TIME, RED,
GREEN, BLUE, X s, Y i, INT M, COLOR, delta C, TEMP; a header line first, CR LF line ends), csv
with the same columns, or jsonl with every word. Ends after N frames, S seconds or Ctrl-C, with
everything written flushed.
)"},
    {"calib", R"(tinctor-cli TARGET calib get
tinctor-cli TARGET calib send RED GREEN BLUE
tinctor-cli TARGET calib offsets [send RED GREEN BLUE]

get: prints "factors R G B" and "offsets R G B" (factors: 1024 = 1.0).
send: writes the three calibration factors to the sensor's EEPROM, unchecked; after a good echo
the third-root table follows.
offsets: has the sensor measure its dark offsets (receiver covered, LED MODE OFF) and prints
them; "offsets send" writes three offsets, followed by the third-root table.
)"},
    {"baud", R"(tinctor-cli TARGET baud INDEX

Switches the sensor to baud-rate index INDEX (0 = 9600, 1 = 19200, 2 = 38400, 3 = 57600,
4 = 115200). The port stays at its rate; use --baud with the new rate afterwards. The sensor
keeps the new rate only after "send --eeprom".
)"},
};

// tcp decides which fields count: host and port, or path and baud. label is the text printed in
// result lines and the base of per-sensor output file names.
struct Target {
    bool tcp = false;
    std::string host;
    int port = 0;
    std::string path;
    long baud = 19200;
    std::string label;
};

// count and seconds stay at -1 when not given, which RunStream reads as no limit. format is
// already checked to be tsv, csv or jsonl.
struct Options {
    std::vector<Target> targets;
    std::string trace;
    std::string command;
    std::vector<std::string> args;
    bool eeprom = false, verify = false, help = false;
    std::string output, format = "tsv";
    long count = -1;
    double seconds = -1;
};

// Set in main from isatty on standard error. When it is on, Message first wipes the half-written
// progress line.
bool progressOn = false;
// Written only by OnInterrupt. Being volatile sig_atomic_t, the handler's store is seen by
// RunStream's loop test.
volatile std::sig_atomic_t interrupted = 0;
// Stays at -1 unless main's pipe() succeeds, and the handlers are installed only then. The handler
// writes to element 1; the QSocketNotifier watches element 0.
int interruptPipe[2] = {-1, -1};

// Carriage return plus erase-to-end-of-line clears any progress text, so the message starts on a
// clean line.
void Message(const std::string &text)
{
    if (progressOn)
        std::fputs("\r\033[K", stderr);
    std::fprintf(stderr, "tinctor-cli: %s\n", text.c_str());
}

// No newline is written, so the next Progress or Message overwrites this line in place. Nothing
// appears when standard error is not a terminal.
void Progress(const std::string &text)
{
    if (progressOn)
        std::fprintf(stderr, "\r\033[K%s", text.c_str());
}

void ProgressDone()
{
    if (progressOn)
        std::fputs("\r\033[K", stderr);
}

// Returns EXIT_USAGE so that callers can write "return Usage(...)".
int Usage(const std::string &why)
{
    Message(why + " (tinctor-cli --help)");
    return EXIT_USAGE;
}

// Wrong mark, wrong echo and refusal give 4. Every other failure value, including any not listed
// here, gives 3.
int ExitFor(const LinkResult &r)
{
    switch (r.failure) {
    case LINK_OK: return EXIT_OK;
    case LINK_WRONG_MARK:
    case LINK_WRONG_ECHO:
    case LINK_REFUSED: return EXIT_REFUSED;
    default: return EXIT_LINK;
    }
}

// Accepts only plain decimal digits, with no sign or spaces; "007" is read as 7. The range check
// is inclusive. *out is written even when the value is out of range: "70000" with hi 65535 stores
// 70000 and returns false.
bool ParseNumber(const std::string &s, long lo, long hi, long *out)
{
    if (s.empty() || s.size() > 10 || !std::all_of(s.begin(), s.end(), ::isdigit))
        return false;
    *out = std::stol(s);
    return *out >= lo && *out <= hi;
}

bool ParseTcp(const std::string &spec, Target *t)
{
    // The last colon is used, so the host part may itself contain colons. For "box:4001" the host
    // is "box" and the port 4001. A leading colon (empty host) fails, and t is left untouched on
    // any failure.
    const size_t colon = spec.rfind(':');
    long port = 0;
    if (colon == std::string::npos || colon == 0 || !ParseNumber(spec.substr(colon + 1), 1, 65535, &port))
        return false;
    t->tcp = true;
    t->host = spec.substr(0, colon);
    t->port = int(port);
    t->label = spec;
    return true;
}

bool ParseBaud(const std::string &s, long *baud)
{
    // Only these five rates are accepted; on failure *baud keeps its value.
    static const long rates[] = {9600, 19200, 38400, 57600, 115200};
    long b = 0;
    if (!ParseNumber(s, 1, 10000000, &b) || std::find(std::begin(rates), std::end(rates), b) == std::end(rates))
        return false;
    *baud = b;
    return true;
}

// "HOST:PORT" or "PATH [RATE]" per line.
bool ReadTargets(const std::string &path, std::vector<Target> *targets, std::string *error)
{
    std::string text;
    if (!ReadFileContents(path, &text, error))
        return false;
    size_t pos = 0;
    int line = 0;
    // When no newline is left, pos jumps to size()+1, so a last line without a newline is still
    // handled exactly once. An empty file gives one empty line and no targets.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string l = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
        // Counts every line, blank or comment, so error messages match the line numbers an editor
        // shows.
        ++line;
        // A '#' anywhere cuts off the rest of the line, not only at the line start.
        if (const size_t hash = l.find('#'); hash != std::string::npos)
            l.erase(hash);
        std::vector<std::string> words;
        for (size_t i = 0; i < l.size();) {
            while (i < l.size() && std::isspace(static_cast<unsigned char>(l[i])))
                ++i;
            size_t e = i;
            while (e < l.size() && !std::isspace(static_cast<unsigned char>(l[e])))
                ++e;
            if (e > i)
                words.push_back(l.substr(i, e - i));
            i = e;
        }
        if (words.empty())
            continue;
        Target t;
        bool ok;
        if (words[0][0] == '/') {
            t.path = t.label = words[0];
            ok = words.size() == 1 || (words.size() == 2 && ParseBaud(words[1], &t.baud));
        } else {
            ok = words.size() == 1 && ParseTcp(words[0], &t);
        }
        if (!ok) {
            *error = path + ", line " + std::to_string(line) + ": not \"HOST:PORT\" nor \"PATH [RATE]\"";
            return false;
        }
        targets->push_back(t);
    }
    return true;
}

// Returns -1 when parsing succeeded and main should go on; any other value is an exit code.
// Options may appear anywhere: the first word that is not an option becomes the command, and later
// words become its arguments.
int ParseArgs(int argc, char **argv, Options *o)
{
    long baud = 0;
    bool baudGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next word and advances i, so an option's value is never parsed as an option
        // itself. Returns false when the option is the last word.
        auto value = [&](std::string *out) {
            if (i + 1 >= argc)
                return false;
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o->help = true;
        } else if (a == "--tcp") {
            Target t;
            if (!value(&v) || !ParseTcp(v, &t))
                return Usage("--tcp needs HOST:PORT");
            o->targets.push_back(t);
        } else if (a == "--device") {
            if (!value(&v) || v.empty())
                return Usage("--device needs a path");
            Target t;
            t.path = t.label = v;
            o->targets.push_back(t);
        } else if (a == "--baud") {
            if (!value(&v) || !ParseBaud(v, &baud))
                return Usage("--baud takes 9600, 19200, 38400, 57600 or 115200");
            baudGiven = true;
        } else if (a == "--targets") {
            std::string error;
            if (!value(&v))
                return Usage("--targets needs a file");
            if (!ReadTargets(v, &o->targets, &error)) {
                Message(error);
                return EXIT_USAGE;
            }
        } else if (a == "--trace") {
            if (!value(&o->trace))
                return Usage("--trace needs a file");
        } else if (a == "--eeprom") {
            o->eeprom = true;
        } else if (a == "--verify") {
            o->verify = true;
        } else if (a == "-o" || a == "--output") {
            if (!value(&o->output))
                return Usage("-o needs a file");
        } else if (a == "--count") {
            if (!value(&v) || !ParseNumber(v, 1, 2000000000, &o->count))
                return Usage("--count needs a number of frames");
        } else if (a == "--seconds") {
            char *end = nullptr;
            // strtod must consume the whole word, so "5s" fails. The value must then be greater
            // than 0; "0" fails, and the negated test also rejects NaN. "1.5" passes.
            if (!value(&v) || (o->seconds = std::strtod(v.c_str(), &end), *end != '\0') || !(o->seconds > 0))
                return Usage("--seconds needs a positive number");
        } else if (a == "--format") {
            if (!value(&o->format) || (o->format != "tsv" && o->format != "csv" && o->format != "jsonl"))
                return Usage("--format takes tsv, csv or jsonl");
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option " + a);
        } else if (o->command.empty()) {
            o->command = a;
        } else {
            o->args.push_back(a);
        }
    }
    // Runs after all words are read, so --baud applies to every serial target wherever it appears.
    // It also replaces a rate given on a --targets line. TCP targets ignore it.
    if (baudGiven)
        for (Target &t : o->targets)
            if (!t.tcp)
                t.baud = baud;
    return -1;
}

// ---- links -------------------------------------------------------------------------------------

struct Session {
    Target target;
    SensorLink link;
    // OpenSessions points the link's packet at this array, so parameter reads and writes through
    // the link land here.
    uint16_t packet[anzpara] = {};
    // Empty means the link opened; otherwise it holds the reason shown for this target.
    std::string openError;
};

// Serial lines get COM numbers of their own, far from any the window would use.
constexpr int firstCliComNumber = 200;

// Sessions are held by unique_ptr because link.packet and the TCP list keep pointers into each
// Session, and these must not move when the vector grows. A target that fails to open is recorded
// in openError instead of stopping the others.
std::vector<std::unique_ptr<Session>> OpenSessions(const Options &o)
{
    std::vector<std::unique_ptr<Session>> sessions;
    std::vector<TcpLinkTarget> tcp;
    // Only serial targets consume a COM number, counting up from 200 in target order.
    int com = firstCliComNumber;
    for (const Target &t : o.targets) {
        auto s = std::make_unique<Session>();
        s->target = t;
        s->link.packet = s->packet;
        s->link.tracePath = o.trace;
        if (o.targets.size() > 1)
            s->link.name = t.label;
        if (t.tcp) {
            tcp.push_back({&s->link, t.host, t.port, 0, {}});
        } else if (std::string reason; OpenSerialLink(s->link, com++, t.path, t.baud, &reason) < 0) {
            s->openError = reason.empty() ? std::string("cannot open") : reason;
        }
        sessions.push_back(std::move(s));
    }
    // All servers at once: each connection waits only for its own server.
    OpenTcpLinks(tcp);
    // Results are matched back to their session by link address, since tcp holds only TCP targets.
    for (auto &s : sessions)
        for (const TcpLinkTarget &t : tcp)
            if (t.link == &s->link && t.result < 0)
                s->openError = t.reason.empty() ? std::string("cannot open") : t.reason;
    return sessions;
}

void CloseSessions(std::vector<std::unique_ptr<Session>> &sessions)
{
    for (auto &s : sessions)
        CloseLink(s->link);
}

// ---- commands ----------------------------------------------------------------------------------

std::string OutputPathFor(const Options &o, const Target &t, bool many)
{
    // With one target, -o is the file name itself.
    if (!many)
        return o.output;
    std::string name = t.label;
    for (char &c : name)
        if (c == '/' || c == ':' || c == ' ')
            c = '_';
    while (!name.empty() && name[0] == '_')
        name.erase(0, 1);
    // Only the first "{}" is replaced: "out/{}.ini" with "/dev/ttyUSB0" gives
    // "out/dev_ttyUSB0.ini". Without "{}", -o is a directory and the file is NAME.ini inside it.
    const size_t brace = o.output.find("{}");
    if (brace != std::string::npos)
        return o.output.substr(0, brace) + name + o.output.substr(brace + 2);
    return QDir(QString::fromStdString(o.output)).filePath(QString::fromStdString(name + ".ini")).toStdString();
}

// get and identify: every sensor at once, one result line each.
int RunMany(const Options &o, bool get)
{
    const bool many = o.targets.size() > 1;
    if (get && o.output.empty())
        return Usage("get needs -o FILE");
    // The directory is created before any link is opened, so a bad path fails without talking to
    // any sensor.
    if (get && many && o.output.find("{}") == std::string::npos && !QDir().mkpath(QString::fromStdString(o.output))) {
        Message("cannot create the directory " + o.output);
        return EXIT_FILE;
    }
    auto sessions = OpenSessions(o);
    std::vector<LinkJob> jobs;
    std::vector<Session *> jobSession;
    for (auto &s : sessions) {
        // Sessions that failed to open get no job, so jobs is shorter than sessions. The loops
        // below pair them again by skipping the same sessions.
        if (!s->openError.empty())
            continue;
        // Only identify stops automatic sending first; get goes straight to its read steps.
        if (!get)
            StopAutoSending(s->link);
        LinkJob job;
        job.link = &s->link;
        Session *session = s.get();
        if (get) {
            job.steps = ReadParaSteps(o.eeprom);
            // Each answer is unpacked into words and handed to TakeParaAnswer with this session's
            // packet. The raw session pointer stays valid because sessions outlive RunLinkJobs.
            job.take = [session](const FrameRequest &req, const SensorLink &link) {
                uint16_t words[anzframe];
                UnpackWords(link.readBuf, words);
                return TakeParaAnswer(req, words, session->packet);
            };
        } else {
            job.steps = {IdentifyRequest(s->link)};
        }
        jobs.push_back(std::move(job));
        jobSession.push_back(session);
    }
    // One pause covers all sensors, since their stop requests were all sent above.
    if (!get && !jobs.empty())
        DelayWithEvents(identPause); // lets sensors that were sending by themselves fall silent
    Progress(get ? "reading parameter sets ..." : "identifying ...");
    RunLinkJobs(jobs);
    ProgressDone();

    int exitCode = EXIT_OK;
    auto fail = [&](int code) {
        if (exitCode == EXIT_OK)
            exitCode = code;
    };
    // The files of all sensors are written together: their data goes to the disk in one go.
    std::vector<FileReplacement> files;
    // Session index to its entry in files; -1 where no file is written.
    std::vector<int> fileOf(sessions.size(), -1);
    // Because of the &&, k advances only for sessions that opened, which keeps it aligned with
    // jobs.
    for (size_t i = 0, k = 0; get && i < sessions.size(); ++i)
        if (sessions[i]->openError.empty() && jobs[k++].result.ok()) {
            fileOf[i] = int(files.size());
            files.push_back({OutputPathFor(o, sessions[i]->target, many), FormatParaFile(sessions[i]->packet), {}});
        }
    ReplaceFilesContents(files);

    // j follows jobs the same way k did, skipping sessions that failed to open.
    size_t j = 0;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const Session *s = sessions[i].get();
        const std::string &label = s->target.label;
        if (!s->openError.empty()) {
            std::printf("%s failed: %s\n", label.c_str(), s->openError.c_str());
            fail(EXIT_LINK);
            continue;
        }
        const LinkResult &r = jobs[j++].result;
        if (!r.ok()) {
            // Only refusals are printed as "refused"; every other link failure is printed as
            // "time-out", with the detail from LinkResultText.
            std::printf("%s %s: %s\n", label.c_str(), ExitFor(r) == EXIT_REFUSED ? "refused" : "time-out",
                        LinkResultText(r).c_str());
            fail(ExitFor(r));
            continue;
        }
        if (!get) {
            // The identification text is the first 36 bytes of the answer buffer, NUL-terminated
            // here for printf.
            char text[37];
            std::memcpy(text, s->link.readBuf, 36);
            text[36] = '\0';
            std::printf("%s ok %s\n", label.c_str(), text);
            continue;
        }
        // Every session reaching this point opened and got a good answer, so the loop above gave
        // it a file entry.
        const FileReplacement &f = files[size_t(fileOf[i])];
        if (!f.error.empty()) {
            std::printf("%s failed: %s\n", label.c_str(), f.error.c_str());
            fail(EXIT_FILE);
            continue;
        }
        std::printf("%s ok %s\n", label.c_str(), f.path.c_str());
    }
    // Result lines are flushed before the links are closed.
    std::fflush(stdout);
    CloseSessions(sessions);
    return exitCode;
}

// Reports what failed and why, then returns the exit code for that failure.
int Fails(const LinkResult &r, const std::string &what)
{
    Message(what + ": " + LinkResultText(r));
    return ExitFor(r);
}

int RunSend(const Options &o, Session &s)
{
    if (o.args.size() != 1)
        return Usage("send needs one parameter file");
    std::string error;
    // The whole file is checked into the packet before anything is sent, so a bad file sends
    // nothing.
    if (!ReadParaFile(o.args[0], s.packet, &error)) {
        Message(o.args[0] + ":" + error + " Nothing was sent.");
        return EXIT_FILE;
    }
    Progress("sending the parameter set ...");
    LinkResult r = WriteParameters(s.link, o.eeprom);
    ProgressDone();
    if (!r.ok())
        return Fails(r, "send");
    if (o.verify) {
        // back starts as a copy of what was sent, so a word ReadParameters leaves unwritten
        // compares equal instead of holding stack garbage.
        uint16_t sent[anzpara], back[anzpara];
        std::copy(s.packet, s.packet + anzpara, sent);
        std::copy(s.packet, s.packet + anzpara, back);
        r = ReadParameters(s.link, o.eeprom, back);
        if (!r.ok())
            return Fails(r, "verify");
        // Word index 6 is a row count and is clamped to anzVec before comparing. A file asking for
        // more rows is expected to read back as anzVec rather than count as a mismatch.
        if (sent[6] > anzVec)
            sent[6] = anzVec; // the sensor never holds more rows than the table has
        for (int k = 0; k < anzpara; ++k)
            if (back[k] != sent[k]) {
                // The reported word number is 1-based, matching the line of that word in the
                // one-word-per-line parameter file.
                Message("verify: word " + std::to_string(k + 1) + " reads back as " + std::to_string(back[k]) +
                        ", " + std::to_string(sent[k]) + " was sent");
                return EXIT_REFUSED;
            }
    }
    std::printf("%s ok %s\n", s.target.label.c_str(), o.verify ? "sent and verified" : "sent");
    return EXIT_OK;
}

// Does only a flag store and a raw write(), both usable inside a signal handler. The pipe exists
// whenever this handler is installed, because main installs it only after pipe() succeeds.
void OnInterrupt(int)
{
    interrupted = 1;
    const char b = 1;
    [[maybe_unused]] ssize_t n = write(interruptPipe[1], &b, 1); // wakes the event loop
}

bool Interrupted()
{
    return interrupted != 0;
}

// w is one data frame. Words 2 to 8 and 12 feed the record columns, and word 15 is read as signed:
// 65535 becomes deltaC -1. tsv returns RecordLine unchanged, csv swaps its tabs for commas, and
// jsonl prints words 2 to 15 with a local ISO time in milliseconds. The line buffer is used only
// for jsonl.
std::string StreamLine(const std::string &format, const std::tm &when, qint64 msecs, const uint16_t *w)
{
    const int16_t deltaC = static_cast<int16_t>(w[15]);
    if (format == "tsv")
        return RecordLine(when, w[2], w[3], w[4], w[5], w[6], w[7], w[8], deltaC, w[12]);
    char line[512];
    if (format == "csv") {
        std::string l = RecordLine(when, w[2], w[3], w[4], w[5], w[6], w[7], w[8], deltaC, w[12]);
        std::replace(l.begin(), l.end(), '\t', ',');
        return l;
    }
    std::snprintf(line, sizeof line,
                  "{\"time\":\"%s\",\"red\":%u,\"green\":%u,\"blue\":%u,\"x\":%u,\"y\":%u,\"int\":%u,\"color\":%u,"
                  "\"rawRed\":%u,\"rawGreen\":%u,\"rawBlue\":%u,\"temp\":%u,\"group\":%u,\"trigger\":%u,"
                  "\"deltaC\":%d}\n",
                  QDateTime::fromMSecsSinceEpoch(msecs).toString(Qt::ISODateWithMs).toUtf8().constData(), w[2], w[3],
                  w[4], w[5], w[6], w[7], w[8], w[9], w[10], w[11], w[12], w[13], w[14], int(deltaC));
    return line;
}

int RunStream(const Options &o, Session &s)
{
    std::FILE *out = stdout;
    // Binary mode writes the CR LF line ends of the record layout exactly as produced.
    if (!o.output.empty() && !(out = std::fopen(o.output.c_str(), "wb"))) {
        Message("cannot write " + o.output + ": " + std::strerror(errno));
        return EXIT_FILE;
    }
    if (o.format == "tsv")
        std::fputs(recFileHeader, out);
    else if (o.format == "csv") {
        std::string h = std::string(recFileHeader);
        // Relies on recFileHeader ending in a tab followed by CR LF: "...TEMP\t\r\n" becomes
        // "...TEMP\r\n".
        h.erase(h.size() - 3, 1); // no separator before the line end
        std::replace(h.begin(), h.end(), '\t', ',');
        std::fputs(h.c_str(), out);
    }
    std::fflush(out);
    // 0 means no time limit. The deadline is checked only between frames, so a run can last one
    // frame longer than S.
    const double end = o.seconds > 0 ? Timer() + o.seconds : 0;
    long frames = 0;
    int code = EXIT_OK;
    FlushLink(s.link);
    // Stops at Ctrl-C or SIGTERM, after N frames, at the deadline, or at the first failed frame.
    while (!Interrupted() && (o.count < 0 || frames < o.count) && (end == 0 || Timer() < end)) {
        uint16_t words[anzframe];
        const LinkResult r = ReadDataFrame(s.link, words);
        if (!r.ok()) {
            code = Fails(r, "stream");
            break;
        }
        // The time stamp is taken after the answer arrived, not when it was requested.
        const qint64 ms = QDateTime::currentMSecsSinceEpoch();
        const std::time_t secs = std::time_t(ms / 1000);
        std::tm when{};
        localtime_r(&secs, &when);
        const std::string line = StreamLine(o.format, when, ms, words);
        std::fwrite(line.data(), 1, line.size(), out);
        // Flushing every line means an interrupt or a reader of the file never misses a frame
        // already written.
        std::fflush(out);
        ++frames;
        // The progress line is redrawn every 50 frames, e.g. "50 frames", "100 frames".
        if (frames % 50 == 0)
            Progress(std::to_string(frames) + " frames");
        ProcessSystemEvents();
        // The sensor's 10 ms between its answer and the next request, counted from the answer's
        // last byte: what the wait and writing the line took is part of it.
        DelayNoEvents(s.link.answeredAt + framePause - Timer());
    }
    ProgressDone();
    // fclose's result is checked because buffered write errors may only show up there.
    if (out != stdout && std::fclose(out) != 0) {
        Message("cannot write " + o.output + ": " + std::strerror(errno));
        return EXIT_FILE;
    }
    return code;
}

bool ParseWords(const std::vector<std::string> &args, size_t first, uint16_t *out)
{
    // Exactly three words must follow position first, with no extras. Each word must be a number
    // from 0 to 65535.
    if (args.size() != first + 3)
        return false;
    for (int c = 0; c < 3; ++c) {
        long v = 0;
        if (!ParseNumber(args[first + c], 0, 65535, &v))
            return false;
        out[c] = uint16_t(v);
    }
    return true;
}

int RunCalib(const Options &o, Session &s)
{
    // Empty when calib has no argument, which falls through to the usage message.
    const std::string sub = o.args.empty() ? std::string() : o.args[0];
    uint16_t cf[3], off[3];
    // Factors or offsets, as the window sends them: after a good echo the third-root table.
    auto WriteCalibWords = [&](const std::vector<std::string> &args, size_t first, const std::string &what,
                               LinkResult (*write)(SensorLink &, const uint16_t *)) {
        uint16_t w[3];
        if (!ParseWords(args, first, w))
            return Usage("three " + what + " from 0 to 65535 are needed");
        LinkResult r = write(s.link, w);
        // The third-root table is sent only after the factors or offsets were accepted.
        if (r.ok())
            r = SendThirdRootTable(s.link);
        if (!r.ok())
            return Fails(r, "writing the " + what);
        std::printf("%s %u %u %u written\n", what.c_str(), w[0], w[1], w[2]);
        // The cast gives both return paths the type int, which the lambda's deduced return type
        // requires, since Usage returns int.
        return int(EXIT_OK);
    };
    if (sub == "get" && o.args.size() == 1) {
        const LinkResult r = ReadCalibration(s.link, cf, off);
        if (!r.ok())
            return Fails(r, "calib get");
        std::printf("factors %u %u %u\noffsets %u %u %u\n", cf[0], cf[1], cf[2], off[0], off[1], off[2]);
        return EXIT_OK;
    }
    // A wrong word count after send is caught by ParseWords and answered with a usage message.
    if (sub == "send")
        return WriteCalibWords(o.args, 1, "factors", WriteCalibFactors);
    // "offsets" alone measures the offsets; "offsets send ..." is handled two branches below.
    if (sub == "offsets" && o.args.size() == 1) {
        const LinkResult r = MeasureOffsets(s.link, off);
        if (!r.ok())
            return Fails(r, "calib offsets");
        std::printf("offsets %u %u %u\n", off[0], off[1], off[2]);
        return EXIT_OK;
    }
    if (sub == "offsets" && o.args.size() > 1 && o.args[1] == "send")
        return WriteCalibWords(o.args, 2, "offsets", WriteOffsets);
    return Usage("calib takes get, send RED GREEN BLUE, offsets or offsets send RED GREEN BLUE");
}

int RunBaud(const Options &o, Session &s)
{
    long index = 0;
    if (o.args.size() != 1 || !ParseNumber(o.args[0], 0, 4, &index))
        return Usage("baud needs an index from 0 to 4");
    // Only the sensor's rate changes; the port keeps its old rate, so later commands need --baud
    // with the new rate.
    const LinkResult r = SetSensorBaudrate(s.link, uint16_t(index));
    if (!r.ok())
        return Fails(r, "baud");
    std::printf("baud-rate index %ld (%ld baud) set; \"send --eeprom\" makes it permanent\n", index,
                BaudRateOf(int(index)));
    return EXIT_OK;
}

// identify and get go to RunMany, so anything else reaching the final else here is baud. All of
// these commands work on exactly one target.
int RunOne(const Options &o)
{
    if (o.targets.size() != 1)
        return Usage(o.command + " takes exactly one target");
    auto sessions = OpenSessions(o);
    Session &s = *sessions[0];
    if (!s.openError.empty()) {
        Message(s.target.label + ": " + s.openError);
        return EXIT_LINK;
    }
    int code;
    if (o.command == "send")
        code = RunSend(o, s);
    else if (o.command == "stream")
        code = RunStream(o, s);
    else if (o.command == "calib")
        code = RunCalib(o, s);
    else
        code = RunBaud(o, s);
    std::fflush(stdout);
    CloseSessions(sessions);
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist for QSocketNotifier and for the event processing done
    // during link waits and streaming.
    QCoreApplication app(argc, argv);
    Options o;
    // Any code of 0 or more, including a usage error, ends the program right away.
    if (const int code = ParseArgs(argc, argv, &o); code >= 0)
        return code;
    // Help is handled before the target and command checks, so "COMMAND --help" works without a
    // sensor. An unknown command name gets the general text.
    if (o.help) {
        for (const CommandHelp &h : kCommandHelp)
            if (o.command == h.name) {
                std::fputs(h.text, stdout);
                return EXIT_OK;
            }
        std::fputs(kHelp, stdout);
        return EXIT_OK;
    }
    if (o.command.empty())
        return Usage("no command given");
    const bool known = std::any_of(std::begin(kCommandHelp), std::end(kCommandHelp),
                                   [&](const CommandHelp &h) { return o.command == h.name; });
    if (!known)
        return Usage("unknown command " + o.command);
    if (o.targets.empty())
        return Usage("no sensor given (--tcp, --device or --targets)");
    progressOn = isatty(STDERR_FILENO);

    // Ctrl-C and SIGTERM end a stream cleanly: the loop notices at once.
    if (pipe(interruptPipe) == 0) {
        // The notifier disables itself on its first activation, so the unread byte does not keep
        // waking the loop. Its only job is to wake the loop; the flag carries the stop.
        auto *notifier = new QSocketNotifier(interruptPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [notifier] { notifier->setEnabled(false); });
        // The handlers are installed only when the pipe exists, so OnInterrupt always has a valid
        // descriptor to write to.
        std::signal(SIGINT, OnInterrupt);
        std::signal(SIGTERM, OnInterrupt);
    }
    if (o.command == "identify" || o.command == "get")
        return RunMany(o, o.command == "get");
    return RunOne(o);
}
