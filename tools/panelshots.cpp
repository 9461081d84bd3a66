// Saves a PNG of every panel of a panel resource, so the layout can be looked at without running
// the program. Usage: panelshots [RESOURCE] OUTDIR   (RESOURCE defaults to ui/TinctorV32.uir)
// Callback and info names are accepted as they stand: this looks at layout, not at the program.
#include "platform/ui.h"
#include "platform/uiwidgets.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QSet>
#include <QWidget>
#include <cstdio>

static int noCtrl(int, int, int, void *, int, int)
{
    return 0;
}

static int noPanel(int, int, void *, int, int)
{
    return 0;
}

static bool save(int panel, const QString &path)
{
    auto *w = static_cast<QWidget *>(PanelWidget(panel));
    uitk::FlushGraphRepaints(); // graphs repaint at a limited rate; the picture must be current
    if (!w || !w->grab().save(path)) {
        fprintf(stderr, "panelshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    printf("%s\n", qPrintable(path));
    return true;
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        fprintf(stderr, "usage: panelshots [RESOURCE] OUTDIR\n");
        return 2;
    }
    const QString resource = argc == 3 ? argv[1] : QString(TINCTOR_UIR_PATH);
    const QString outDir = argv[argc - 1];
    QDir().mkpath(outDir);

    QFile f(resource);
    if (!f.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "panelshots: cannot read %s\n", qPrintable(resource));
        return 1;
    }
    const QJsonArray panels = QJsonDocument::fromJson(f.readAll()).object().value("panels").toArray();
    // Every callback and info name the resource uses, bound to nothing.
    QSet<QString> panelCbs, ctrlCbs, infos;
    for (const QJsonValue &pv : panels) {
        const QJsonObject p = pv.toObject();
        if (p.contains("callback"))
            panelCbs.insert(p.value("callback").toString());
        for (const QJsonValue &cv : p.value("controls").toArray()) {
            const QJsonObject c = cv.toObject();
            if (c.contains("callback"))
                ctrlCbs.insert(c.value("callback").toString());
            if (c.contains("info"))
                infos.insert(c.value("info").toString());
        }
    }
    std::vector<QByteArray> names;
    std::vector<UiCallbackEntry> cbs;
    std::vector<UiInfoEntry> infoTable;
    names.reserve(panelCbs.size() + ctrlCbs.size() + infos.size());
    for (const QString &n : panelCbs) {
        names.push_back(n.toUtf8());
        cbs.push_back({names.back().constData(), nullptr, noPanel});
    }
    for (const QString &n : ctrlCbs) {
        names.push_back(n.toUtf8());
        cbs.push_back({names.back().constData(), noCtrl, nullptr});
    }
    for (const QString &n : infos) {
        names.push_back(n.toUtf8());
        infoTable.push_back({names.back().constData(), names.back().constData()});
    }
    std::string error;
    if (UiLoadResource(resource.toStdString(), cbs.data(), int(cbs.size()), infoTable.data(), int(infoTable.size()),
                       &error) < 0) {
        fprintf(stderr, "panelshots: %s\n", error.c_str());
        return 1;
    }

    bool ok = true;
    int mainHandle = 0;
    for (int i = 0; i < int(panels.size()); ++i) {
        const QString name = panels[i].toObject().value("name").toString();
        const int h = LoadPanel(0, i + 1);
        if (h < 0) {
            fprintf(stderr, "panelshots: panel %s does not load\n", qPrintable(name));
            ok = false;
            continue;
        }
        DisplayPanel(h);
        app.processEvents();
        ok = save(h, QString("%1/%2_%3.png").arg(outDir).arg(i + 1, 2, 10, QChar('0')).arg(name)) && ok;
        if (name == "MAINP")
            mainHandle = h;
        else
            DiscardPanel(h);
    }
    // The main window as the program opens it: parameters 1 in the tab area, live values beside.
    if (mainHandle > 0) {
        const struct {
            const char *name;
            int top, left;
        } children[] = {{"PARAP1", 119, 8}, {"DATAP", 63, 288}};
        for (const auto &ch : children) {
            for (int i = 0; i < int(panels.size()); ++i) {
                if (panels[i].toObject().value("name").toString() != ch.name)
                    continue;
                const int h = LoadPanel(mainHandle, i + 1);
                SetPanelPos(h, ch.top, ch.left);
                DisplayPanel(h);
            }
        }
        app.processEvents();
        ok = save(mainHandle, outDir + "/00_MAINP_opened.png") && ok;
        // Made larger by the operator: the plots take the room.
        auto *window = static_cast<QWidget *>(PanelWidget(mainHandle));
        if (window->maximumSize() != window->minimumSize()) {
            window->resize(window->size() + QSize(400, 240));
            app.processEvents();
            ok = save(mainHandle, outDir + "/00_MAINP_larger.png") && ok;
        }
    }
    return ok ? 0 : 1;
}
