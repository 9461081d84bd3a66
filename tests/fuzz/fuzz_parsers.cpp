// Mutation fuzzing of every reader of outside input: files the operator or another program wrote,
// the panel resource, and the sensor's answers. Seeds are valid inputs; each run mutates them with
// a fixed seed, so a failure comes back on the next run. A refused input must leave the program's
// state as it was.
//
//   fuzz_parsers TARGET [RUNS] [SEED]     TARGET: one of the names below, or "all"
#include "app/infotexts.h"
#include "linkui/connect.h"
#include "platform/textcodec.h"
#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"
#include "linkui/transfer.h"
#include "platform/ui.h"
#include "platform/uiwidgets.h"
#include "teach/attributes.h"
#include "uir_ids.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counts failures across all targets. Fuzz stops mutating once the count is nonzero, so after a
// first failure the later targets run only their seeds.
int failures;

void Fail(const std::string &target, const std::string &input, const std::string &what)
{
    // Only the first ten failures are printed; later ones still count.
    if (++failures > 10)
        return;
    std::fprintf(stderr, "%s: %s\n  input (%zu bytes): ", target.c_str(), what.c_str(), input.size());
    // The input is printed as hex, at most 200 bytes, with "..." appended when it is longer.
    for (size_t i = 0; i < std::min<size_t>(input.size(), 200); ++i)
        std::fprintf(stderr, "%02X", static_cast<unsigned char>(input[i]));
    std::fprintf(stderr, "%s\n", input.size() > 200 ? "..." : "");
}

// splitmix64: small, fast, the same sequence everywhere.
struct Random {
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Below(0) returns 0 instead of taking a remainder by zero, so an empty string gives position
    // 0.
    size_t Below(size_t n) { return n ? size_t(Next() % n) : 0; }
};

// Numbers at the edges of the 16-, 32- and 64-bit ranges, plus forms a number reader may or may
// not accept. The empty entry deletes the digits it replaces.
const char *const interestingNumbers[] = {"0", "-1", "1", "65535", "65536", "32767", "-32768", "2147483647",
                                          "-2147483648", "4294967296", "99999999999999999999", "1e308",
                                          "-1e308", "NaN", "+7", "0x10", "1.5", ""};
const char interestingBytes[] = {'\0', '\n', '\r', ' ', '\t', '-', '+', '9', '"', '{', '}', '[', ']', ',', ':',
                                 '\x80', '\xC3', '\xFF', '\x7F', '\\'};

// Picks one seed and applies 1 to 8 random edits. After each edit the string is cut to most bytes,
// so repeats and long tokens cannot grow it without bound.
std::string Mutate(const std::vector<std::string> &seeds, Random &rnd, size_t most)
{
    std::string s = seeds[rnd.Below(seeds.size())];
    const int steps = 1 + int(rnd.Below(8));
    for (int k = 0; k < steps; ++k) {
        // pos may equal the size, so insertions can append; erase and substr clamp their lengths
        // at the end of the string.
        const size_t pos = rnd.Below(s.size() + 1);
        switch (rnd.Below(9)) {
        case 0: // flip a bit
            if (!s.empty())
                s[rnd.Below(s.size())] ^= char(1 << rnd.Below(8));
            break;
        case 1: // a byte parsers care about
            if (!s.empty())
                s[rnd.Below(s.size())] = interestingBytes[rnd.Below(sizeof interestingBytes)];
            break;
        case 2: // insert random bytes
            for (size_t n = 1 + rnd.Below(8); n > 0; --n)
                s.insert(s.begin() + long(pos), char(rnd.Next()));
            break;
        case 3: // delete a piece
            s.erase(pos, 1 + rnd.Below(32));
            break;
        case 4: { // repeat a piece
            const std::string piece = s.substr(pos, 1 + rnd.Below(64));
            for (size_t n = 1 + rnd.Below(4); n > 0 && s.size() < most; --n)
                s.insert(pos, piece);
            break;
        }
        case 5: { // a number where there was a number or anywhere
            // Widens pos to the run of digits around it; with no digit there the range is empty
            // and the number is inserted. Example: in "ab123c" with pos 3, "123" is replaced.
            size_t start = pos, end = pos;
            while (start > 0 && std::isdigit(static_cast<unsigned char>(s[start - 1])))
                --start;
            while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
                ++end;
            s.replace(start, end - start, interestingNumbers[rnd.Below(std::size(interestingNumbers))]);
            break;
        }
        case 6: // cut short
            s.resize(pos);
            break;
        case 7: { // a piece of another seed
            const std::string &other = seeds[rnd.Below(seeds.size())];
            const size_t from = rnd.Below(other.size() + 1);
            s.insert(pos, other.substr(from, rnd.Below(128)));
            break;
        }
        case 8: // a very long token
            // A run of 1000 to 100999 copies of one digit; the cap below may shorten it.
            s.insert(pos, std::string(1000 + rnd.Below(100000), char('0' + rnd.Below(10))));
            break;
        }
        if (s.size() > most)
            s.resize(most);
    }
    return s;
}

