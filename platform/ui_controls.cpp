// Controls: building them from the resource, their values, attributes, colours and rings.
#include "platform/uiwidgets.h"
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <cmath>

using namespace uitk;

namespace {

const int defaultButtonFace = 0xE0E0E0;

// Round indicator lamp.
class Led : public QWidget {
public:
    Led(int panel, int control, QWidget *parent) : QWidget(parent), panel_(panel), control_(control) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Ctrl *c = FindCtrl(panel_, control_, true);
        if (!c)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int d = std::max(4, std::min(width(), height()) - 2);
        const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        QRadialGradient g(r.center() - QPointF(d / 6.0, d / 6.0), d / 1.4);
        const QColor base = c->value ? ToColor(c->onColor)
                          : c->offColor >= 0 ? ToColor(c->offColor) : ToColor(c->onColor).darker(350);
        g.setColorAt(0, base.lighter(160));
        g.setColorAt(1, base);
        p.setBrush(g);
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
        p.drawEllipse(r);
    }

private:
    int panel_;
    int control_;
};

// Filled rectangle: colour box, and the decoration behind groups of controls.
class Fill : public QWidget {
public:
    Fill(int panel, int control, QWidget *parent) : QWidget(parent), panel_(panel), control_(control) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        const Ctrl *c = FindCtrl(panel_, control_, true);
        if (!c)
            return;
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        if (c->value != COLOR_TRANSPARENT)
            p.fillRect(r, ToColor(c->value));
        p.setPen(c->kind == "decoration" ? QColor(0x80, 0x80, 0x80) : QColor(0x40, 0x40, 0x40));
        p.drawRect(r);
    }

private:
    int panel_;
    int control_;
};

QString css(int rgb)
{
    if (rgb == COLOR_TRANSPARENT)
        return "transparent";
    return QString("#%1").arg(rgb & 0xFFFFFF, 6, 16, QChar('0'));
}

int color(const Ctrl &c, UiColorRole role, int fallback)
{
    auto it = c.colors.find(role);
    return it == c.colors.end() ? fallback : it->second;
}

bool isButtonKind(const QString &k)
{
    return k == "button" || k == "toggle" || k == "switch";
}

QDoubleSpinBox *numericBox(Ctrl &c)
{
    if (c.kind == "numeric")
        return static_cast<QDoubleSpinBox *>(c.w);
    if (c.kind == "slide")
        return c.w->findChild<QDoubleSpinBox *>();
    return nullptr;
}

// A switch set to a code other than 0 and 1 is on and keeps the code, shown as "code N".
void setSwitchText(Ctrl &c)
{
    if (c.kind != "switch")
        return;
    auto *b = static_cast<QPushButton *>(c.w);
    b->setText(c.value > 1 || c.value < 0 ? QString("code %1").arg(c.value) : b->isChecked() ? c.onText : c.offText);
}

QComboBox *ring(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->kind == "ring" ? static_cast<QComboBox *>(c->w) : nullptr;
}

// Red digits on a pale red ground: outside the range. A palette, not a style sheet, for the
// memory a style-sheeted spin box leaves behind per value painted.
void markOutside(QPalette &pal)
{
    pal.setColor(QPalette::Text, QColor(0xC0, 0, 0));
    pal.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xE0));
}

RangeBox *rangeBox(Ctrl &c)
{
    return static_cast<RangeBox *>(numericBox(c));
}

// The frame that tells the operator a value lies outside the field's range.
void showRangeMark(Ctrl &c)
{
    RangeBox *box = rangeBox(c);
    if (!box || c.outside == box->IsOutside())
        return;
    c.outside = box->IsOutside();
    box->setToolTip(c.outside ? QString("%1 is outside the range %2..%3")
                                    .arg(box->text().trimmed()).arg(c.min).arg(c.max)
                              : QString());
    if (c.kind == "slide") {
        QPalette pal = c.w->palette();
        if (c.outside)
            markOutside(pal);
        box->setPalette(pal);
    } else {
        ApplyLook(c);
    }
}

