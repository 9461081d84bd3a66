/*
 * Runs the connection panel: it reads and writes the five-line connection settings file and the
 * fixed-record server list, keeps the RS-232 device ring in step with the adapters present, opens
 * the serial port or TCP connection, identifies the sensor and reopens a lost link. The panel
 * controls and the globals comprotocol, comport, baudrate, ipBuf and portNumStr hold the same
 * settings: ReadConnectControls copies panel to globals before a save or connect, and
 * GetConnectionSettingsFromFile copies the file into both. chosenDevice ties the COM number to a
 * device path for this run and is saved apart under KEY_COM_DEVICE. Reconnecting uses the globals
 * of the last connect, not the panel. Every setting change dims ACCEPT, and only CheckComLine
 * undims it, after the sensor answered with comecho 1.
 */
#include "linkui/connect.h"
#include "app/infotexts.h"
#include "app/settings.h"
#include "app/startup.h"
#include "link/frame.h"
#include "link/ops.h"
#include "link/hooks.h"
#include "linkui/transfer.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/textcodec.h"
#include "platform/rs232.h"
#include "platform/tcp.h"
#include "platform/ui.h"
#include "uir_ids.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QWidget>
#include <QRegularExpression>
#include <QSaveFile>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

// Filled by Identify in CheckComLine; the extra byte leaves room for the terminating zero.
char version[versionSize + 1];

namespace {


std::string Cut(const std::string &text, size_t max)
{
    return text.size() > max ? text.substr(0, max) : text;
}

int NumberLine(const std::string &line)
{
    // Reads only the first settingsNumberChars characters, and leading digits count: "12abc" gives
    // 12, while "abc" or an empty line gives 0.
    return static_cast<int>(std::strtol(Cut(line, settingsNumberChars).c_str(), nullptr, 10));
}

// An empty file gives true with empty bytes; a file that cannot be opened leaves *bytes untouched.
bool ReadWholeFile(const std::string &path, std::string *bytes)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll().toStdString();
    return true;
}

void SetAcceptDimmed(bool dimmed)
{
    SetCtrlDimmed(interfacepanel, INTERFACEP_ACCEPT, dimmed);
}

void SetLinkButtonsDimmed(bool dimmed)
{
    SetAcceptDimmed(dimmed);
    SetCtrlDimmed(interfacepanel, INTERFACEP_CHANGEBAUDRATE, dimmed);
}

// The COM number means little on Linux: the device it stands for is chosen and shown by name.
std::vector<SerialDevice> devicesListed;
std::string chosenDevice; // what the operator chose or the settings held; empty: the default mapping
// Ring value of the first item, "(typed path)" or "(none found)"; listed devices take their index
// 0, 1, …, so -1 never collides with one.
const int typedPathItem = -1;
// 0.25 s between retries while an operation runs; 2 s between scans when no folder could be
// watched.
const double deviceLookSeconds = 0.25, deviceRefreshSeconds = 2.0;

// Equal text matches at once; otherwise both paths are resolved through their links, so a by-id
// name and the node it points to match. A path that does not exist makes canonical fail, and the
// result is false.
bool SameDevice(const std::string &a, const std::string &b)
{
    if (a == b)
        return true;
    std::error_code ec1, ec2;
    const auto ca = std::filesystem::canonical(a, ec1), cb = std::filesystem::canonical(b, ec2);
    return !ec1 && !ec2 && ca == cb;
}

void ShowDeviceControls(bool visible)
{
    for (int control : {INTERFACEP_DEVICE, INTERFACEP_DEVICEPATH, INTERFACEP_REFRESH})
        SetCtrlVisible(interfacepanel, control, visible);
}

bool DeviceListShown()
{
    // The COM ring is shown only while RS-232 is chosen, so this is false for TCP/IP as well as
    // for a hidden or not yet made panel.
    return interfacepanel > 0 && IsPanelVisible(interfacepanel) && IsCtrlVisible(interfacepanel, INTERFACEP_SELECTCOMPORT);
}

