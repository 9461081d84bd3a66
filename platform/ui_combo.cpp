// Two kits on a text control: a combo box (server list) and a masked password field.
#include "platform/uiwidgets.h"
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace uitk;

namespace {

Ctrl *stringCtrl(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->kind == Kind::String ? c : nullptr;
}

QComboBox *comboOf(int panel, int control)
{
    Ctrl *c = stringCtrl(panel, control);
    return c ? c->combo : nullptr;
}

// Changing the list of an editable combo box may overwrite the typed text; keep it.
class KeepText {
public:
    explicit KeepText(QComboBox *cb) : cb_(cb), block_(cb), text_(cb->currentText()) {}
    ~KeepText() { cb_->setEditText(text_); }

private:
    QComboBox *cb_;
    QSignalBlocker block_;
    QString text_;
};

// Enter in the field commits the text. Taken here, because the combo box hands an Enter its line
// edit ignored back to the line edit, which would report it twice.
class ComboEnter : public QObject {
public:
    ComboEnter(int panel, int control, QObject *parent) : QObject(parent), panel_(panel), control_(control) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (Ctrl *c = stringCtrl(panel_, control_))
            c->lastCommitted = c->combo->currentText();
        Fire(panel_, control_, EVENT_COMMIT);
        return true;
    }

private:
    int panel_;
    int control_;
};

void showMask(Ctrl &c, int cursor)
{
    QSignalBlocker b(c.edit);
    c.edit->setText(QString(c.pwText.size(), c.pwMask));
    c.edit->setCursorPosition(std::clamp(cursor, 0, int(c.pwText.size())));
}

// The line edit shows only the mask; the typed text lives in the control, so nothing can read it
// back from the widget, and the length limit applies to what was typed.
class PasswordKeys : public QObject {
public:
    PasswordKeys(int panel, int control, QObject *parent) : QObject(parent), panel_(panel), control_(control) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::InputMethod)
            return true;
        if (e->type() != QEvent::KeyPress)
            return false;
        Ctrl *c = stringCtrl(panel_, control_);
        if (!c || !c->password || c->indicator)
            return false;
        auto *ke = static_cast<QKeyEvent *>(e);
        QLineEdit *ed = c->edit;
        int from = ed->cursorPosition(), to = from;
        if (ed->hasSelectedText()) {
            from = ed->selectionStart();
            to = from + int(ed->selectedText().size());
        }
        auto replace = [&](const QString &ins) {
            QString next = c->pwText;
            next.replace(from, to - from, ins);
            if (next.size() > c->pwMax)
                return; // refused, as a full field refuses a further character
            c->pwText = next;
            showMask(*c, from + int(ins.size()));
        };
        const int key = ke->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
            key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End ||
            key == Qt::Key_Escape)
            return false;
        if (key == Qt::Key_Backspace) {
            if (from == to && from > 0)
                --from;
            replace(QString());
            return true;
        }
        if (key == Qt::Key_Delete) {
            if (from == to && to < c->pwText.size())
                ++to;
            replace(QString());
            return true;
        }
        if (ke->matches(QKeySequence::Paste)) {
            replace(QApplication::clipboard()->text().remove('\n').remove('\r'));
            return true;
        }
        if (ke->matches(QKeySequence::SelectAll))
            return false;
        const QString text = ke->text();
        if (!text.isEmpty() && text[0].isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            replace(text);
        return true; // copy, cut, undo and the rest would expose or bypass the typed text
    }

private:
    int panel_;
    int control_;
};

} // namespace

// ---- combo box ----