// A file that cannot be opened gives an empty seed rather than an error.
std::string ReadFile(const std::string &path)
{
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// ---- targets -----------------------------------------------------------------------------------

struct Target {
    const char *name;
    std::function<std::vector<std::string>()> seeds;
    std::function<void(const std::string &)> run;   // reports through Fail
    std::function<std::string(Random &)> structured; // optional: a mutation that keeps the syntax
};

std::vector<std::string> ParaFileSeeds()
{
    uint16_t words[anzpara];
    for (int k = 0; k < anzpara; ++k)
        words[k] = uint16_t(k * 263);
    std::string crlf;
    // The second seed has every line end as CRLF, so both line-end styles are seeded.
    for (char c : FormatParaFile(words))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return {FormatParaFile(words), crlf};
}

void RunParaFile(const std::string &in)
{
    uint16_t words[anzpara], before[anzpara];
    // Words start at 4711 + k, so any write by a refused parse shows up against before.
    for (int k = 0; k < anzpara; ++k)
        words[k] = before[k] = uint16_t(4711 + k);
    std::string error;
    if (!ParseParaFile(in, words, &error)) {
        if (!std::equal(words, words + anzpara, before))
            Fail("paramfile", in, "a refused file changed the words");
        if (error.size() > 300)
            Fail("paramfile", in, "the refusal quotes too much: " + std::to_string(error.size()) + " bytes");
        return;
    }
    uint16_t again[anzpara];
    // An accepted file must read back the same: formatting the parsed words and parsing that text
    // again must give the same words.
    if (!ParseParaFile(FormatParaFile(words), again, &error) || !std::equal(words, words + anzpara, again))
        Fail("paramfile", in, "what was read does not read back the same once written");
}

TableAttributes SampleAttributes()
{
    TableAttributes a;
    for (int k = 0; k < anzColors; ++k)
        a.colors[k] = 0x010203 * k - (k == 7 ? 0x7FFFFFFF : 0);
    for (int r = 0; r < 31; ++r)
        a.texts.push_back(r % 5 ? "row " + std::to_string(r) + " text" : "");
    return a;
}

std::vector<std::string> AttributeSeeds()
{
    return {FormatTableAttributes(SampleAttributes())};
}

void RunAttributes(const std::string &in)
{
    // a starts as the sample, so after a refusal it can be compared with a fresh copy.
    TableAttributes a = SampleAttributes();
    std::string error;
    if (!ParseTableAttributes(in, &a, &error)) {
        const TableAttributes b = SampleAttributes();
        if (!std::equal(a.colors, a.colors + anzColors, b.colors) || a.texts != b.texts)
            Fail("attributes", in, "a refused file changed the attributes");
        if (error.size() > 300)
            Fail("attributes", in, "the refusal quotes too much: " + std::to_string(error.size()) + " bytes");
        return;
    }
    // An accepted file must hold exactly 31 texts.
    if (a.texts.size() != 31)
        Fail("attributes", in, "not 31 texts");
    for (const std::string &t : a.texts)
        if (t.size() > size_t(maxSpecText) * 4) // characters, at most four bytes each
            Fail("attributes", in, "a text longer than a row holds");
}

std::vector<std::string> ComSettingsSeeds()
{
    ComSettings tcp;
    tcp.comprotocol = 1;
    tcp.server = "127.0.0.1";
    tcp.portText = "10001";
    ComSettings serial;
    serial.comport = 3;
    serial.baudrate = 4;
    return {FormatComSettings(tcp), FormatComSettings(serial)};
}

void RunComSettings(const std::string &in)
{
    const ComSettings defaults;
    // Whatever settings come back go into the link's fixed buffers, so each text must leave room
    // for the terminating byte; hence >=.
    const ComSettings s = ParseComSettings(in, defaults);
    // Both go into fixed buffers of the link.
    if (s.server.size() >= sizeof ipBuf || s.portText.size() >= sizeof portNumStr)
        Fail("comsettings", in, "a text longer than the link keeps");
}

std::vector<std::string> ServerListSeeds()
{
    return {FormatServerList({"127.0.0.1", "sensor-7.plant.example", "192.168.10.250"}), FormatServerList({"a"})};
}

void RunServerList(const std::string &in)
{
    bool cp1252 = false;
    const std::vector<std::string> servers = ParseServerList(in, &cp1252);
    if (servers.size() > size_t(maxServers))
        Fail("serverlist", in, "more servers than the list keeps");
    // Windows-1252 texts grow in UTF-8: what counts is the record they are written back to.
    for (const std::string &s : servers)
        if (s.empty() || EncodeFileText(s, cp1252).size() > size_t(serverRecordSize))
            Fail("serverlist", in, "a server text that is empty or longer than a record");
}

// The sensor's answer, as many bytes as arrived.
std::vector<std::string> AnswerSeeds()
{
    std::vector<std::string> seeds;
    // One request frame per command from FillTxBuf, with byte 1 set to the answer mark, so each
    // seed starts as a well-formed echo.
    for (uint16_t code : {CMD_READ_PARA, CMD_READ_ROW, CMD_GET_DATA, CMD_IDENTIFY, CMD_READ_CALIB}) {
        FillTxBuf(code, 1, 0, 0);
        std::string a(reinterpret_cast<const char *>(szWriteBuf), frameBytes);
        a[1] = char(answerMark);
        seeds.push_back(a);
    }
    // A parameter answer (mark, kind 3, block 1) and a row answer (kind 4, row 30).
    std::string read(frameBytes, '\0'), row(frameBytes, '\0');
    read[1] = row[1] = char(0xAA);
    read[3] = 3, read[5] = 1, read[3 + 2 * 6] = 40;
    row[3] = 4, row[5] = 30;
    seeds.push_back(read);
    seeds.push_back(row);
    return seeds;
}

// Takes pp as CopyVarsToPP leaves it, then puts the saved pp back, so taking a snapshot does not
// change pp.
std::vector<uint16_t> PacketState()
{
    uint16_t saved[anzpara];
    std::copy(pp, pp + anzpara, saved);
    CopyVarsToPP();
    std::vector<uint16_t> state(pp, pp + anzpara);
    std::copy(saved, saved + anzpara, pp);
    return state;
}

void RunAnswers(const std::string &in)
{
    unsigned char answer[frameBytes] = {};
    // Short inputs are zero-padded to a frame and long ones cut, while the echo check still gets
    // the real length.
    std::memcpy(answer, in.data(), std::min<size_t>(in.size(), frameBytes));
    // No frame number may accept an answer unless it is exactly frameBytes long and carries the
    // mark in byte 1.
    for (int n = 1; n <= anzframe; ++n)
        if (EchoMatches(answer, int(in.size()), szWriteBuf, n) && (in.size() != size_t(frameBytes) || answer[1] != 0xAA))
            Fail("answers", in, "an answer of the wrong length or mark passed the echo check");

    const std::vector<uint16_t> before = PacketState();
    std::memcpy(szReadBuf, answer, frameBytes);
    GetRxBufPara();
    // The answers the parameter reader may take: the mark in word 0 with kind 3 and block 1 or 2,
    // or kind 4 with a row below anzVec. Anything else must leave the variables unchanged.
    const bool taken = pp[0] == 0x00AA && ((pp[1] == 3 && (pp[2] == 1 || pp[2] == 2)) || (pp[1] == 4 && pp[2] < anzVec));
    CopyPPtoVars();
    if (!taken && PacketState() != before)
        Fail("answers", in, "a parameter answer that is no such answer changed the parameters");

    GetRxBufData();
    CopyDatatoVars();
    // Red is bytes 4 and 5, high byte first: 0x01 then 0x02 must give 258.
    if (dataR != uint16_t(answer[4] * 256 + answer[5]))
        Fail("answers", in, "a data answer's red value is not word 2");
}

// The panel resource: each accepted one is also built, panel by panel, since numbers that pass the
// reader are what sizes and positions the widgets.
std::vector<UiCallbackEntry> resourceCallbacks;
std::vector<UiInfoEntry> resourceInfos;
QTemporaryDir *resourceDir;
int mutatedPanel; // 1.. the panel MutateResourceNumbers changed, 0 for other mutations

int CBF_Any(int, int, int, void *, int, int) { return 0; }
int CBF_AnyPanel(int, int, void *, int, int) { return 0; }

void PrepareResource()
{
    // The program's own callbacks and info texts, plus three callbacks and one info text the
    // loader can bind by name; the added callbacks do nothing and return 0.
    resourceCallbacks.assign(uirCallbacks, uirCallbacks + uirCallbackCount);
    resourceCallbacks.push_back({"CBF_Rec", CBF_Any, nullptr});
    resourceCallbacks.push_back({"CBF_Top", nullptr, CBF_AnyPanel});
    resourceCallbacks.push_back({"CBF_Child", nullptr, CBF_AnyPanel});
    resourceInfos.assign(infoTexts, infoTexts + infoTextCount);
    resourceInfos.push_back({"InfoBtn", "info"});
    // Lives until main deletes it; every resource input is written to the same file in it.
    resourceDir = new QTemporaryDir;
}

std::vector<std::string> ResourceSeeds()
{
    return {ReadFile(TINCTOR_SOURCE_DIR "/tests/data/toolkit.uir"), ReadFile(TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir")};
}

bool LoadResourceText(const std::string &in, std::string *error)
{
    // Each input overwrites fuzz.uir; if the file cannot be opened, the input counts as refused
    // with no error text.
    const std::string path = resourceDir->filePath("fuzz.uir").toStdString();
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(in.data(), qint64(in.size()));
    f.close();
    return UiLoadResource(path, resourceCallbacks.data(), int(resourceCallbacks.size()), resourceInfos.data(),
                          int(resourceInfos.size()), error) == 0;
}

void RunResource(const std::string &in)
{
    // A copy of the loaded panels, compared after a refusal to check that the previous resource is
    // still in place.
    const auto before = uitk::resPanels;
    std::string error;
    if (!LoadResourceText(in, &error)) {
        if (uitk::resPanels != before)
            Fail("resource", in, "a refused resource replaced the loaded one");
        if (error.size() > 300)
            Fail("resource", in, "the refusal quotes too much: " + std::to_string(error.size()) + " bytes");
        return;
    }
    // One panel per input keeps a run short: the one a number was set in, else one by the input.
    const int count = int(uitk::resPanels.size());
    if (count == 0)
        return;
    // Example: with 5 panels and mutatedPanel 0, the input's hash modulo 5, plus 1, picks the
    // panel. A mutatedPanel beyond the count falls back the same way.
    const int p = mutatedPanel > 0 && mutatedPanel <= count ? mutatedPanel : 1 + int(std::hash<std::string>()(in) % size_t(count));
    // Building the panel runs the widget code on the accepted numbers; if a handle comes back, the
    // panel is discarded at once.
    const int h = LoadPanel(0, p);
    if (h > 0)
        DiscardPanel(h);
    // Deferred deletions run now, so each input's widgets are freed before the next input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Sets one number of one panel or control of a seed resource: the syntax stays valid, so the
// mutation reaches the checks and the widgets behind the reader.
std::string MutateResourceNumbers(Random &rnd)
{
    // The seeds are read once and reused on every call.
    static const std::vector<std::string> seeds = ResourceSeeds();
    static const char *const keys[] = {"top",  "left",      "width",   "height",          "rows", "traces",
                                       "min",  "max",       "value",   "pointsPerScreen", "cursors", "precision",
                                       "pointSize", "maxLength", "xMin", "xMax", "yMin", "yMax"};
    static const double values[] = {-1, 0, 1, 2147483647.0, -2147483648.0, 1e9, -1e9, 65536, 1e300, 0.5, 100};
    QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(seeds[rnd.Below(seeds.size())])).object();
    QJsonArray panels = doc.value("panels").toArray();
    // A seed without panels yields an empty input, which the resource reader then gets like any
    // other.
    if (panels.isEmpty())
        return std::string();
    const qsizetype pi = qsizetype(rnd.Below(size_t(panels.size())));
    QJsonObject panel = panels[pi].toObject();
    QJsonArray controls = panel.value("controls").toArray();
    const QString key = keys[rnd.Below(std::size(keys))];
    // One value in eight is the string "x" and the rest are numbers from the list, so both a wrong
    // type and extreme numbers reach the checks.
    const QJsonValue value = rnd.Below(8) == 0 ? QJsonValue(QString("x")) : QJsonValue(values[rnd.Below(std::size(values))]);
    // The value goes on the panel itself when it has no controls, or one time in five; otherwise
    // it goes on a random control.
    if (controls.isEmpty() || rnd.Below(5) == 0) {
        panel.insert(key, value);
    } else {
        const qsizetype ci = qsizetype(rnd.Below(size_t(controls.size())));
        QJsonObject c = controls[ci].toObject();
        // For "min" on a control with columns, half of the time the first column's maxLength gets
        // the value instead.
        if (key == "min" && c.contains("columns") && rnd.Below(2)) {
            QJsonArray cols = c.value("columns").toArray();
            if (!cols.isEmpty()) {
                QJsonObject col = cols[0].toObject();
                col.insert("maxLength", value);
                cols[0] = col;
                c.insert("columns", cols);
            }
        } else {
            c.insert(key, value);
        }
        controls[ci] = c;
        panel.insert("controls", controls);
    }
    panels[pi] = panel;
    doc.insert("panels", panels);
    // Stored 1-based so that RunResource builds the panel that was changed.
    mutatedPanel = int(pi) + 1;
    return QJsonDocument(doc).toJson(QJsonDocument::Compact).toStdString();
}

const Target targets[] = {
    {"paramfile", ParaFileSeeds, RunParaFile, nullptr},
    {"attributes", AttributeSeeds, RunAttributes, nullptr},
    {"comsettings", ComSettingsSeeds, RunComSettings, nullptr},
    {"serverlist", ServerListSeeds, RunServerList, nullptr},
    {"answers", AnswerSeeds, RunAnswers, nullptr},
    {"resource", ResourceSeeds, RunResource, MutateResourceNumbers},
};

// 64-bit FNV-1a of the target name, mixed into the seed, so each target draws the same sequence
// whether it runs alone or under "all".
uint64_t NameHash(const char *name)
{
    uint64_t h = 1469598103934665603ull;
    for (; *name; ++name)
        h = (h ^ uint64_t(static_cast<unsigned char>(*name))) * 1099511628211ull;
    return h;
}

void Fuzz(const Target &t, long runs, uint64_t seed)
{
    const std::vector<std::string> seeds = t.seeds();
    size_t most = 0;
    for (const std::string &s : seeds)
        most = std::max(most, s.size());
    // Inputs may grow to twice the largest seed plus 200000 bytes, which leaves room for a long
    // token.
    most = most * 2 + 200000;
    Random rnd{seed ^ NameHash(t.name)};
    // The seeds run unmutated first, so a reader that fails on valid input is caught before any
    // mutation.
    for (const std::string &s : seeds)
        t.run(s);
    for (long i = 0; i < runs && failures == 0; ++i) {
        mutatedPanel = 0;
        // For a target with a structured mutation, about half of the inputs come from it and the
        // rest from byte mutation.
        const std::string in = t.structured && rnd.Below(2) ? t.structured(rnd) : Mutate(seeds, rnd, most);
        t.run(in);
    }
    // The count printed is the requested number of runs, even when the loop ended early on a
    // failure.
    std::printf("%s: %ld inputs, %s\n", t.name, runs, failures ? "FAILED" : "ok");
}

} // namespace

int main(int argc, char **argv)
{
    // Unless a platform is set in the environment, Qt runs offscreen, so no display is needed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const std::string which = argc > 1 ? argv[1] : "all";
    // Defaults are all targets, 10000 runs and seed 1. strtoull with base 0 also accepts hex (0x)
    // and octal seeds.
    const long runs = argc > 2 ? std::atol(argv[2]) : 10000;
    const uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 1;
    PrepareResource();
    bool known = false;
    for (const Target &t : targets) {
        if (which == "all" || which == t.name) {
            known = true;
            Fuzz(t, runs, seed);
        }
    }
    // An unknown target prints the target names and exits with 2; otherwise the exit code is 1
    // when any failure was counted.
    if (!known) {
        std::fprintf(stderr, "usage: %s TARGET|all [RUNS] [SEED]\n  targets:", argv[0]);
        for (const Target &t : targets)
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        return 2;
    }
    delete resourceDir;
    return failures ? 1 : 0;
}