void ShowComDevice()
{
    // Shows the path now mapped to the COM number and selects the listed device with the same
    // path; with no match, or an empty path, the typed-path item stays selected. If several listed
    // paths match, the last one wins.
    const std::string path = ComDevicePath(GetCtrlInt(interfacepanel, INTERFACEP_SELECTCOMPORT));
    SetCtrlVal(interfacepanel, INTERFACEP_DEVICEPATH, path);
    int item = typedPathItem;
    for (size_t i = 0; i < devicesListed.size(); i++)
        if (!path.empty() && SameDevice(devicesListed[i].path, path))
            item = static_cast<int>(i);
    SetCtrlVal(interfacepanel, INTERFACEP_DEVICE, item);
    ShowDeviceControls(IsCtrlVisible(interfacepanel, INTERFACEP_SELECTCOMPORT));
}

void RefreshDeviceList()
{
    std::vector<SerialDevice> found = ListSerialDevices();
    std::vector<std::string> labels;
    for (const SerialDevice &d : found)
        labels.push_back(SerialDeviceLabel(d));
    // The ring holds one item more than the scan, the typed-path item at index 0, so the labels
    // are compared from ring index 1. Example: two adapters give three items with the values -1, 0
    // and 1.
    bool same = RingItemCount(interfacepanel, INTERFACEP_DEVICE) == int(labels.size()) + 1;
    for (size_t i = 0; same && i < labels.size(); i++)
        same = RingItemLabel(interfacepanel, INTERFACEP_DEVICE, int(i) + 1) == labels[i];
    // Replaced even when the labels match, so a CBF_RingDevice index always points into the latest
    // scan.
    devicesListed = std::move(found);
    // The ring is rebuilt only when the labels changed, so a scan that finds the same adapters
    // leaves the ring's items alone.
    if (!same) {
        RingDeleteItems(interfacepanel, INTERFACEP_DEVICE, 0, -1);
        RingInsertItem(interfacepanel, INTERFACEP_DEVICE, -1,
                       labels.empty() ? "(none found)" : "(typed path)", typedPathItem);
        for (size_t i = 0; i < labels.size(); i++)
            RingInsertItem(interfacepanel, INTERFACEP_DEVICE, -1, labels[i], int(i));
    }
    ShowComDevice();
}

// Puts `path` behind the panel's COM number for this run; ACCEPT keeps it for the next start.
void ChooseDevice(const std::string &path)
{
    chosenDevice = path;
    SetComDevicePath(GetCtrlInt(interfacepanel, INTERFACEP_SELECTCOMPORT), path);
    ShowComDevice();
}

// Adapters come and go: while the list shows (the panel in front, RS-232 chosen), it is looked at
// again when it comes to the front and when a device node comes or goes; without a watch on /dev
// (no inotify left), every 2 s. Nothing ticks while the panel is hidden: the program stays asleep
// when idle.
class DeviceWatch : public QObject {
public:
    // Parented to the application, so it lasts until the program ends; WatchDevicesWhileShown
    // makes one only while none exists.
    DeviceWatch() : QObject(qApp)
    {
        // Single-shot: Look restarts it only when another look is due, so nothing repeats unasked.
        later.setSingleShot(true);
        connect(&later, &QTimer::timeout, this, [this] { Look(); });
        // A tty written to or a pty opened touches /dev too; only a node that comes or goes counts.
        connect(&nodes, &QFileSystemWatcher::directoryChanged, this, [this] {
            // Compares the full node lists, so only a node that was added or removed causes a
            // rescan.
            if (NodeNames() != listed)
                Look();
        });
        WatchNodes();
    }
    // Panels are made anew when the program starts again in the same process.
    void Follow(QWidget *panel)
    {
        // Follows each panel once; events of an earlier panel still come in but fail the o ==
        // shown test.
        if (!panel || panel == shown)
            return;
        shown = panel;
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Show looks at once; Hide stops a pending retry or poll. Returning false lets the panel
        // still handle the event.
        if (o == shown && e->type() == QEvent::Show)
            Look();
        else if (o == shown && e->type() == QEvent::Hide)
            later.stop();
        return false;
    }

private:
    QFileSystemWatcher nodes{this};
    QTimer later;
    // Becomes null when the panel is deleted, and Look then does nothing.
    QPointer<QWidget> shown;
    QStringList listed; // the nodes in the watched folders when the list was last looked at

