// Reading and checking the panel resource. Numbering follows tools/uirgen.cpp: panels 1.. in file
// order, controls 2.. in panel order, so the generated constants address what is loaded here.
#include "platform/excerpt.h"
#include "platform/uiwidgets.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <map>

namespace uitk {
// Replaced as a whole only when a load passes every check, so a failed load leaves the panels of
// the previous load in place. Panels hold their ResPanel through shared_ptr, so replacing this
// vector does not free a resource that a live panel still uses.
std::vector<std::shared_ptr<const ResPanel>> resPanels;
// The absolute directory of the last resource that loaded without error. It is set together with
// resPanels.
QString resDir;
} // namespace uitk

using namespace uitk;

namespace {


// Numbers the toolkit sizes, allocates or positions by: anything outside these would crash the
// program or exhaust its memory, so such a resource is refused.
struct NumberRange {
    // The JSON key in the panel, control or column object.
    const char *key;
    // Both bounds are inclusive.
    double min, max;
};
const NumberRange panelNumbers[] = {
    {"top", -10000, 10000}, {"left", -10000, 10000}, {"width", 1, 10000}, {"height", 1, 10000}};
// Controls may have zero width or height, unlike panels. A strip needs at least 1 trace and 2
// points per screen.
const NumberRange controlNumbers[] = {
    {"top", -10000, 10000},  {"left", -10000, 10000},  {"width", 0, 10000},           {"height", 0, 10000},
    {"precision", 0, 15},    {"pointSize", 0, 200},    {"maxLength", 0, 65535},       {"rows", 0, 10000},
    {"cursors", 0, 16},      {"traces", 1, 64},        {"pointsPerScreen", 2, 100000}, {"min", -1e15, 1e15},
    {"max", -1e15, 1e15},    {"xMin", -1e15, 1e15},    {"xMax", -1e15, 1e15},         {"yMin", -1e15, 1e15},
    {"yMax", -1e15, 1e15}};
// Column min and max are held to the int range because BuildTable reads them with toInt into
// TableCol's int fields.
const NumberRange columnNumbers[] = {
    {"min", -2147483648.0, 2147483647.0}, {"max", -2147483648.0, 2147483647.0}, {"maxLength", 0, 65535},
    {"width", 0, 10000}};

// Every name or text taken from the resource passes through Excerpt, round-tripped through UTF-8
// std::string, before it is quoted in an error message.
QString Shown(const QString &text)
{
    return QString::fromStdString(Excerpt(text.toStdString()));
}

// Empty when every number of def the table names is present only as a number within its range.
template <size_t N>
QString OutOfRange(const QJsonObject &def, const NumberRange (&ranges)[N])
{
    // The first failing key in table order is reported. An absent key is not checked, so the
    // builder's default applies.
    for (const NumberRange &r : ranges) {
        if (!def.contains(r.key))
            continue;
        const QJsonValue v = def.value(r.key);
        const double d = v.toDouble();
        // For example, a panel "width": 0 gives "width 0, not a number from 1 to 10000". A panel
        // "width": "5" gives "width that is no number, not a number from 1 to 10000".
        if (!v.isDouble() || !(d >= r.min && d <= r.max)) // NaN fails too
            return QString("%1 %2, not a number from %3 to %4")
                .arg(r.key, v.isDouble() ? QString::number(d, 'g', 12) : QString("that is no number"))
                .arg(r.min, 0, 'g', 12)
                .arg(r.max, 0, 'g', 12);
    }
    // An empty string means every key present passed.
    return QString();
}

// Static furniture may stay unnamed: the program never addresses it.
bool mayBeUnnamed(Kind kind)
{
    // Every other kind must have a name.
    return kind == Kind::Decoration || kind == Kind::Textmsg;
}

} // namespace

// Matches case-sensitively against a fixed table. On no match, *kind is left as it was.
bool uitk::ParseKind(const QString &name, Kind *kind)
{
    static const std::pair<const char *, Kind> names[] = {
        {"button", Kind::Button},     {"toggle", Kind::Toggle},     {"switch", Kind::Switch}, {"checkbox", Kind::Checkbox},
        {"numeric", Kind::Numeric},   {"slide", Kind::Slide},       {"ring", Kind::Ring},
        {"string", Kind::String},     {"textbox", Kind::Textbox},   {"textmsg", Kind::Textmsg},
        {"led", Kind::Led},           {"colornum", Kind::Colornum}, {"colorbox", Kind::Colorbox},
        {"picture", Kind::Picture},   {"decoration", Kind::Decoration}, {"table", Kind::Table},
        {"graph", Kind::Graph},       {"strip", Kind::Strip},
    };
    for (const auto &[text, k] : names)
        if (name == QLatin1String(text)) {
            *kind = k;
            return true;
        }
    return false;
}