// An operator's entry: once the value is back inside the range, the range is the resource's again.
void operatorEntered(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control, true);
    if (!c)
        return;
    if (!rangeBox(*c)->IsOutside())
        rangeBox(*c)->KeepInRange();
    showRangeMark(*c);
}

void setNumeric(Ctrl &c, double v)
{
    if (RangeBox *box = rangeBox(c)) {
        QSignalBlocker b(box);
        box->ShowValue(v);
        showRangeMark(c);
    }
    if (c.kind == "slide") {
        // Slider and bar stop at their ends; the number shows the value.
        const int v = int(std::clamp(std::lround(numericBox(c)->value()), long(c.min), long(c.max)));
        QSlider *s = c.w->findChild<QSlider *>();
        QSignalBlocker b(s);
        s->setValue(v);
        c.w->findChild<QProgressBar *>()->setValue(v);
    }
}

// Rings show a code they have no item for as one extra item at the end, "code N", until the
// operator picks another or the program sets a known one.
const int extraItemRole = Qt::UserRole + 1;

int extraItem(const QComboBox *cb)
{
    for (int i = cb->count() - 1; i >= 0; --i)
        if (cb->itemData(i, extraItemRole).toBool())
            return i;
    return -1;
}

int ringItems(const QComboBox *cb)
{
    return cb->count() - (extraItem(cb) >= 0 ? 1 : 0);
}

void dropExtraItem(QComboBox *cb)
{
    const int i = extraItem(cb);
    if (i >= 0 && i != cb->currentIndex())
        cb->removeItem(i);
}

void setRing(QComboBox *cb, int value)
{
    QSignalBlocker b(cb);
    int idx = cb->findData(value);
    if (idx < 0) {
        const int old = extraItem(cb);
        if (old >= 0)
            cb->removeItem(old);
        cb->addItem(QString("code %1").arg(value), value);
        idx = cb->count() - 1;
        cb->setItemData(idx, true, extraItemRole);
    }
    cb->setCurrentIndex(idx);
    dropExtraItem(cb);
}

} // namespace