    QStringList NodeNames() const
    {
        QStringList names;
        // Full paths of every entry, device nodes included, in each watched folder.
        for (const QString &dir : nodes.directories())
            for (const QString &name : QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
                names << dir + '/' + name;
        return names;
    }
    void WatchNodes()
    {
        // by-id appears after the node it names, and /dev/serial with the first adapter
        for (const QString &dir : {QStringLiteral("/dev"), QStringLiteral("/dev/serial"),
                                  QString::fromStdString(serialByIdDir)})
            if (!nodes.directories().contains(dir) && QFileInfo(dir).isDir())
                nodes.addPath(dir);
    }
    void Look()
    {
        if (!shown || !DeviceListShown())
            return;
        // While an operation runs, the scan is put off by 0.25 s at a time until it ends.
        if (OperationRunning()) {
            later.start(static_cast<int>(deviceLookSeconds * 1000));
            return;
        }
        WatchNodes();
        listed = NodeNames();
        RefreshDeviceList();
        // No watched folder means no change signal, so the list falls back to a scan every 2 s.
        if (nodes.directories().isEmpty())
            later.start(static_cast<int>(deviceRefreshSeconds * 1000));
    }
};

void WatchDevicesWhileShown()
{
    static QPointer<DeviceWatch> watch;
    if (!watch)
        watch = new DeviceWatch;
    // Called on each InitConnectPanel, so a panel made anew in the same process is followed too.
    watch->Follow(static_cast<QWidget *>(PanelWidget(interfacepanel)));
}

// Why the port or the server could not be opened, as the system put it: the status field only
// has room for the short table text. Shown under the settings until a connect succeeds.
int linkReasonPanel, linkReasonText;
const int linkReasonColour = 0xC00000;
const size_t linkReasonLineChars = 38; // what fits the panel's width

// Greedy wrap at spaces; a word longer than width stays whole on a line of its own. Example, width
// 10: "could not open port" gives "could not" (9), then "open" would make 14, so "open port"
// starts a new line.
std::string WrapWords(const std::string &text, size_t width)
{
    std::string out, line;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(pos, end - pos);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        pos = end + 1;
    }
    return out + line;
}

void ShowLinkReason(const std::string &reason)
{
    // The message control belongs to one panel: when interfacepanel is made anew, a new control is
    // placed 30 below the status field.
    if (linkReasonPanel != interfacepanel) {
        int top, left;
        GetCtrlPos(interfacepanel, INTERFACEP_STATUS, &top, &left);
        linkReasonPanel = interfacepanel;
        linkReasonText = NewTextMessage(interfacepanel, top + 30, 8, "");
        SetCtrlColor(interfacepanel, linkReasonText, COLOR_TEXT, linkReasonColour);
    }
    SetCtrlLabel(interfacepanel, linkReasonText, WrapWords(reason, linkReasonLineChars));
    // An empty reason hides the text, so a connect or reopen that succeeds clears an earlier
    // reason.
    SetCtrlVisible(interfacepanel, linkReasonText, !reason.empty());
}

void ReadConnectControls()
{
    comprotocol = static_cast<uint16_t>(GetCtrlInt(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL));
    comport = static_cast<uint16_t>(GetCtrlInt(interfacepanel, INTERFACEP_SELECTCOMPORT));
    baudrate = static_cast<uint16_t>(GetCtrlInt(interfacepanel, INTERFACEP_SELECTBAUDRATE));
    // snprintf cuts an over-long text to the buffer and always ends it with a zero.
    std::snprintf(ipBuf, sizeof ipBuf, "%s", GetCtrlString(interfacepanel, INTERFACEP_IPADRESS).c_str());
    std::snprintf(portNumStr, sizeof portNumStr, "%s", GetCtrlString(interfacepanel, INTERFACEP_PORTNUMBER).c_str());
}

std::vector<std::string> ServerComboEntries()
{
    std::vector<std::string> servers;
    const int n = ComboItemCount(interfacepanel, INTERFACEP_IPADRESS);
    for (int i = 0; i < n; i++)
        servers.push_back(ComboItemText(interfacepanel, INTERFACEP_IPADRESS, i));
    return servers;
}

void Attention(const std::string &text)
{
    MessagePopup("ATTENTION!", text);
}

void SaveFileOrWarn(const std::string &path, const std::string &bytes)
{
    std::string error;
    // On failure only a message is shown; the caller goes on as if the save had been done.
    if (!ReplaceFileContents(path, bytes, &error))
        Attention(error + "\nThe file keeps its previous contents.");
}

} // namespace

// ---- file formats ------------------------------------------------------------------------------

