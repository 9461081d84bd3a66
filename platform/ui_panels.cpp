// Panels: loading from the resource, showing, popups, the event loop, and turning Qt input into
// the events the program's callbacks expect.
#include "platform/uiwidgets.h"
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QCloseEvent>
#include <QEventLoop>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <algorithm>
#include <cstdio>

using namespace uitk;

namespace {

std::map<int, std::unique_ptr<Panel>> panels;
int nextHandle = 1;
QEventLoop *mainLoop = nullptr;

// A panel's surface: clicks on the background go to the panel callback, and a top-level window's
// close box asks the callback instead of closing.
class PanelSurface : public QWidget {
public:
    PanelSurface(int handle, QWidget *parent) : QWidget(parent), handle_(handle) {}

protected:
    void closeEvent(QCloseEvent *e) override
    {
        Panel *p = FindPanel(handle_);
        if (p && p->res && p->res->callback) {
            e->ignore();
            FirePanel(handle_, EVENT_CLOSE);
            return;
        }
        QWidget::closeEvent(e);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::RightButton)
            FirePanel(handle_, EVENT_RIGHT_CLICK, e->position().toPoint().y(), e->position().toPoint().x());
        else if (e->button() == Qt::LeftButton)
            FirePanel(handle_, EVENT_LEFT_CLICK, e->position().toPoint().y(), e->position().toPoint().x());
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        const QPoint pt = e->position().toPoint();
        if (e->button() == Qt::RightButton)
            FirePanel(handle_, EVENT_RIGHT_DOUBLE_CLICK, pt.y(), pt.x());
        else if (e->button() == Qt::LeftButton)
            FirePanel(handle_, EVENT_LEFT_DOUBLE_CLICK, pt.y(), pt.x());
    }
    void contextMenuEvent(QContextMenuEvent *e) override { e->accept(); }
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        Follow(handle_);
    }

public:
    void FollowNow() { Follow(handle_); }

private:
    int handle_;

    // The rectangle the resource gives, moved and widened by the shares of the panel's growth
    // that its "stretch" key names: [left, top, width, height].
    static QRect Stretched(const QJsonObject &def, QRect r, int dw, int dh)
    {
        const QJsonArray st = def.value("stretch").toArray();
        auto share = [&st](int i) { return std::clamp(st[i].toDouble(), 0.0, 1.0); };
        return QRect(r.left() + qRound(share(0) * dw), r.top() + qRound(share(1) * dh),
                     r.width() + qRound(share(2) * dw), r.height() + qRound(share(3) * dh));
    }

    // Controls and child panels that stretch follow the panel's size beyond the resource's.
    static void Follow(int handle)
    {
        Panel *p = FindPanel(handle);
        if (!p || !p->res || !p->w)
            return;
        const int dw = std::max(0, p->w->width() - p->res->def.value("width").toInt()),
                  dh = std::max(0, p->w->height() - p->res->def.value("height").toInt());
        for (auto &[id, c] : p->ctrls) {
            if (!c->res || !c->w || !c->res->def.contains("stretch"))
                continue;
            const QJsonObject &d = c->res->def;
            c->w->setGeometry(Stretched(d, QRect(d.value("left").toInt(), d.value("top").toInt(),
                                                 d.value("width").toInt(), d.value("height").toInt()),
                                        dw, dh));
            PlaceLabel(*c);
        }
        for (auto &[h, child] : panels) {
            if (child->parent != handle || !child->res || !child->w || !child->res->def.contains("stretch"))
                continue;
            const QJsonObject &d = child->res->def;
            child->w->setGeometry(Stretched(d, QRect(child->left, child->top, d.value("width").toInt(),
                                                     d.value("height").toInt()), dw, dh));
        }
    }
};

