// Generates the control constants and the callback table from the panel resource, so that the
// resource stays the one source of truth. Usage: uirgen TinctorV32.uir uir_ids.h uir_callbacks.cpp
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <map>

static int fail(const QString &msg)
{
    fprintf(stderr, "uirgen: %s\n", qPrintable(msg));
    return 1;
}

static bool writeFile(const QString &path, const QString &text)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && QString::fromUtf8(old.readAll()) == text)
        return true; // unchanged: keep the timestamp so nothing rebuilds
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(text.toUtf8());
    return f.commit();
}

int main(int argc, char **argv)
{
    if (argc != 4)
        return fail("usage: uirgen RESOURCE IDS_HEADER CALLBACKS_SOURCE");
    QFile in(argv[1]);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QString("cannot read %1").arg(argv[1]));
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &err);
    if (doc.isNull())
        return fail(QString("%1: %2 at offset %3").arg(argv[1], err.errorString()).arg(err.offset));

    QString ids;
    QTextStream h(&ids);
    h << "// Generated from TinctorV32.uir by uirgen. Do not edit.\n#pragma once\n#include \"platform/ui.h\"\n\n";
    std::map<QString, bool> callbacks; // name -> is panel callback
    QSet<QString> names;
    const QJsonArray panels = doc.object().value("panels").toArray();
    int panelNo = 0;
    for (const QJsonValue &pv : panels) {
        const QJsonObject p = pv.toObject();
        const QString pname = p.value("name").toString();
        if (pname.isEmpty() || names.contains(pname))
            return fail(QString("panel %1: missing or repeated name").arg(panelNo + 1));
        names.insert(pname);
        h << "inline constexpr int " << pname << " = " << ++panelNo << ";\n";
        if (p.contains("callback"))
            callbacks[p.value("callback").toString()] = true;
        int ctrlNo = 1;
        for (const QJsonValue &cv : p.value("controls").toArray()) {
            const QJsonObject c = cv.toObject();
            const QString cname = c.value("name").toString();
            ++ctrlNo;
            if (cname.isEmpty())
                continue; // unnamed decoration: the program never touches it
            if (names.contains(cname))
                return fail(QString("control %1 appears twice").arg(cname));
            names.insert(cname);
            h << "inline constexpr int " << cname << " = " << ctrlNo << ";\n";
            if (c.contains("callback")) {
                const QString cb = c.value("callback").toString();
                if (callbacks.count(cb) && callbacks[cb])
                    return fail(QString("%1 is both a panel and a control callback").arg(cb));
                callbacks[cb] = false;
            }
        }
        h << "\n";
    }
    h << "// Callbacks named in the resource.\n";
    for (const auto &[name, isPanel] : callbacks) {
        if (isPanel)
            h << "int " << name << "(int panel, int event, void *callbackData, int eventData1, int eventData2);\n";
        else
            h << "int " << name
              << "(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);\n";
    }
    h << "\nextern const UiCallbackEntry uirCallbacks[];\nextern const int uirCallbackCount;\n";

    QString src;
    QTextStream s(&src);
    s << "// Generated from TinctorV32.uir by uirgen. Do not edit.\n#include \"uir_ids.h\"\n\n"
      << "const UiCallbackEntry uirCallbacks[] = {\n";
    for (const auto &[name, isPanel] : callbacks) {
        if (isPanel)
            s << "    {\"" << name << "\", nullptr, " << name << "},\n";
        else
            s << "    {\"" << name << "\", " << name << ", nullptr},\n";
    }
    s << "    {nullptr, nullptr, nullptr},\n};\nconst int uirCallbackCount = " << callbacks.size() << ";\n";

    if (!writeFile(argv[2], ids) || !writeFile(argv[3], src))
        return fail("cannot write the generated files");
    return 0;
}