std::string FormatComSettings(const ComSettings &s)
{
    // Example: protocol 1, port 3, baud index 2, server "host", port text "5000" give
    // "1\n3\n2\nhost\n5000\n".
    return std::to_string(s.comprotocol) + "\n" + std::to_string(s.comport) + "\n" + std::to_string(s.baudrate) +
           "\n" + s.server + "\n" + s.portText + "\n";
}

ComSettings ParseComSettings(const std::string &text, const ComSettings &defaults)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    // Splits at LF, with one trailing CR dropped; a last line without LF still counts, and a final
    // LF adds no empty line. Example: "1\r\n4\r\n" sets protocol 1 and port 4 and keeps the
    // defaults for the rest.
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = nl == std::string::npos ? text.size() : nl + 1;
    }
    ComSettings s = defaults;
    if (lines.size() > 0)
        s.comprotocol = NumberLine(lines[0]);
    if (lines.size() > 1)
        s.comport = NumberLine(lines[1]);
    if (lines.size() > 2)
        s.baudrate = NumberLine(lines[2]);
    // Cut to what ipBuf and portNumStr hold, so the later snprintf copies keep the whole text.
    if (lines.size() > 3)
        s.server = Cut(lines[3], sizeof ipBuf - 1);
    if (lines.size() > 4)
        s.portText = Cut(lines[4], sizeof portNumStr - 1);
    return s;
}

static bool serverListCp1252; // the server list file came as Windows-1252: written back the same way

std::string FormatServerList(const std::vector<std::string> &servers, bool cp1252)
{
    std::string bytes;
    for (const std::string &server : servers) {
        // Cut to maxServerText after encoding, so each record keeps at least one zero byte: "host"
        // gives 4 text bytes, 96 zeros and the line end, 101 bytes in all.
        std::string record = Cut(EncodeFileText(server, cp1252), maxServerText);
        record.resize(serverRecordSize, '\0');
        bytes += record + "\n";
    }
    return bytes;
}

std::vector<std::string> ParseServerList(const std::string &bytes, bool *cp1252)
{
    // Decided for the whole file: records are fixed bytes, so each is decoded after cutting.
    bool windows = false;
    // Called only for its Windows-1252 verdict on the whole file; the decoded text itself is not
    // used.
    DecodeFileText(bytes, &windows);
    if (cp1252)
        *cp1252 = windows;
    std::vector<std::string> servers;
    // Example: 303 bytes give 3 records; a partial record at the end is not counted, and the loop
    // also stops at the end of the bytes.
    const size_t records = bytes.size() / (serverRecordSize + 1);
    size_t pos = 0;
    for (size_t r = 0; r < records && pos < bytes.size(); r++) {
        const size_t nl = bytes.find('\n', pos);
        const size_t end = nl == std::string::npos ? bytes.size() : nl;
        // A record is read up to its line end but at most serverRecordSize bytes, and pos then
        // skips past the line end; the text stops at its first zero byte.
        std::string text = bytes.substr(pos, std::min(end - pos, size_t(serverRecordSize)));
        pos = end + 1;
        text = text.substr(0, text.find('\0'));
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        // Empty records are skipped, and no more than maxServers entries are kept.
        if (!text.empty() && servers.size() < size_t(maxServers))
            servers.push_back(windows ? DecodeCp1252(text) : text);
    }
    return servers;
}

void RemoveLeftoverTemporaries(const std::string &dir)
{
    const QDir d(QString::fromStdString(dir));
    const QDateTime settled = QDateTime::currentDateTime().addSecs(-60); // another instance may be writing now
    // The glob's "?" accepts any character; the pattern narrows it to a known extension and six
    // letters or digits. Only files last changed more than 60 s ago are removed.
    static const QRegularExpression temporary(QRegularExpression::anchoredPattern(R"(.+\.(cfg|ini|dat)\.[A-Za-z0-9]{6})"));
    for (const QFileInfo &f : d.entryInfoList({"*.cfg.??????", "*.ini.??????", "*.dat.??????"}, QDir::Files | QDir::Hidden)) {
        if (temporary.match(f.fileName()).hasMatch() && f.lastModified() < settled)
            QFile::remove(f.filePath());
    }
}

// ---- settings files ----------------------------------------------------------------------------

