#pragma once
// The program's real panels from the real resource, started in a scratch program directory with
// popups scripted, plus a snapshot of everything the operator can see on them.
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "app/startup.h"
#include "link/transport.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/rs232.h"
#include "platform/ui.h"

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
        PopupSeamClear();
    }
    ~ProgramPanels() { ShutdownProgram(); }
};

// Connects the program's TCP/IP link to a server on loopback (tinctor-sim); true when connected.
inline bool ConnectTcp(int port)
{
    comprotocol = PROTOCOL_TCP;
    std::snprintf(ipBuf, sizeof ipBuf, "127.0.0.1");
    std::snprintf(portNumStr, sizeof portNumStr, "%d", port);
    portNum = port;
    InitTCP_IP();
    return ret >= 0 && tcpcon == 1;
}

// Waits, processing events, until cond() holds or `seconds` pass.
template <class Cond> bool WaitUntil(Cond cond, double seconds)
{
    const double end = Timer() + seconds;
    while (!cond()) {
        const double left = end - Timer();
        if (left <= 0)
            return false;
        WaitForEvents(left);
    }
    return true;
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