// Mouse input on a control's widgets. A press that Qt hands on to the parent widget must not be
// reported twice, hence the memory of the last event seen.
class CtrlWatcher : public QObject {
public:
    CtrlWatcher(int panel, int control, QObject *parent) : QObject(parent), panel_(panel), control_(control) {}

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::ContextMenu)
            return true; // the right click is the control's info, not an edit menu
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove &&
            t != QEvent::MouseButtonRelease)
            return false;
        auto *me = static_cast<QMouseEvent *>(e);
        static quint64 lastStamp = 0;
        static int lastType = 0;
        static const void *lastCtrl = nullptr;
        if (me->timestamp() == lastStamp && lastType == int(t) && lastCtrl == this && t != QEvent::MouseMove)
            return false;
        lastStamp = me->timestamp();
        lastType = int(t);
        lastCtrl = this;

        Ctrl *c = FindCtrl(panel_, control_, true); // late events of a discarded panel
        if (!c || c->dimmed)
            return false; // a dimmed control does not react at all
        if (!c->res || !c->res->callback)
            return false; // furniture: a click goes on to the panel beneath, as on its background
        // Cursors follow the mouse on the plot itself, not on the buttons it carries.
        if (c->graph && obj == c->w && GraphMouse(panel_, *c, e))
            return true;
        const QPoint pt = me->position().toPoint();
        if (t == QEvent::MouseButtonPress) {
            if (me->button() == Qt::RightButton) {
                Fire(panel_, control_, EVENT_RIGHT_CLICK, pt.y(), pt.x());
                return true;
            }
            if (me->button() == Qt::LeftButton)
                Fire(panel_, control_, EVENT_LEFT_CLICK, pt.y(), pt.x());
        } else if (t == QEvent::MouseButtonDblClick) {
            if (me->button() == Qt::RightButton) {
                Fire(panel_, control_, EVENT_RIGHT_DOUBLE_CLICK, pt.y(), pt.x());
                return true;
            }
            if (me->button() == Qt::LeftButton)
                Fire(panel_, control_, EVENT_LEFT_DOUBLE_CLICK, pt.y(), pt.x());
        }
        // An indicator reports clicks but cannot be operated.
        Ctrl *after = FindCtrl(panel_, control_, true);
        return after && after->indicator && me->button() == Qt::LeftButton && t != QEvent::MouseMove;
    }

private:
    int panel_;
    int control_;
};

// F9..F12 and Esc act anywhere in the window of the panel that carries the key, while its
// control is visible and usable.
class ShortcutKeys : public QObject {
protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || !obj->isWidgetType())
            return false;
        auto *ke = static_cast<QKeyEvent *>(e);
        if (ke->modifiers() & ~Qt::KeypadModifier)
            return false;
        QString key;
        if (ke->key() >= Qt::Key_F9 && ke->key() <= Qt::Key_F12)
            key = QString("F%1").arg(ke->key() - Qt::Key_F1 + 1);
        else if (ke->key() == Qt::Key_Escape)
            key = "Esc";
        else
            return false;
        QWidget *win = static_cast<QWidget *>(obj)->window();
        for (auto &[handle, p] : panels) {
            if (!p->w || p->w->window() != win || !p->res)
                continue;
            for (const ResCtrl &rc : p->res->controls) {
                if (rc.def.value("shortcut").toString().compare(key, Qt::CaseInsensitive) != 0)
                    continue;
                Ctrl *c = FindCtrl(handle, rc.id);
                if (!c || !c->visible || c->dimmed)
                    continue;
                const int h = handle, id = rc.id;
                CommitPendingEdit(static_cast<QWidget *>(obj));
                if (Ctrl *still = FindCtrl(h, id, true); still && !still->dimmed)
                    Fire(h, id, EVENT_COMMIT);
                return true;
            }
        }
        return false;
    }
};

void raise(QWidget *w)
{
    static const bool offscreen = QGuiApplication::platformName() == "offscreen"; // cannot raise windows
    if (!w->isWindow() || !offscreen)
        w->raise();
}

void installShortcutKeys()
{
    static ShortcutKeys *keys = nullptr;
    if (!keys && qApp) {
        keys = new ShortcutKeys;
        keys->setParent(qApp);
        qApp->installEventFilter(keys);
    }
}

} // namespace