void SaveCommunicationSettings()
{
    // Panel first, so the file holds what the panel shows, not what was last connected.
    ReadConnectControls();
    ComSettings s;
    s.comprotocol = comprotocol;
    s.comport = comport;
    s.baudrate = baudrate;
    s.server = ipBuf;
    s.portText = portNumStr;
    SaveFileOrWarn(conSettingsFileName, FormatComSettings(s));
    // Kept apart from the five lines, which older versions read; by its by-id name, which
    // survives replugging and renumbering.
    auto settings = ReadSettings();
    // An empty choice removes the key, so the next start uses the default mapping.
    if (chosenDevice.empty())
        settings.erase(KEY_COM_DEVICE);
    else
        settings[KEY_COM_DEVICE] = StableDevicePath(chosenDevice);
    WriteSettings(settings);
}

void GetConnectionSettingsFromFile()
{
    // Used when there is no file; the panel is then left as it is.
    comprotocol = PROTOCOL_RS232;
    comport = 1;
    baudrate = 1;
    std::string bytes;
    if (ReadWholeFile(conSettingsFileName, &bytes)) {
        ComSettings defaults;
        // The panel's server and port texts are the defaults, so a file without those lines keeps
        // them. A file shorter than three lines takes ComSettings's member defaults for the
        // numbers, not the values set above.
        defaults.server = GetCtrlString(interfacepanel, INTERFACEP_IPADRESS);
        defaults.portText = GetCtrlString(interfacepanel, INTERFACEP_PORTNUMBER);
        const ComSettings s = ParseComSettings(bytes, defaults);
        comprotocol = static_cast<uint16_t>(s.comprotocol);
        comport = static_cast<uint16_t>(s.comport);
        baudrate = static_cast<uint16_t>(s.baudrate);
        std::snprintf(ipBuf, sizeof ipBuf, "%s", s.server.c_str());
        std::snprintf(portNumStr, sizeof portNumStr, "%s", s.portText.c_str());
        SetCtrlVal(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL, int(comprotocol));
        SetCtrlVal(interfacepanel, INTERFACEP_SELECTCOMPORT, int(comport));
        SetCtrlVal(interfacepanel, INTERFACEP_SELECTBAUDRATE, int(baudrate));
        SetCtrlVal(interfacepanel, INTERFACEP_IPADRESS, std::string(ipBuf));
        SetCtrlVal(interfacepanel, INTERFACEP_PORTNUMBER, std::string(portNumStr));
    }
    const auto settings = ReadSettings();
    const auto device = settings.find(KEY_COM_DEVICE);
    // Applied after the file, to the COM number the file gave.
    chosenDevice = device == settings.end() ? std::string() : device->second;
    if (!chosenDevice.empty())
        SetComDevicePath(comport, chosenDevice);
}

void LoadServerList()
{
    std::string bytes;
    // Without a file the combo and serverListCp1252 stay as they are.
    if (!ReadWholeFile(ipComboBoxFileName, &bytes))
        return;
    // Appended in file order; serverListCp1252 records the encoding for the next rewrite.
    for (const std::string &server : ParseServerList(bytes, &serverListCp1252))
        ComboInsertItem(interfacepanel, INTERFACEP_IPADRESS, -1, server);
}

void UpdateServerList(const std::string &text)
{
    if (text.size() > size_t(maxServerText)) {
        Attention("A server name or address may have at most " + std::to_string(maxServerText) +
                  " characters.\nIt is not taken into the server list.");
        // Puts the last accepted server back into the combo.
        SetCtrlVal(interfacepanel, INTERFACEP_IPADRESS, std::string(ipBuf));
        return;
    }
    std::snprintf(ipBuf, sizeof ipBuf, "%s", text.c_str());
    const int found = ComboFindItem(interfacepanel, INTERFACEP_IPADRESS, text);
    // Example: with a, b, c listed, committing b gives b, a, c; a new entry goes on top and
    // anything past maxServers is dropped.
    if (found >= 0)
        ComboDeleteItems(interfacepanel, INTERFACEP_IPADRESS, found, 1);
    ComboInsertItem(interfacepanel, INTERFACEP_IPADRESS, 0, text);
    if (ComboItemCount(interfacepanel, INTERFACEP_IPADRESS) > maxServers)
        ComboDeleteItems(interfacepanel, INTERFACEP_IPADRESS, maxServers, -1);
    SaveFileOrWarn(ipComboBoxFileName, FormatServerList(ServerComboEntries(), serverListCp1252));
}