namespace uitk {

RangeBox::RangeBox(double min, double max, QWidget *parent) : QDoubleSpinBox(parent), min_(min), max_(max)
{
    setRange(min, max);
}

void RangeBox::ShowValue(double v)
{
    setRange(std::min(min_, v), std::max(max_, v));
    setValue(v);
}

bool RangeBox::IsOutside() const
{
    return value() < min_ || value() > max_;
}

void RangeBox::KeepInRange()
{
    setRange(min_, max_);
}

QValidator::State RangeBox::validate(QString &input, int &pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    if (state != QValidator::Acceptable)
        return state;
    const double v = valueFromText(input);
    if ((v >= min_ && v <= max_) || (IsOutside() && v == value()))
        return state;
    return QValidator::Intermediate; // typed outside the range: never taken
}

void RangeBox::stepBy(int steps)
{
    KeepInRange();
    QDoubleSpinBox::stepBy(steps);
}

QColor ToColor(int rgb)
{
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int FromColor(const QColor &c)
{
    return (c.red() << 16) | (c.green() << 8) | c.blue();
}

int ParseColor(const QJsonValue &v, int fallback)
{
    if (v.isDouble())
        return v.toInt();
    if (!v.isString())
        return fallback;
    bool ok = false;
    const int rgb = v.toString().toInt(&ok, 0);
    return ok ? rgb : fallback;
}

void RemoveItems(QComboBox *cb, int index, int count)
{
    if (index < 0)
        return;
    const int end = count < 0 ? cb->count() : std::min(cb->count(), index + count);
    for (int i = end - 1; i >= index; --i)
        cb->removeItem(i);
}

void PlaceLabel(Ctrl &c)
{
    if (!c.label || !c.w)
        return;
    c.label->setText(c.labelText);
    c.label->adjustSize();
    const QRect g = c.w->geometry();
    if (c.labelPos == "left") {
        const int y = g.height() <= 30 ? g.y() + (g.height() - c.label->height()) / 2 : g.y();
        c.label->move(std::max(0, g.x() - c.label->width() - 5), y);
    } else {
        c.label->move(g.x(), g.y() - c.label->height() - 1);
    }
    c.label->setVisible(c.visible && !c.labelText.isEmpty());
}

void ApplyLook(Ctrl &c)
{
    if (!c.w)
        return;
    QString sheet;
    if (isButtonKind(c.kind) || c.kind == "colornum") {
        const int face = c.kind == "colornum" ? c.value : color(c, COLOR_BUTTON, defaultButtonFace);
        sheet = QString("QPushButton { background: %1; color: %2; border: 1px solid #707070; border-radius: 2px; "
                        "padding: 1px 2px; }"
                        "QPushButton:pressed, QPushButton:checked { background: %3; border-style: inset; "
                        "border: 2px inset #606060; }"
                        "QPushButton:disabled { color: #909090; }")
                    .arg(css(face), css(color(c, COLOR_TEXT, 0)), css(FromColor(ToColor(face).darker(125))));
    } else if (c.kind == "numeric") {
        // Colours by palette, not style sheet: drawn through a style sheet, a spin box leaves memory
        // in Qt's pixmap cache for every new value it paints, so a display updated per frame would
        // grow the program for as long as it runs.
        QPalette pal = c.w->parentWidget() ? c.w->parentWidget()->palette() : QPalette();
        if (c.colors.count(COLOR_TEXT))
            pal.setColor(QPalette::Text, ToColor(c.colors[COLOR_TEXT]));
        if (c.colors.count(COLOR_TEXT_BG))
            pal.setColor(QPalette::Base, ToColor(c.colors[COLOR_TEXT_BG]));
        if (c.outside)
            markOutside(pal);
        c.w->setPalette(pal);
    } else if (c.kind == "string" || c.kind == "textbox" || c.kind == "ring") {
        const char *cls = c.kind == "string" ? "QLineEdit" : c.kind == "textbox" ? "QPlainTextEdit" : "QComboBox";
        QStringList parts;
        if (c.colors.count(COLOR_TEXT))
            parts << "color: " + css(c.colors[COLOR_TEXT]);
        if (c.colors.count(COLOR_TEXT_BG))
            parts << "background: " + css(c.colors[COLOR_TEXT_BG]);
        if (!parts.isEmpty())
            sheet = QString("%1 { %2; }").arg(cls, parts.join("; "));
    } else if (c.kind == "slide") {
        // The bar an indicator slide shows instead of its handle, filled in the control's colour.
        c.w->findChild<QProgressBar *>()->setStyleSheet(
            QString("QProgressBar { background: %1; border: 1px solid #808080; }"
                    "QProgressBar::chunk { background: %2; }")
                .arg(css(color(c, COLOR_TEXT_BG, 0xFFFFFF)), css(color(c, COLOR_BUTTON, 0x808080))));
    } else if (c.kind == "textmsg") {
        sheet = QString("QLabel { color: %1; background: %2; }")
                    .arg(css(color(c, COLOR_TEXT, 0)), css(color(c, COLOR_TEXT_BG, COLOR_TRANSPARENT)));
    }
    if (c.combo) {
        sheet = QString();
        if (c.colors.count(COLOR_TEXT_BG))
            sheet = QString("QComboBox { background: %1; }").arg(css(c.colors[COLOR_TEXT_BG]));
    }
    c.w->setStyleSheet(sheet);

    QFont f = c.w->font();
    if (!c.fontFamily.isEmpty() && c.fontFamily != "NIApp") // the application font is Qt's default
        f.setFamily(c.fontFamily);
    if (c.pointSize > 0)
        f.setPointSize(c.pointSize);
    c.w->setFont(f);
    if (c.kind == "textmsg" && !c.w->property("fixedSize").toBool())
        c.w->adjustSize();
    if (c.label) {
        const int bg = color(c, COLOR_LABEL_BG, COLOR_TRANSPARENT);
        c.label->setStyleSheet(bg == COLOR_TRANSPARENT ? QString() : QString("QLabel { background: %1; padding: 0 2px; }").arg(css(bg)));
        PlaceLabel(c);
    }
    c.w->update();
}

void BuildCtrl(Panel &p, Ctrl &c, const QJsonObject &def)
{
    QWidget *parent = p.w;
    const int h = p.handle, id = c.id;
    const QString kind = c.kind;
    c.labelText = def.value("label").toString();
    c.labelPos = def.value("labelPos").toString("top");
    c.visible = def.value("visible").toBool(true);
    c.dimmed = def.value("dimmed").toBool(false);
    c.indicator = def.value("indicator").toBool(kind == "led" || kind == "textmsg");
    c.min = def.value("min").toDouble(0);
    c.max = def.value("max").toDouble(kind == "slide" ? 1000 : 65535);
    c.precision = def.value("precision").toInt(0);
    c.pointSize = def.value("pointSize").toInt(0);
    if (def.contains("color"))
        c.colors[COLOR_BUTTON] = ParseColor(def.value("color"), defaultButtonFace);
    if (def.contains("textBg"))
        c.colors[COLOR_TEXT_BG] = ParseColor(def.value("textBg"), 0xFFFFFF);
    if (def.contains("labelBg"))
        c.colors[COLOR_LABEL_BG] = ParseColor(def.value("labelBg"), COLOR_TRANSPARENT);
    if (def.contains("textColor"))
        c.colors[COLOR_TEXT] = ParseColor(def.value("textColor"), 0);

    int w = 100, ht = 22;
    bool ownLabel = false; // the widget shows the label itself
    if (kind == "button" || kind == "toggle" || kind == "switch") {
        auto *b = new QPushButton(parent);
        ownLabel = kind != "switch";
        w = 80;
        ht = 26;
        if (kind != "button") {
            b->setCheckable(true);
            c.value = def.value("value").toInt(0) != 0;
            b->setChecked(c.value != 0);
            c.onText = def.value("onText").toString("ON");
            c.offText = def.value("offText").toString("OFF");
            QObject::connect(b, &QPushButton::clicked, b, [h, id](bool checked) {
                CommitPendingEdit(QApplication::focusWidget());
                if (Ctrl *cc = FindCtrl(h, id, true)) {
                    cc->value = checked ? 1 : 0;
                    setSwitchText(*cc);
                }
                Fire(h, id, EVENT_VAL_CHANGED);
                Fire(h, id, EVENT_COMMIT);
            });
        } else {
            QObject::connect(b, &QPushButton::clicked, b, [h, id]() {
                CommitPendingEdit(QApplication::focusWidget());
                Fire(h, id, EVENT_COMMIT);
            });
        }
        b->setText(c.labelText);
        b->setFocusPolicy(Qt::TabFocus);
        c.w = b;
        setSwitchText(c);
    } else if (kind == "numeric") {
        auto *box = new RangeBox(c.min, c.max, parent);
        box->setDecimals(c.precision);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box->setKeyboardTracking(false); // a value counts once it is entered, not per keystroke
        box->setValue(def.value("value").toDouble(c.min));
        QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [h, id](double) {
            operatorEntered(h, id);
            Fire(h, id, EVENT_COMMIT);
        });
        w = 70;
        c.w = box;
    } else if (kind == "slide") {
        auto *box = new QWidget(parent);
        auto *s = new QSlider(Qt::Horizontal, box);
        auto *bar = new QProgressBar(box);
        auto *num = new RangeBox(c.min, c.max, box);
        s->setRange(int(c.min), int(c.max));
        bar->setRange(int(c.min), int(c.max));
        bar->setTextVisible(false);
        bar->hide();
        num->setDecimals(0);
        num->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        num->setKeyboardTracking(false);
        num->setButtonSymbols(QAbstractSpinBox::NoButtons);
        const int v = def.value("value").toInt(int(c.min));
        s->setValue(v);
        bar->setValue(v);
        num->setValue(v);
        QObject::connect(s, &QSlider::valueChanged, s, [h, id, s, num, bar](int v) {
            {
                QSignalBlocker b(num);
                num->KeepInRange();
                num->setValue(v);
            }
            operatorEntered(h, id);
            bar->setValue(v);
            if (!s->isSliderDown())
                Fire(h, id, EVENT_COMMIT);
        });
        QObject::connect(s, &QSlider::sliderReleased, s, [h, id]() { Fire(h, id, EVENT_COMMIT); });
        QObject::connect(num, &QDoubleSpinBox::valueChanged, num, [h, id, s, bar](double v) {
            operatorEntered(h, id);
            QSignalBlocker b(s);
            s->setValue(int(std::lround(v)));
            bar->setValue(s->value());
            Fire(h, id, EVENT_COMMIT);
        });
        w = 200;
        c.w = box;
    } else if (kind == "ring") {
        auto *cb = new QComboBox(parent);
        for (const QJsonValue &iv : def.value("items").toArray()) {
            const QJsonArray item = iv.toArray();
            cb->addItem(item.at(0).toString(), item.at(1).toInt());
        }
        if (def.contains("value")) {
            const int idx = cb->findData(def.value("value").toInt());
            if (idx >= 0)
                cb->setCurrentIndex(idx);
        }
        QObject::connect(cb, &QComboBox::activated, cb, [h, id, cb](int) {
            {
                QSignalBlocker b(cb);
                dropExtraItem(cb);
            }
            Fire(h, id, EVENT_COMMIT);
        });
        w = 110;
        c.w = cb;
    } else if (kind == "string") {
        auto *e = new QLineEdit(parent);
        if (def.contains("maxLength"))
            e->setMaxLength(def.value("maxLength").toInt());
        e->setText(def.value("value").toString());
        c.lastCommitted = e->text();
        QObject::connect(e, &QLineEdit::returnPressed, e, [h, id, e]() {
            if (Ctrl *cc = FindCtrl(h, id, true))
                cc->lastCommitted = e->text();
            Fire(h, id, EVENT_COMMIT);
        });
        QObject::connect(e, &QLineEdit::editingFinished, e, [h, id, e]() {
            Ctrl *cc = FindCtrl(h, id, true);
            if (!cc || cc->password || cc->lastCommitted == e->text())
                return;
            cc->lastCommitted = e->text();
            Fire(h, id, EVENT_COMMIT);
        });
        w = 150;
        c.edit = e;
        c.w = e;
    } else if (kind == "textbox") {
        auto *t = new QPlainTextEdit(parent);
        t->setPlainText(def.value("value").toString());
        w = 200;
        ht = 80;
        c.w = t;
    } else if (kind == "textmsg") {
        auto *l = new QLabel(c.labelText, parent);
        ownLabel = true;
        l->setProperty("fixedSize", def.contains("width"));
        c.w = l;
    } else if (kind == "led") {
        c.value = def.value("value").toInt(0) != 0;
        c.onColor = ParseColor(def.value("onColor"), 0x00FF00);
        c.offColor = ParseColor(def.value("offColor"), -1);
        c.w = new Led(h, id, parent);
        w = ht = 18;
    } else if (kind == "colornum") {
        auto *b = new QPushButton(parent);
        c.value = ParseColor(def.value("value"), 0xFFFFFF);
        QObject::connect(b, &QPushButton::clicked, b, [h, id, b]() {
            Ctrl *cc = FindCtrl(h, id, true);
            if (!cc)
                return;
            const QColor chosen = QColorDialog::getColor(ToColor(cc->value), b->window(), cc->labelText);
            cc = FindCtrl(h, id, true);
            if (!cc || !chosen.isValid() || FromColor(chosen) == cc->value)
                return;
            cc->value = FromColor(chosen);
            ApplyLook(*cc);
            Fire(h, id, EVENT_VAL_CHANGED);
            Fire(h, id, EVENT_COMMIT);
        });
        w = 40;
        c.w = b;
    } else if (kind == "colorbox" || kind == "decoration") {
        c.value = ParseColor(def.value("color"), kind == "decoration" ? COLOR_TRANSPARENT : 0xFFFFFF);
        c.colors.erase(COLOR_BUTTON);
        c.w = new Fill(h, id, parent);
        ownLabel = kind == "decoration" && c.labelText.isEmpty();
    } else if (kind == "picture") {
        auto *l = new QLabel(parent);
        l->setAlignment(Qt::AlignCenter);
        c.w = l;
        if (def.contains("file"))
            DisplayImageFile(p.handle, c.id, (resDir + "/" + def.value("file").toString()).toStdString());
    } else if (kind == "table") {
        BuildTable(p, c, def);
        w = 300;
        ht = 200;
    } else if (kind == "graph") {
        BuildGraph(p, c, def);
        w = 300;
        ht = 200;
    } else if (kind == "strip") {
        BuildStrip(p, c, def);
        w = 300;
        ht = 200;
    }
    if (!c.w)
        return;
    c.w->move(def.value("left").toInt(0), def.value("top").toInt(0));
    if (kind == "textmsg" && !def.contains("width"))
        c.w->adjustSize();
    else
        c.w->resize(def.value("width").toInt(w), def.value("height").toInt(ht));
    if (kind == "slide") {
        QSlider *s = c.w->findChild<QSlider *>();
        QDoubleSpinBox *num = c.w->findChild<QDoubleSpinBox *>();
        const int nw = std::min(60, c.w->width() / 3);
        s->setGeometry(0, 0, c.w->width() - nw - 4, c.w->height());
        c.w->findChild<QProgressBar *>()->setGeometry(s->geometry());
        num->setGeometry(c.w->width() - nw, 0, nw, c.w->height());
    }
    if (kind == "decoration")
        c.w->lower();
    if (!ownLabel) {
        c.label = new QLabel(parent);
        c.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    SetCtrlIndicator(p.handle, c.id, c.indicator);
    ApplyLook(c);
    c.w->setEnabled(!c.dimmed);
    if (c.label)
        c.label->setEnabled(!c.dimmed);
    c.w->setVisible(c.visible);
    PlaceLabel(c);
}

} // namespace uitk

// ---- values ----

void SetCtrlVal(int panel, int control, int value)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    const QString k = c->kind;
    if (k == "numeric" || k == "slide") {
        setNumeric(*c, value);
    } else if (k == "ring") {
        setRing(static_cast<QComboBox *>(c->w), value);
    } else if (k == "toggle" || k == "switch") {
        auto *b = static_cast<QPushButton *>(c->w);
        QSignalBlocker bl(b);
        c->value = value;
        b->setChecked(value != 0);
        setSwitchText(*c);
    } else if (k == "led") {
        c->value = value != 0;
        c->w->update();
    } else if (k == "colornum" || k == "colorbox" || k == "decoration") {
        c->value = value;
        ApplyLook(*c);
    } else if (k == "string" || k == "textbox" || k == "textmsg") {
        SetCtrlVal(panel, control, std::to_string(value));
    } else {
        c->value = value; // buttons, pictures, tables, graphs, strip charts: kept, shown nowhere
    }
}