namespace uitk {

Panel *FindPanel(int handle)
{
    auto it = panels.find(handle);
    return it == panels.end() ? nullptr : it->second.get();
}

// Controls are made when their panel is first shown or one of them is first used: most panels
// wait behind the ones in front, and making all of them cost start-up a good share of its time.
void BuildControls(Panel &p)
{
    p.built = true;
    for (const ResCtrl &rc : p.res->controls) {
        auto c = std::make_unique<Ctrl>();
        c->id = rc.id;
        c->res = &rc;
        c->kind = rc.kind;
        Ctrl &cr = *c;
        p.ctrls[rc.id] = std::move(c);
        p.order.push_back(rc.id);
        BuildCtrl(p, cr, rc.def);
        if (auto it = p.dimmedBeforeBuilt.find(rc.id); it != p.dimmedBeforeBuilt.end())
            SetCtrlDimmed(p.handle, rc.id, it->second);
        if (!rc.info.isEmpty() && cr.w)
            cr.w->setToolTip(rc.info);
        if (cr.w)
            WatchWidget(p.handle, cr, cr.w);
    }
    p.dimmedBeforeBuilt.clear();
    static_cast<PanelSurface *>(p.w.data())->FollowNow();
}

Panel *BuiltPanel(int handle)
{
    Panel *p = FindPanel(handle);
    if (!p || p->built || !p->res || !p->w)
        return p;
    // Panels sharing a parent are made in the order they were loaded, so that Tab runs through
    // the window as it did when all were made at once.
    if (p->parent)
        for (auto &[h, q] : panels)
            if (h < handle && q->parent == p->parent && !q->built && q->res && q->w)
                BuildControls(*q);
    BuildControls(*p);
    return p;
}

const ResCtrl *UnbuiltControl(int panel, int control)
{
    Panel *p = FindPanel(panel);
    if (!p || p->built || !p->res)
        return nullptr;
    const size_t i = size_t(control - 2); // numbered from 2 in resource order
    return control >= 2 && i < p->res->controls.size() && p->res->controls[i].id == control ? &p->res->controls[i] : nullptr;
}

Ctrl *FindCtrl(int panel, int control, bool quiet)
{
    Panel *p = BuiltPanel(panel);
    if (p) {
        auto it = p->ctrls.find(control);
        if (it != p->ctrls.end())
            return it->second.get();
    }
    static QSet<QPair<int, int>> warned;
    if (!quiet && !warned.contains({panel, control})) {
        warned.insert({panel, control});
        fprintf(stderr, "ui: no control %d on panel %d\n", control, panel);
    }
    return nullptr;
}

void CommitPendingEdit(QWidget *w)
{
    if (!w)
        return;
    for (QWidget *p = w; p; p = p->parentWidget()) {
        auto *view = qobject_cast<QAbstractItemView *>(p);
        if (!view)
            continue;
        // A cell being edited: the editor is the viewport's child that holds the focus.
        QWidget *editor = w;
        while (editor && editor->parentWidget() != view->viewport())
            editor = editor->parentWidget();
        if (editor) {
            emit view->itemDelegate()->commitData(editor);
            emit view->itemDelegate()->closeEditor(editor);
        }
        return;
    }
    if (auto *box = qobject_cast<QAbstractSpinBox *>(w)) {
        box->interpretText();
        return;
    }
    if (auto *box = qobject_cast<QAbstractSpinBox *>(w->parentWidget())) {
        box->interpretText(); // the line edit inside a number field
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->isReadOnly())
        emit e->editingFinished();
}

int Fire(int panel, int control, int event, int d1, int d2)
{
    Ctrl *c = FindCtrl(panel, control, true);
    if (!c || !c->res || !c->res->callback)
        return 0;
    return c->res->callback(panel, control, event, nullptr, d1, d2);
}

int FirePanel(int panel, int event, int d1, int d2)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->res || !p->res->callback)
        return 0;
    return p->res->callback(panel, event, nullptr, d1, d2);
}

void WatchWidget(int panel, Ctrl &c, QWidget *w)
{
    auto *watcher = new CtrlWatcher(panel, c.id, w);
    w->installEventFilter(watcher);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(watcher);
}

} // namespace uitk

int LoadPanel(int parent, int panelConstant)
{
    if (panelConstant < 1 || panelConstant > int(resPanels.size()))
        return -1;
    Panel *pp = nullptr;
    if (parent != 0) {
        pp = BuiltPanel(parent); // its controls before the child in the focus chain, as always
        if (!pp || !pp->w)
            return -1;
    }
    installShortcutKeys();
    const ResPanel &rp = *resPanels[panelConstant - 1];
    auto panel = std::make_unique<Panel>();
    Panel &p = *panel;
    p.handle = nextHandle++;
    p.parent = parent;
    p.res = resPanels[panelConstant - 1];
    auto *surface = new PanelSurface(p.handle, pp ? pp->w.data() : nullptr);
    p.w = surface;
    const int width = rp.def.value("width").toInt(400), height = rp.def.value("height").toInt(300);
    p.top = rp.def.value("top").toInt(pp ? 0 : 60);
    p.left = rp.def.value("left").toInt(pp ? 0 : 60);
    if (pp) {
        surface->setGeometry(p.left, p.top, width, height);
        surface->hide();
    } else {
        surface->setWindowFlag(Qt::Window);
        surface->setWindowTitle(rp.def.value("title").toString(rp.name));
        if (rp.def.value("resizable").toBool(false)) {
            surface->setMinimumSize(width, height); // larger gives the stretching controls room
            surface->resize(width, height);
        } else {
            surface->setFixedSize(width, height);
        }
        surface->move(p.left, p.top);
    }
    surface->setAutoFillBackground(true);
    QPalette pal = surface->palette();
    pal.setColor(QPalette::Window, ToColor(ParseColor(rp.def.value("bg"), 0xD4D0C8)));
    surface->setPalette(pal);

    panels[p.handle] = std::move(panel);
    return p.handle;
}

void DiscardPanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p)
        return;
    std::vector<int> children;
    for (auto &[h, q] : panels)
        if (q->parent == panel)
            children.push_back(h);
    for (int h : children)
        DiscardPanel(h);
    for (int id : p->order) {
        Ctrl *c = FindCtrl(panel, id);
        if (c && c->kind == Kind::Table)
            Fire(panel, id, EVENT_DISCARD);
    }
    p = FindPanel(panel); // a callback may have discarded it already
    if (!p)
        return;
    QPointer<QWidget> w = p->w;
    panels.erase(panel);
    if (w) {
        w->hide();
        w->deleteLater(); // we may be inside one of its own event handlers
    }
}

void SetPanelPos(int panel, int top, int left)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->w)
        return;
    p->top = top;
    p->left = left;
    p->w->move(left, top);
}

void GetPanelPos(int panel, int *top, int *left)
{
    Panel *p = FindPanel(panel);
    if (top)
        *top = p ? p->top : 0;
    if (left)
        *left = p ? p->left : 0;
}

void DisplayPanel(int panel)
{
    Panel *p = BuiltPanel(panel);
    if (!p || !p->w)
        return;
    p->w->show();
    raise(p->w);
}

void HidePanel(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->w)
        return;
    if (p->popup)
        RemovePopup(panel);
    p->w->hide();
}

bool IsPanelVisible(int panel)
{
    Panel *p = FindPanel(panel);
    return p && p->w && !p->w->isHidden();
}

void InstallPopup(int panel)
{
    Panel *p = BuiltPanel(panel);
    if (!p || !p->w)
        return;
    p->popup = true;
    if (p->w->isWindow()) {
        p->w->hide(); // modality changes only take effect on show
        p->w->setWindowModality(Qt::ApplicationModal);
    }
    p->w->show();
    raise(p->w);
    p->w->activateWindow();
}

void RemovePopup(int panel)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->w || !p->popup)
        return;
    p->popup = false;
    p->w->hide();
    if (p->w->isWindow())
        p->w->setWindowModality(Qt::NonModal);
}

bool IsPopupInstalled(int panel)
{
    Panel *p = FindPanel(panel);
    return p && p->popup;
}

void *PanelWidget(int panel)
{
    Panel *p = BuiltPanel(panel);
    return p ? static_cast<QWidget *>(p->w.data()) : nullptr;
}

int RunUserInterface()
{
    QEventLoop loop;
    QEventLoop *outer = mainLoop;
    mainLoop = &loop;
    const int code = loop.exec();
    mainLoop = outer;
    return code;
}

void QuitUserInterface(int code)
{
    // Only the loop of RunUserInterface ends; nested waits finish their own work first.
    if (mainLoop)
        mainLoop->exit(code);
}

int CallCtrlCallback(int panel, int control, int event, int eventData1, int eventData2)
{
    if (!FindCtrl(panel, control))
        return 0;
    return Fire(panel, control, event, eventData1, eventData2);
}

int CallPanelCallback(int panel, int event, int eventData1, int eventData2)
{
    return FirePanel(panel, event, eventData1, eventData2);
}

int CtrlIdByName(int panel, const std::string &name)
{
    Panel *p = FindPanel(panel);
    if (!p || !p->res)
        return -1;
    const QString n = QString::fromStdString(name);
    for (const ResCtrl &rc : p->res->controls)
        if (rc.name == n)
            return rc.id;
    return -1;
}

std::string CtrlName(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->res ? c->res->name.toStdString() : std::string();
}

std::vector<int> PanelControls(int panel)
{
    Panel *p = BuiltPanel(panel);
    return p ? p->order : std::vector<int>();
}

std::string CtrlInfoText(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->res ? c->res->info.toStdString() : std::string();
}

std::string CtrlCallbackName(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->res ? c->res->callbackName.toStdString() : std::string();
}

int NewTextMessage(int panel, int top, int left, const std::string &text)
{
    Panel *p = BuiltPanel(panel);
    if (!p || !p->w)
        return -1;
    int id = 2;
    if (!p->ctrls.empty())
        id = std::max(2, p->ctrls.rbegin()->first + 1);
    auto c = std::make_unique<Ctrl>();
    c->id = id;
    c->kind = Kind::Textmsg;
    Ctrl &cr = *c;
    p->ctrls[id] = std::move(c);
    p->order.push_back(id);
    QJsonObject def;
    def["top"] = top;
    def["left"] = left;
    def["label"] = QString::fromStdString(text);
    BuildCtrl(*p, cr, def);
    cr.w->show();
    return id;
}