// ---- connecting --------------------------------------------------------------------------------

void InitConnectPanel()
{
    comprotocol = static_cast<uint16_t>(GetCtrlInt(interfacepanel, INTERFACEP_COMMUNICATIONPROTOCOL));
    // Any other protocol value leaves the controls and the device watch untouched.
    if (comprotocol != PROTOCOL_RS232 && comprotocol != PROTOCOL_TCP)
        return;
    const bool rs232 = comprotocol == PROTOCOL_RS232;
    SetCtrlVisible(interfacepanel, INTERFACEP_SELECTCOMPORT, rs232);
    SetCtrlVisible(interfacepanel, INTERFACEP_SELECTBAUDRATE, rs232);
    SetCtrlVisible(interfacepanel, INTERFACEP_CHANGEBAUDRATE, rs232);
    ComboSetVisible(interfacepanel, INTERFACEP_IPADRESS, !rs232);
    SetCtrlVisible(interfacepanel, INTERFACEP_PORTNUMBER, !rs232);
    reconnectAutomatically = GetCtrlInt(interfacepanel, INTERFACEP_RECONNECT) != 0;
    WatchDevicesWhileShown();
    // The scan takes a while: made when the list is needed, not for a TCP/IP start; it is not
    // kept up to date while TCP/IP is chosen.
    if (rs232)
        RefreshDeviceList();
    else
        ShowDeviceControls(false);
}

void TryToConnect()
{
    // The port is closed first, even for a TCP/IP connect.
    CloseCom(comport);
    ShowLinkStatus("TRY");
    ReadConnectControls();
    ProcessSystemEvents();
    SetCtrlVal(datapanel, DATAP_COMPORT, int(comport));
    SetCtrlVal(datapanel, DATAP_SERVER, std::string(ipBuf));
    // A port text that is not a number gives 0.
    portNum = static_cast<int32_t>(std::strtol(portNumStr, nullptr, 10));
    const bool rs232 = comprotocol == PROTOCOL_RS232;
    SetCtrlVisible(datapanel, DATAP_COMPORT, rs232);
    SetCtrlVisible(datapanel, DATAP_SERVER, !rs232);
    // Room for the whole server text plus the rest of the message.
    char doing[sizeof ipBuf + 64];
    if (rs232)
        std::snprintf(doing, sizeof doing, "opening COM%d", int(comport));
    else
        std::snprintf(doing, sizeof doing, "connecting to %s:%d", ipBuf, int(portNum));
    ShowLinkProgress(doing);
    ProcessSystemEvents();
    if (rs232) {
        InitRS232();
    } else {
        // The connect processes events: CANCEL (or Esc) takes the place of the button meanwhile.
        SetCtrlVisible(interfacepanel, INTERFACEP_TRYTOCONNECT, false);
        SetCtrlVisible(interfacepanel, INTERFACEP_CANCEL, true);
        InitTCP_IP();
        SetCtrlVisible(interfacepanel, INTERFACEP_CANCEL, false);
        SetCtrlVisible(interfacepanel, INTERFACEP_TRYTOCONNECT, true);
    }
    std::string reason;
    // ret is set by InitRS232 or InitTCP_IP; a negative value means the open failed, and only then
    // is the system's reason shown.
    if (ret < 0)
        reason = rs232 ? ComLastErrorText(comport) : TcpLastErrorText();
    ShowLinkReason(reason);
    // On success CheckComLine identifies the sensor; on failure it is not asked.
    if (ret < 0)
        SetPopupTimeout();
    else
        CheckComLine();
    ShowLinkProgress("");
}

void CheckComLine()
{
    ShowLinkProgress("identifying the sensor");
    // On failure ACCEPT and the baud button stay dimmed.
    if (!Identify(mainLink, version).ok())
        return; // the time-out handling has run
    ShowLinkStatus(version);
    std::snprintf(linkIdentity, sizeof linkIdentity, "%s", version);
    // version is shown as it came; the copy in linkIdentity loses its trailing spaces, for example
    // "ABC  " becomes "ABC".
    for (size_t n = std::strlen(linkIdentity); n > 0 && linkIdentity[n - 1] == ' '; --n)
        linkIdentity[n - 1] = '\0';
    GetPara();
    // Only with comecho 1 are ACCEPT and the baud-change button undimmed.
    if (comecho == 1)
        SetLinkButtonsDimmed(false);
}