void SetCtrlVal(int panel, int control, double value)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    if (c->kind == "numeric" || c->kind == "slide")
        setNumeric(*c, value);
    else if (c->kind == "string" || c->kind == "textbox" || c->kind == "textmsg")
        SetCtrlVal(panel, control, QString::number(value, 'f', std::max(c->precision, 2)).toStdString());
    else
        SetCtrlVal(panel, control, int(value));
}

void SetCtrlVal(int panel, int control, const std::string &text)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    const QString t = QString::fromStdString(text);
    const QString k = c->kind;
    if (k == "string") {
        if (c->password) {
            PasswordSetValue(panel, control, text);
        } else if (c->combo) {
            QSignalBlocker b(c->combo);
            c->combo->setEditText(t);
        } else {
            QSignalBlocker b(c->edit);
            c->edit->setText(t);
        }
        c->lastCommitted = t;
    } else if (k == "textbox") {
        static_cast<QPlainTextEdit *>(c->w)->setPlainText(t);
    } else if (k == "textmsg") {
        static_cast<QLabel *>(c->w)->setText(t);
        if (!c->w->property("fixedSize").toBool())
            c->w->adjustSize();
    } else if (k == "numeric" || k == "slide") {
        setNumeric(*c, t.toDouble());
    } else {
        SetCtrlVal(panel, control, t.toInt());
    }
}

