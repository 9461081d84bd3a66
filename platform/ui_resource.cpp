// Reading and checking the panel resource. Numbering follows tools/uirgen.cpp: panels 1.. in file
// order, controls 2.. in panel order, so the generated constants address what is loaded here.
#include "platform/uiwidgets.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <map>

namespace uitk {
std::vector<std::shared_ptr<const ResPanel>> resPanels;
QString resDir;
} // namespace uitk

using namespace uitk;

namespace {

const QSet<QString> knownKinds = {"button", "toggle", "switch", "numeric", "slide", "ring", "string",
                                  "textbox", "textmsg", "led", "colornum", "colorbox", "picture",
                                  "decoration", "table", "graph", "strip"};

// Static furniture may stay unnamed: the program never addresses it.
bool mayBeUnnamed(const QString &kind)
{
    return kind == "decoration" || kind == "textmsg";
}

} // namespace

int UiLoadResource(const std::string &path, const UiCallbackEntry *callbacks, int callbackCount,
                   const UiInfoEntry *infos, int infoCount, std::string *error)
{
    const QString qpath = QString::fromStdString(path);
    const QString file = QFileInfo(qpath).fileName();
    auto fail = [&](const QString &what) {
        if (error)
            *error = QString("%1: %2").arg(file, what).toStdString();
        return -1;
    };

    QFile in(qpath);
    if (!in.open(QIODevice::ReadOnly))
        return fail("cannot be read");
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &perr);
    if (doc.isNull())
        return fail(QString("is not a valid panel resource (%1 at offset %2)").arg(perr.errorString()).arg(perr.offset));

    std::map<QString, const UiCallbackEntry *> cbByName;
    for (int i = 0; i < callbackCount && callbacks && callbacks[i].name; ++i)
        cbByName[QString::fromUtf8(callbacks[i].name)] = &callbacks[i];
    std::map<QString, QString> infoByName;
    for (int i = 0; i < infoCount && infos && infos[i].name; ++i)
        infoByName[QString::fromUtf8(infos[i].name)] = QString::fromUtf8(infos[i].text ? infos[i].text : "");

    std::vector<std::shared_ptr<const ResPanel>> panels;
    QSet<QString> names;
    const QJsonArray parr = doc.object().value("panels").toArray();
    int panelNo = 0;
    for (const QJsonValue &pv : parr) {
        ++panelNo;
        ResPanel rp;
        rp.def = pv.toObject();
        rp.name = rp.def.value("name").toString();
        if (rp.name.isEmpty())
            return fail(QString("panel %1 has no name").arg(panelNo));
        if (names.contains(rp.name))
            return fail(QString("the name %1 is used twice").arg(rp.name));
        names.insert(rp.name);
        if (rp.def.contains("callback")) {
            rp.callbackName = rp.def.value("callback").toString();
            auto it = cbByName.find(rp.callbackName);
            if (it == cbByName.end() || !it->second->panel)
                return fail(QString("panel %1 names callback %2, which the program does not have")
                                .arg(rp.name, rp.callbackName));
            rp.callback = it->second->panel;
        }
        int ctrlNo = 1;
        for (const QJsonValue &cv : rp.def.value("controls").toArray()) {
            ResCtrl rc;
            rc.def = cv.toObject();
            rc.id = ++ctrlNo;
            rc.name = rc.def.value("name").toString();
            rc.kind = rc.def.value("kind").toString();
            const QString who = rc.name.isEmpty() ? QString("control %1 of panel %2").arg(ctrlNo - 1).arg(rp.name)
                                                  : QString("control %1").arg(rc.name);
            if (!knownKinds.contains(rc.kind))
                return fail(QString("%1 has the unknown kind \"%2\"").arg(who, rc.kind));
            if (rc.name.isEmpty() && !mayBeUnnamed(rc.kind))
                return fail(QString("%1 has no name").arg(who));
            if (!rc.name.isEmpty()) {
                if (names.contains(rc.name))
                    return fail(QString("the name %1 is used twice").arg(rc.name));
                names.insert(rc.name);
            }
            if (rc.def.contains("callback")) {
                rc.callbackName = rc.def.value("callback").toString();
                auto it = cbByName.find(rc.callbackName);
                if (it == cbByName.end() || !it->second->control)
                    return fail(QString("%1 names callback %2, which the program does not have")
                                    .arg(who, rc.callbackName));
                rc.callback = it->second->control;
            }
            if (rc.def.contains("info")) {
                const QString iname = rc.def.value("info").toString();
                auto it = infoByName.find(iname);
                if (it == infoByName.end())
                    return fail(QString("%1 names info text %2, which the program does not have").arg(who, iname));
                rc.info = it->second;
            }
            rp.controls.push_back(std::move(rc));
        }
        panels.push_back(std::make_shared<const ResPanel>(std::move(rp)));
    }
    resPanels = std::move(panels);
    resDir = QFileInfo(qpath).absolutePath();
    if (error)
        error->clear();
    return 0;
}
