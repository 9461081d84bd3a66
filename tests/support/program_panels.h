#pragma once
// The program's real panels from the real resource, started in a scratch program directory with
// popups scripted, plus a snapshot of everything the operator can see on them.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <map>
#include <vector>
#include <string>

#include "app/startup.h"
#include "link/hooks.h"
#include "link_probe.h"
#include "link/packet.h"
#include "link/transport.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/rs232.h"
#include "platform/ui.h"
#include "platform/uiwidgets.h"
#include "uir_ids.h"

struct ProgramPanels {
    QTemporaryDir dir;
    bool started = false;

    ProgramPanels()
    {
        PopupSeamEnable(true);
        // The start-up connection attempt must fail at once, not wait for a real port.
        SetComDevicePath(1, "/nonexistent/tinctor-test-com1");
        StartOptions opts;
        opts.resourcePath = TINCTOR_UIR_PATH;
        opts.programDir = dir.path().toStdString();
        started = StartProgram(opts) == 0;
        InstallLinkProbe();
        PopupSeamClear();
    }
    ~ProgramPanels() { ShutdownProgram(); }
};

// The widget the operator works with for a control, for real key and mouse events.
inline QWidget *Widget(int panel, int control)
{
    uitk::Ctrl *c = uitk::FindCtrl(panel, control);
    return c ? c->w : nullptr;
}

// Samples what the progress display shows while an operation runs: each change, in order.
struct ProgressWatch {
    QTimer timer;
    std::vector<std::string> seen;

    ProgressWatch()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const std::string now = GetCtrlString(datapanel, DATAP_PROGRESS);
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
        });
        timer.start(4);
    }
    // The frame numbers seen as "frame k of <frames>", in the order seen.
    std::vector<int> Frames(int frames) const
    {
        std::vector<int> k;
        const std::string tail = " of " + std::to_string(frames);
        for (const std::string &s : seen)
            if (s.rfind("frame ", 0) == 0 && s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0)
                k.push_back(std::stoi(s.substr(6)));
        return k;
    }
};

// Connects the program's TCP/IP link to a server on loopback (tinctor-sim); true when connected.
inline bool ConnectTcp(int port)
{
    comprotocol = PROTOCOL_TCP;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    std::snprintf(portNumStr, sizeof portNumStr, "%d", port);
    portNum = port;
    InitTCP_IP();
    if (ret < 0 || tcpcon != 1)
        return false;
    ShowLinkStatus(""); // as a connect by the panel would, it ends the failed start-up attempt's status
    return true;
}

// The window's link on COM `com`, mapped to the pseudo-terminal at `path`, at 19200 baud.
inline bool ConnectPty(int com, const std::string &path)
{
    comprotocol = PROTOCOL_RS232;
    comport = uint16_t(com);
    baudrate = 1;
    SetComDevicePath(com, path);
    InitRS232();
    return ret >= 0;
}

// Every value, ring item, table cell, label and dimmed/visible state of the named panels, keyed by
// control name, so two snapshots compare as a list of what changed.
inline std::map<std::string, std::string> PanelSnapshot(const std::map<std::string, int> &panels)
{
    QFile file(TINCTOR_UIR_PATH);
    file.open(QIODevice::ReadOnly);
    const QJsonArray all = QJsonDocument::fromJson(file.readAll()).object().value("panels").toArray();
    std::map<std::string, std::string> shot;
    for (const QJsonValue &pv : all) {
        const QJsonObject p = pv.toObject();
        const auto handle = panels.find(p.value("name").toString().toStdString());
        if (handle == panels.end())
            continue;
        const int panel = handle->second;
        shot[handle->first] = IsPanelVisible(panel) ? "shown" : "hidden";
        for (const QJsonValue &cv : p.value("controls").toArray()) {
            const QJsonObject c = cv.toObject();
            const std::string name = c.value("name").toString().toStdString();
            const QString kind = c.value("kind").toString();
            if (name.empty())
                continue;
            const int control = CtrlIdByName(panel, name);
            std::string s = std::string(IsCtrlDimmed(panel, control) ? "dimmed " : "") +
                            (IsCtrlVisible(panel, control) ? "" : "hidden ") + GetCtrlLabel(panel, control) + " = ";
            if (kind == "table") {
                for (int r = 1; r <= TableRowCount(panel, control); ++r) {
                    s += "\n" + std::to_string(GetTableRowLabelColor(panel, control, r)) + ":";
                    for (int col = 1; col <= TableColumnCount(panel, control); ++col)
                        s += " " + GetTableCellString(panel, control, col, r) + "/" +
                             std::to_string(GetTableCellColor(panel, control, col, r));
                }
            } else if (kind == "ring") {
                s += std::to_string(GetCtrlInt(panel, control)) + " of";
                for (int i = 0; i < RingItemCount(panel, control); ++i)
                    s += " " + RingItemLabel(panel, control, i) + "=" + std::to_string(RingItemValue(panel, control, i));
            } else if (kind != "button" && kind != "graph" && kind != "strip" && kind != "picture" &&
                       kind != "decoration" && kind != "textmsg") {
                s += GetCtrlString(panel, control);
            }
            if (kind == "colorbox" || kind == "button" || kind == "toggle")
                s += " colour " + std::to_string(GetCtrlColor(panel, control, kind == "colorbox" ? COLOR_FRAME : COLOR_BUTTON));
            shot[name] = s;
        }
    }
    return shot;
}