int GetCtrlInt(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return 0;
    const QString k = c->kind;
    if (k == "numeric" || k == "slide")
        return int(numericBox(*c)->value()); // truncation toward zero, as the program converts
    if (k == "ring") {
        auto *cb = static_cast<QComboBox *>(c->w);
        return cb->currentIndex() >= 0 ? cb->currentData().toInt() : 0;
    }
    if (k == "toggle" || k == "switch")
        return static_cast<QPushButton *>(c->w)->isChecked() ? (c->value ? c->value : 1) : 0;
    if (k == "led" || k == "colornum" || k == "colorbox" || k == "decoration")
        return c->value;
    if (k == "string" || k == "textbox" || k == "textmsg")
        return QString::fromStdString(GetCtrlString(panel, control)).trimmed().toInt();
    return c->value; // buttons, pictures, graphs, tables: no value of their own
}

double GetCtrlDouble(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return 0;
    if (c->kind == "numeric" || c->kind == "slide")
        return numericBox(*c)->value();
    if (c->kind == "string" || c->kind == "textbox" || c->kind == "textmsg")
        return QString::fromStdString(GetCtrlString(panel, control)).trimmed().toDouble();
    return GetCtrlInt(panel, control);
}

std::string GetCtrlString(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return std::string();
    const QString k = c->kind;
    if (k == "string") {
        if (c->password)
            return c->pwText.toStdString();
        return (c->combo ? c->combo->currentText() : c->edit->text()).toStdString();
    }
    if (k == "textbox")
        return static_cast<QPlainTextEdit *>(c->w)->toPlainText().toStdString();
    if (k == "textmsg")
        return static_cast<QLabel *>(c->w)->text().toStdString();
    if (k == "numeric" || k == "slide")
        return numericBox(*c)->text().trimmed().toStdString();
    if (k == "ring")
        return static_cast<QComboBox *>(c->w)->currentText().toStdString();
    return std::to_string(GetCtrlInt(panel, control));
}