void ComboConvert(int panel, int control)
{
    Ctrl *c = stringCtrl(panel, control);
    Panel *p = FindPanel(panel);
    if (!c || !p || c->combo)
        return;
    auto *cb = new QComboBox(c->edit->parentWidget());
    cb->setEditable(true);
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setCompleter(nullptr); // its activation would commit a second time
    cb->setMaxVisibleItems(10);
    cb->lineEdit()->setMaxLength(c->edit->maxLength());
    cb->setGeometry(c->edit->geometry());
    cb->setEditText(c->edit->text());
    cb->setToolTip(c->edit->toolTip());
    cb->setEnabled(!c->dimmed);
    c->edit->hide();
    c->combo = cb;
    c->w = cb;
    cb->setVisible(c->visible);
    const int h = panel, id = control;
    cb->lineEdit()->installEventFilter(new ComboEnter(h, id, cb));
    // Picking from the list commits; Enter on a text that matches an item also activates it,
    // and that commit has been made already.
    QObject::connect(cb, &QComboBox::activated, cb, [h, id](int) {
        Ctrl *cc = FindCtrl(h, id, true);
        if (!cc || cc->lastCommitted == cc->combo->currentText())
            return;
        cc->lastCommitted = cc->combo->currentText();
        Fire(h, id, EVENT_COMMIT);
    });
    WatchWidget(panel, *c, cb);
    ApplyLook(*c);
}

void ComboSetVisible(int panel, int control, bool visible)
{
    if (comboOf(panel, control))
        SetCtrlVisible(panel, control, visible);
}

void ComboSetColor(int panel, int control, int rgb)
{
    if (comboOf(panel, control))
        SetCtrlColor(panel, control, COLOR_TEXT_BG, rgb);
}

void ComboInsertItem(int panel, int control, int index, const std::string &text)
{
    QComboBox *cb = comboOf(panel, control);
    if (!cb)
        return;
    KeepText keep(cb);
    cb->insertItem(index < 0 || index > cb->count() ? cb->count() : index, QString::fromStdString(text));
}

void ComboDeleteItems(int panel, int control, int index, int count)
{
    QComboBox *cb = comboOf(panel, control);
    if (!cb)
        return;
    KeepText keep(cb);
    RemoveItems(cb, index, count);
}

int ComboFindItem(int panel, int control, const std::string &text)
{
    QComboBox *cb = comboOf(panel, control);
    return cb ? cb->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1;
}

int ComboItemCount(int panel, int control)
{
    QComboBox *cb = comboOf(panel, control);
    return cb ? cb->count() : 0;
}

std::string ComboItemText(int panel, int control, int index)
{
    QComboBox *cb = comboOf(panel, control);
    return cb ? cb->itemText(index).toStdString() : std::string();
}

// ---- password field ----

void PasswordConvert(int panel, int control)
{
    Ctrl *c = stringCtrl(panel, control);
    if (!c || c->password || c->combo)
        return;
    c->password = true;
    c->pwText = c->edit->text().left(c->pwMax);
    c->edit->setMaxLength(32767); // the limit applies to the typed text, checked by PasswordKeys
    c->edit->setAcceptDrops(false);
    c->edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    c->edit->installEventFilter(new PasswordKeys(panel, control, c->edit));
    showMask(*c, int(c->pwText.size()));
}

void PasswordSetMaxLength(int panel, int control, int length)
{
    Ctrl *c = stringCtrl(panel, control);
    if (!c || !c->password)
        return;
    c->pwMax = std::max(0, length);
    c->pwText = c->pwText.left(c->pwMax);
    showMask(*c, int(c->pwText.size()));
}

void PasswordSetMask(int panel, int control, char mask)
{
    Ctrl *c = stringCtrl(panel, control);
    if (!c || !c->password)
        return;
    c->pwMask = QChar(mask);
    showMask(*c, c->edit->cursorPosition());
}

void PasswordSetValue(int panel, int control, const std::string &text)
{
    Ctrl *c = stringCtrl(panel, control);
    if (!c || !c->password)
        return;
    c->pwText = QString::fromStdString(text).left(c->pwMax);
    c->lastCommitted = QString(c->pwText.size(), c->pwMask);
    showMask(*c, int(c->pwText.size()));
}

std::string PasswordGetValue(int panel, int control)
{
    Ctrl *c = stringCtrl(panel, control);
    return c && c->password ? c->pwText.toStdString() : std::string();
}