void ChangeBaudrate()
{
    baudrate = static_cast<uint16_t>(GetCtrlInt(interfacepanel, INTERFACEP_SELECTBAUDRATE));
    SetCtrlVal(interfacepanel, INTERFACEP_STATUS, std::string("Try to change Baudrate!"));
    // comecho becomes 1 on success; on failure the function ends with the link buttons dimmed.
    comecho = SetSensorBaudrate(mainLink, baudrate).ok() ? 1 : 0;
    if (comecho == 0)
        return;
    SetCtrlVal(interfacepanel, INTERFACEP_STATUS, std::string("Success!"));
    InitRS232();
    // TryToConnect reads baudrate from the panel again, which holds the value just sent; the popup
    // needs comecho still 1 afterwards.
    TryToConnect();
    if (comecho == 1)
        MessagePopup("INFO!", "Success! \n\nConfirme new Baudrate \nwith EEPROM and SEND.");
}

// ---- reconnecting -----------------------------------------------------------------------------

namespace {

// With the settings of the last connect, not what the panel shows now.
int ReopenLink(std::string *reason)
{
    // Uses the globals of the last connect; portNum is the value TryToConnect parsed.
    if (comprotocol == PROTOCOL_RS232)
        return OpenSerialLink(mainLink, comport, std::string(), BaudRateOf(baudrate), reason);
    return OpenTcpLink(mainLink, ipBuf, portNum, reason);
}

// Waits with events processed; false as soon as the loop is stopped or reconnecting switched off.
bool WaitToReconnect(double seconds)
{
    const double end = Timer() + seconds;
    // The flags are checked before each event wait, so STOP or switching reconnecting off ends the
    // wait within one wait.
    for (double left = seconds; left > 0; left = end - Timer()) {
        if (sensor::poll != 1 || !reconnectAutomatically)
            return false;
        WaitForEvents(left);
    }
    return sensor::poll == 1 && reconnectAutomatically;
}

} // namespace

bool ReconnectLink(int &attempt)
{
    for (;;) {
        if (sensor::poll != 1 || !reconnectAutomatically)
            return false;
        // Attempt 0 tries at once; later attempts first wait reconnectIntervalSeconds. Example:
        // called with 0, it shows "(1)"; if that fails it waits, then shows "(2)". The caller
        // resets the count once the sensor answers.
        if (attempt > 0 && !WaitToReconnect(reconnectIntervalSeconds))
            return false;
        ++attempt;
        const std::string status = "link lost: reconnecting (" + std::to_string(attempt) + ")";
        ShowLinkStatus(status.c_str());
        std::string reason;
        const bool opened = ReopenLink(&reason) >= 0;
        ShowLinkReason(reason);
        if (opened)
            return true;
        ShowLinkStatus(status.c_str()); // the connect showed its own progress meanwhile
    }
}

void ReconnectWhenIdle()
{
    // One timer per process, made on the first call.
    static QTimer *timer;
    if (!timer) {
        timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, [] {
            // Stops itself once reconnecting is off, TCP/IP is no longer chosen or tcpcon is
            // positive.
            if (!reconnectAutomatically || comprotocol != PROTOCOL_TCP || tcpcon > 0) {
                timer->stop();
                return;
            }
            if (OperationRunning())
                return; // what runs reconnects by itself
            std::string reason;
            if (ReopenLink(&reason) >= 0) {
                timer->stop();
                ShowLinkStatus("reconnected");
            }
            ShowLinkReason(reason);
        });
    }
    // Started only when not running already, so repeated calls do not push the next try back.
    if (!OperationRunning() && !timer->isActive())
        timer->start(static_cast<int>(reconnectIntervalSeconds * 1000));
}

// ---- callbacks ---------------------------------------------------------------------------------

int CBF_EditCommunicationProtocol(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // Shows the controls of the new protocol; the link buttons stay dimmed until a connect
        // succeeds.
        InitConnectPanel();
        SetLinkButtonsDimmed(true);
    }
    return InfoCallback(event, InfoEditCommunicationProtocol);
}

int CBF_EditSelectComPort(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        SetLinkButtonsDimmed(true);
        chosenDevice.clear(); // another number stands for its own device until one is chosen
        ShowComDevice();
    }
    return InfoCallback(event, InfoEditConnect);
}