void ResetTextBox(int panel, int control, const std::string &text)
{
    SetCtrlVal(panel, control, text);
}

// ---- attributes ----

void SetCtrlDimmed(int panel, int control, bool dimmed)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    c->dimmed = dimmed;
    c->w->setEnabled(!dimmed);
    if (c->label)
        c->label->setEnabled(!dimmed);
}

bool IsCtrlDimmed(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->dimmed;
}

void SetCtrlVisible(int panel, int control, bool visible)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    c->visible = visible;
    c->w->setVisible(visible);
    PlaceLabel(*c);
}

bool IsCtrlVisible(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->visible;
}

void SetCtrlLabel(int panel, int control, const std::string &label)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    c->labelText = QString::fromStdString(label);
    if (c->label)
        PlaceLabel(*c);
    else if (auto *b = qobject_cast<QPushButton *>(c->w); b && c->kind != "colornum")
        b->setText(c->labelText);
    else if (c->kind == "textmsg")
        SetCtrlVal(panel, control, label);
}

std::string GetCtrlLabel(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c ? c->labelText.toStdString() : std::string();
}

void SetCtrlIndicator(int panel, int control, bool indicator)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    c->indicator = indicator;
    // Display only, but not greyed: no focus, no editing; clicks still reach the callback.
    if (QDoubleSpinBox *box = numericBox(*c)) {
        box->setReadOnly(indicator);
        box->setButtonSymbols(indicator || c->kind == "slide" ? QAbstractSpinBox::NoButtons
                                                               : QAbstractSpinBox::UpDownArrows);
        box->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
    }
    if (c->kind == "slide") {
        // An indicator shows a bar without a handle, so there is nothing to drag.
        QSlider *s = c->w->findChild<QSlider *>();
        s->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
        s->setVisible(!indicator);
        c->w->findChild<QProgressBar *>()->setVisible(indicator);
    }
    if (c->edit)
        c->edit->setReadOnly(indicator);
    if (auto *t = qobject_cast<QPlainTextEdit *>(c->w))
        t->setReadOnly(indicator);
    if (c->kind != "textmsg" && c->kind != "picture" && c->kind != "decoration" && c->kind != "colorbox" &&
        c->kind != "led" && !numericBox(*c))
        c->w->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
    if (c->table)
        RefreshTableEditing(*c);
}