// All 17 panels by their resource names.
inline std::map<std::string, int> AllPanels()
{
    return {{"MAINP", mainpanel},       {"PARAP1", parapanel1},       {"PARAP2", parapanel2},
            {"TTP", ttpanel},           {"DATAP", datapanel},         {"TAP", tapanel},
            {"INTERFACEP", interfacepanel}, {"RECP", recpanel},       {"CALIBP1", calibpanel1},
            {"CALIBP2", calibpanel2},   {"GRAPHP", graphpanel},       {"TEACHP1", teachpanel1},
            {"TEACHP2", teachpanel2},   {"COLBIGP", colbigpanel},     {"GRPBIGP", grpbigpanel},
            {"P3SIDESVIEW", p3sidesview}, {"PASSWORDP", passwordpanel}};
}

// The controls that differ between two snapshots, one per line.
inline std::string SnapshotDiff(const std::map<std::string, std::string> &a, const std::map<std::string, std::string> &b)
{
    std::string out;
    for (const auto &[name, value] : a) {
        const auto it = b.find(name);
        if (it == b.end() || it->second != value)
            out += name + ": " + value + "  ->  " + (it == b.end() ? "(missing)" : it->second) + "\n";
    }
    return out;
}

// Every parameter field, spare words too, set to distinct values inside its control's range, so
// a field that lands in the wrong control shows.
inline void FillParaFieldsDistinct()
{
    paraPower = 777;
    paraPmode = 0; // STAT, as external teach STAT1 wants it
    paraAverage = 12;
    paraEvalmode = 2;
    paraHold255 = 4321;
    paraIntlim = 99;
    paraMaxVecNo = 17;
    paraOutmode = 2;
    paraTrigger = 1;
    paraExteach = 2;
    paraCalcmode = 3;
    paraDynWinLo = 111;
    paraDynWinHi = 3999;
    paraColorGroup = 1;
    paraLedmode = 2;
    paraGain = 6;
    paraIntegral = 250;
    for (int r = 0; r < anzVec; ++r) {
        paraGroupBuf[r] = uint16_t(100 + r);
        paraHoldBuf[r] = uint16_t(200 + r);
        for (int k = 0; k < anzTeachValues; ++k)
            paraTeachTable[anzTeachValues * r + k] = uint16_t(1000 * (k + 1) + r);
    }
    paraTeachTable[anzTeachValues * anzVec - 1] = 65535;
    uint16_t *spare[] = {&paraFrei18, &paraFrei19, &paraFrei20, &paraFrei21, &paraFrei22, &paraFrei23, &paraFrei24,
                         &paraFrei25, &paraFrei26, &paraFrei27, &paraFrei28, &paraFrei29, &paraFrei30};
    for (int k = 0; k < 13; ++k)
        *spare[k] = uint16_t(60000 + k);
}

// The panel-edited fields, in transfer order.
inline std::vector<uint16_t> ParaFields()
{
    std::vector<uint16_t> f = {paraPower,    paraPmode,    paraAverage,  paraEvalmode,   paraHold255,
                               paraIntlim,   paraMaxVecNo, paraOutmode,  paraTrigger,    paraExteach,
                               paraCalcmode, paraDynWinLo, paraDynWinHi, paraColorGroup, paraLedmode,
                               paraGain,     paraIntegral};
    f.insert(f.end(), paraGroupBuf, paraGroupBuf + anzVec);
    f.insert(f.end(), paraHoldBuf, paraHoldBuf + anzVec);
    f.insert(f.end(), paraTeachTable, paraTeachTable + anzVec * anzTeachValues);
    return f;
}