int CBF_EditSelectBaudrate(int, int, int event, void *, int, int)
{
    // Only ACCEPT is dimmed; the baud-change button stays usable to send the new rate.
    if (event == EVENT_COMMIT)
        SetAcceptDimmed(true);
    return InfoCallback(event, InfoEditSelectBaudrate);
}

int CBF_StringIpAdress(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        SetAcceptDimmed(true);
        // A refused text keeps ACCEPT dimmed just the same.
        UpdateServerList(GetCtrlString(interfacepanel, INTERFACEP_IPADRESS));
    }
    return InfoCallback(event, InfoStringIpAdress);
}

int CBF_StringPortNumber(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        SetAcceptDimmed(true);
    return InfoCallback(event, InfoStringPortNumber);
}

int CBF_EditID(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        const std::string id = GetCtrlString(interfacepanel, INTERFACEP_ID);
        // The identifier is copied to the three panels that show it.
        SetCtrlVal(colbigpanel, COLBIGP_ID, id);
        SetCtrlVal(grpbigpanel, GRPBIGP_ID, id);
        SetCtrlVal(recpanel, RECP_ID, id);
    }
    return InfoCallback(event, InfoEditID);
}

void ShowTrafficLog()
{
    SetCtrlVal(interfacepanel, INTERFACEP_LOGTRAFFIC, linkTrace ? 1 : 0);
    ResetTextBox(interfacepanel, INTERFACEP_TRAFFICFILE, linkTracePath);
}

int CBF_CheckLogTraffic(int, int control, int event, void *, int, int)
{
    // Reacts only to the LOGTRAFFIC control, so this callback does nothing for other controls.
    if (event == EVENT_COMMIT && control == INTERFACEP_LOGTRAFFIC) {
        linkTrace = GetCtrlInt(interfacepanel, INTERFACEP_LOGTRAFFIC) != 0;
        ShowTrafficLog();
    }
    return InfoCallback(event, InfoLogTraffic);
}

int CBF_ButtonTryToConnect(int, int, int event, void *, int, int)
{
    return OnCommit(event, [] { RunDimmed(TryToConnect); }, InfoButtonTryToConnect);
}

int CBF_ButtonAccept(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // Saves what the panel shows, then goes on to the first parameter tab.
        SaveCommunicationSettings();
        ShowChildPanelTab(TAB_PARA1);
    }
    return InfoCallback(event, InfoButtonAccept);
}

int CBF_ButtonChangeBaudrate(int, int, int event, void *, int, int)
{
    // Ignored while an operation runs; SetButtonsDimmed(0) re-enables the other buttons, while the
    // link buttons wait for CheckComLine.
    if (event == EVENT_COMMIT && !OperationRunning()) {
        SetButtonsDimmed(1);
        SetLinkButtonsDimmed(true);
        ChangeBaudrate();
        SetButtonsDimmed(0);
    }
    return InfoCallback(event, InfoButtonChangeBaudrate);
}

int CBF_RingDevice(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        const int item = GetCtrlInt(interfacepanel, INTERFACEP_DEVICE);
        // The typed-path item (-1) is out of range, so choosing it keeps the current mapping.
        if (item >= 0 && item < int(devicesListed.size()))
            ChooseDevice(devicesListed[item].path);
        SetLinkButtonsDimmed(true);
    }
    return InfoCallback(event, InfoRingDevice);
}

int CBF_StringDevicePath(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // Whatever was typed, an empty text included, becomes the chosen device.
        ChooseDevice(GetCtrlString(interfacepanel, INTERFACEP_DEVICEPATH));
        SetLinkButtonsDimmed(true);
    }
    return InfoCallback(event, InfoStringDevicePath);
}

int CBF_ButtonRefresh(int, int, int event, void *, int, int)
{
    return OnCommit(event, RefreshDeviceList, InfoButtonRefresh);
}

int CBF_ButtonCancelConnect(int, int, int event, void *, int, int)
{
    return OnCommit(event, CancelTCPConnect, InfoButtonCancelConnect);
}

int CBF_SwitchReconnect(int, int, int event, void *, int, int)
{
    // Read at each commit; ReconnectLink and the idle timer check it at each step.
    if (event == EVENT_COMMIT)
        reconnectAutomatically = GetCtrlInt(interfacepanel, INTERFACEP_RECONNECT) != 0;
    return InfoCallback(event, InfoSwitchReconnect);
}