bool IsCtrlIndicator(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->indicator;
}

void SetCtrlPos(int panel, int control, int top, int left)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    c->w->move(left, top);
    PlaceLabel(*c);
}

void GetCtrlPos(int panel, int control, int *top, int *left)
{
    Ctrl *c = FindCtrl(panel, control);
    if (top)
        *top = c ? c->w->y() : 0;
    if (left)
        *left = c ? c->w->x() : 0;
}

void SetCtrlColor(int panel, int control, UiColorRole role, int rgb)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    if (role == COLOR_FRAME && c->kind == "led")
        c->onColor = rgb;
    else if (role == COLOR_FRAME && (c->kind == "colorbox" || c->kind == "decoration"))
        c->value = rgb;
    else
        c->colors[role] = rgb;
    ApplyLook(*c);
}

int GetCtrlColor(int panel, int control, UiColorRole role)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return 0;
    if (role == COLOR_FRAME && c->kind == "led")
        return c->onColor;
    if (role == COLOR_FRAME && (c->kind == "colorbox" || c->kind == "decoration"))
        return c->value;
    auto it = c->colors.find(role);
    if (it != c->colors.end())
        return it->second;
    switch (role) {
    case COLOR_BUTTON:
        return defaultButtonFace;
    case COLOR_TEXT:
        return 0;
    case COLOR_TEXT_BG:
        return c->kind == "textmsg" ? COLOR_TRANSPARENT : 0xFFFFFF;
    default:
        return COLOR_TRANSPARENT;
    }
}