int UiLoadResource(const std::string &path, const UiCallbackEntry *callbacks, int callbackCount,
                   const UiInfoEntry *infos, int infoCount, std::string *error)
{
    const QString qpath = QString::fromStdString(path);
    // Messages name only the file, not its full path.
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
    // A top-level value that is not an object, or one with no "panels" array, yields an empty
    // array and loads zero panels without error.
    if (doc.isNull())
        return fail(QString("is not a valid panel resource (%1 at offset %2)").arg(perr.errorString()).arg(perr.offset));

    std::map<QString, const UiCallbackEntry *> cbByName;
    // Stops at the first entry with a null name, even before callbackCount. With a repeated name,
    // the later entry wins.
    for (int i = 0; i < callbackCount && callbacks && callbacks[i].name; ++i)
        cbByName[QString::fromUtf8(callbacks[i].name)] = &callbacks[i];
    std::map<QString, QString> infoByName;
    // An entry with a null text gets an empty string.
    for (int i = 0; i < infoCount && infos && infos[i].name; ++i)
        infoByName[QString::fromUtf8(infos[i].name)] = QString::fromUtf8(infos[i].text ? infos[i].text : "");

    std::vector<std::shared_ptr<const ResPanel>> panels;
    // One set holds the names of panels and controls alike, so a control may not share a name with
    // any panel or with any other control in the file.
    QSet<QString> names;
    const QJsonArray parr = doc.object().value("panels").toArray();
    int panelNo = 0;
    for (const QJsonValue &pv : parr) {
        ++panelNo;
        ResPanel rp;
        // An entry that is not an object becomes an empty object and so fails as having no name.
        rp.def = pv.toObject();
        rp.name = rp.def.value("name").toString();
        if (rp.name.isEmpty())
            return fail(QString("panel %1 has no name").arg(panelNo));
        if (names.contains(rp.name))
            return fail(QString("the name %1 is used twice").arg(Shown(rp.name)));
        names.insert(rp.name);
        if (const QString bad = OutOfRange(rp.def, panelNumbers); !bad.isEmpty())
            return fail(QString("panel %1 has %2").arg(Shown(rp.name), bad));
        // The key's presence triggers the lookup, so even an empty callback name must match an
        // entry with a panel function.
        if (rp.def.contains("callback")) {
            rp.callbackName = rp.def.value("callback").toString();
            auto it = cbByName.find(rp.callbackName);
            if (it == cbByName.end() || !it->second->panel)
                return fail(QString("panel %1 names callback %2, which the program does not have")
                                .arg(Shown(rp.name), Shown(rp.callbackName)));
            rp.callback = it->second->panel;
        }
        int ctrlNo = 1;
        for (const QJsonValue &cv : rp.def.value("controls").toArray()) {
            ResCtrl rc;
            rc.def = cv.toObject();
            rc.id = ++ctrlNo;
            rc.name = rc.def.value("name").toString();
            const QString kindName = rc.def.value("kind").toString();
            // For example, an unnamed second control (id 3) of panel P reads "control 2 of panel
            // P": it uses the position in the panel, not the id.
            const QString who = rc.name.isEmpty() ? QString("control %1 of panel %2").arg(ctrlNo - 1).arg(Shown(rp.name))
                                                  : QString("control %1").arg(Shown(rc.name));
            // The kind is parsed before the name check because mayBeUnnamed depends on it.
            if (!ParseKind(kindName, &rc.kind))
                return fail(QString("%1 has the unknown kind \"%2\"").arg(who, Shown(kindName)));
            if (rc.name.isEmpty() && !mayBeUnnamed(rc.kind))
                return fail(QString("%1 has no name").arg(who));
            if (!rc.name.isEmpty()) {
                if (names.contains(rc.name))
                    return fail(QString("the name %1 is used twice").arg(Shown(rc.name)));
                names.insert(rc.name);
            }
            QString bad = OutOfRange(rc.def, controlNumbers);
            // Columns are checked for every kind, but only while no error has been found. The
            // first bad column is reported with the prefix "a column with ".
            for (const QJsonValue &col : rc.def.value("columns").toArray())
                if (bad.isEmpty() && !(bad = OutOfRange(col.toObject(), columnNumbers)).isEmpty())
                    bad = "a column with " + bad;
            if (!bad.isEmpty())
                return fail(QString("%1 of panel %2 has %3").arg(who.section(" of panel", 0, 0), Shown(rp.name), bad));
            if (rc.def.contains("callback")) {
                rc.callbackName = rc.def.value("callback").toString();
                auto it = cbByName.find(rc.callbackName);
                // The entry must carry a control function. A panel-only entry of that name does
                // not count.
                if (it == cbByName.end() || !it->second->control)
                    return fail(QString("%1 names callback %2, which the program does not have")
                                    .arg(who, Shown(rc.callbackName)));
                rc.callback = it->second->control;
            }
            if (rc.def.contains("info")) {
                const QString iname = rc.def.value("info").toString();
                auto it = infoByName.find(iname);
                if (it == infoByName.end())
                    return fail(QString("%1 names info text %2, which the program does not have").arg(who, Shown(iname)));
                // The info text is copied into the control's resource.
                rc.info = it->second;
            }
            // Controls stay in file order, so the control with id n sits at index n - 2.
            rp.controls.push_back(std::move(rc));
        }
        // Made const once complete: panels share the ResPanel and never change it.
        panels.push_back(std::make_shared<const ResPanel>(std::move(rp)));
    }
    resPanels = std::move(panels);
    resDir = QFileInfo(qpath).absolutePath();
    if (error)
        error->clear();
    return 0;
}