void SetCtrlFont(int panel, int control, const std::string &family, int pointSize)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    c->fontFamily = QString::fromStdString(family);
    c->pointSize = pointSize;
    ApplyLook(*c);
}

bool DisplayImageFile(int panel, int control, const std::string &path)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c || c->kind != "picture")
        return false;
    QPixmap pm;
    if (!pm.load(QString::fromStdString(path)))
        return false;
    auto *l = static_cast<QLabel *>(c->w);
    const QSize box = l->size();
    l->setPixmap(box.width() > 1 && box.height() > 1 ? pm.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation) : pm);
    return true;
}

// ---- rings ----

void RingInsertItem(int panel, int control, int index, const std::string &label, int value)
{
    QComboBox *cb = ring(panel, control);
    if (!cb)
        return;
    QSignalBlocker b(cb);
    cb->insertItem(index < 0 ? ringItems(cb) : std::min(index, ringItems(cb)), QString::fromStdString(label), value);
}

void RingReplaceItem(int panel, int control, int index, const std::string &label, int value)
{
    QComboBox *cb = ring(panel, control);
    if (!cb || index < 0 || index >= cb->count())
        return;
    QSignalBlocker b(cb);
    cb->setItemText(index, QString::fromStdString(label));
    cb->setItemData(index, value);
}

void RingDeleteItems(int panel, int control, int index, int count)
{
    QComboBox *cb = ring(panel, control);
    if (!cb)
        return;
    QSignalBlocker b(cb);
    RemoveItems(cb, index, count < 0 ? std::max(0, ringItems(cb) - index) : count);
}

int RingItemCount(int panel, int control)
{
    QComboBox *cb = ring(panel, control);
    return cb ? ringItems(cb) : 0;
}

std::string RingItemLabel(int panel, int control, int index)
{
    QComboBox *cb = ring(panel, control);
    return cb ? cb->itemText(index).toStdString() : std::string();
}

int RingItemValue(int panel, int control, int index)
{
    QComboBox *cb = ring(panel, control);
    return cb ? cb->itemData(index).toInt() : 0;
}

int RingGetIndex(int panel, int control)
{
    QComboBox *cb = ring(panel, control);
    return cb ? cb->currentIndex() : -1;
}

void RingSetIndex(int panel, int control, int index)
{
    QComboBox *cb = ring(panel, control);
    if (!cb || index < 0 || index >= cb->count())
        return;
    QSignalBlocker b(cb);
    cb->setCurrentIndex(index);
}
