// Controls: building them from the resource, their values, attributes, colours and rings.
#include "platform/uiwidgets.h"
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QGlyphRun>
#include <QHash>
#include <QLineEdit>
#include <QRawFont>
#include <QPainter>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionFocusRect>
#include <cmath>

using namespace uitk;

namespace {

// Default button face colour: the fallback for COLOR_BUTTON in ApplyLook and GetCtrlColor, and the
// ParseColor fallback when the resource's "color" does not parse.
const int defaultButtonFace = 0xE0E0E0;

// A control the toolkit paints itself from the control's state: the LED, the colour box and the
// decoration.
class Painted : public QWidget {
public:
    using Paint = void (*)(QPainter &, const QRect &, const Ctrl &);
    // Keeps the panel and control numbers rather than a Ctrl pointer, so each paint looks the
    // control up afresh and draws from its current value and colours.
    Painted(int panel, int control, Paint paint, QWidget *parent)
        : QWidget(parent), panel_(panel), control_(control), paint_(paint)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // When no control is found, nothing is painted and the widget stays blank.
        if (const Ctrl *c = FindCtrl(panel_, control_, true)) {
            QPainter p(this);
            paint_(p, rect(), *c);
        }
    }

private:
    int panel_;
    int control_;
    Paint paint_;
};

// Round indicator lamp.
void PaintLed(QPainter &p, const QRect &area, const Ctrl &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Diameter is the smaller side less 2, but at least 4, centred in the area; an 18 by 18 LED
    // gives d = 16, drawn at (1, 1).
    const int d = std::max(4, std::min(area.width(), area.height()) - 2);
    const QRectF r((area.width() - d) / 2.0, (area.height() - d) / 2.0, d, d);
    // The gradient's centre sits d/6 up and left of the middle, with radius d/1.4, so the lit spot
    // falls to the upper left; for d = 16 that is 2.7 px off centre with a radius of about 11.4.
    QRadialGradient g(r.center() - QPointF(d / 6.0, d / 6.0), d / 1.4);
    // On shows onColor. Off shows offColor when it is set (0 or more); otherwise it shows onColor
    // darkened to 1/3.5 of its brightness. BuildLed stores -1 when the resource gives no offColor.
    const QColor base = c.value ? ToColor(c.onColor) : c.offColor >= 0 ? ToColor(c.offColor) : ToColor(c.onColor).darker(350);
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(1, base);
    p.setBrush(g);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    p.drawEllipse(r);
}

// Filled rectangle: colour box, and the decoration behind groups of controls.
void PaintFill(QPainter &p, const QRect &area, const Ctrl &c)
{
    // Shrunk by one pixel on the right and bottom so the 1 px outline drawn by drawRect stays
    // inside the widget.
    const QRect r = area.adjusted(0, 0, -1, -1);
    // A transparent value leaves the inside unpainted and draws only the outline; decorations
    // default to this.
    if (c.value != COLOR_TRANSPARENT)
        p.fillRect(r, ToColor(c.value));
    // Decorations get a lighter grey outline than colour boxes.
    p.setPen(c.kind == Kind::Decoration ? QColor(0x80, 0x80, 0x80) : QColor(0x40, 0x40, 0x40));
    p.drawRect(r);
}

// Buttons paint their face themselves: a style sheet each made every button a style of its own,
// polished at its first show and again at every colour change, a good share of start-up.
class FaceButton : public QPushButton {
public:
    explicit FaceButton(QWidget *parent) : QPushButton(parent) {}
    // Unchanged colours cause no repaint; ApplyLook calls this on every look change, including for
    // each colour set on a live Colornum.
    void SetColors(int face, int text)
    {
        if (face == face_ && text == text_)
            return;
        face_ = face;
        text_ = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect();
        // Checked counts as pressed, so toggles and switches stay inset while they are on.
        const bool sunk = isDown() || isChecked();
        const QColor face = ToColor(face_);
        if (sunk) {
            // inset: the upper and left edges in shadow, the lower and right ones lit
            const QColor edge(0x60, 0x60, 0x60);
            p.fillRect(r, face.darker(125));
            // Two nested one-pixel rings make a 2 px bevel: i = 0 is the outer edge, i = 1 the
            // inner one.
            for (int i = 0; i < 2; ++i) {
                const QRect e = r.adjusted(i, i, -i - 1, -i - 1);
                p.setPen(edge.darker(150));
                p.drawLine(e.topLeft(), e.topRight());
                p.drawLine(e.topLeft(), e.bottomLeft());
                p.setPen(edge.lighter(150));
                p.drawLine(e.bottomLeft(), e.bottomRight());
                p.drawLine(e.topRight(), e.bottomRight());
            }
        } else {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QColor(0x70, 0x70, 0x70));
            p.setBrush(face);
            // The half-pixel inset puts the antialiased 1 px outline on pixel centres, so it stays
            // sharp and inside the widget.
            p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            // Antialiasing is turned off again before the text and focus frame are drawn.
            p.setRenderHint(QPainter::Antialiasing, false);
        }
        // When sunk, the text area is one pixel narrower on each side, which keeps it clear of the
        // two-pixel bevel; the centre, and so the text position, does not move.
        const QRect inside = r.adjusted(sunk ? 4 : 3, sunk ? 3 : 2, sunk ? -4 : -3, sunk ? -3 : -2);
        // Disabled (dimmed) buttons draw their text in fixed grey whatever their text colour.
        p.setPen(isEnabled() ? ToColor(text_) : QColor(0x90, 0x90, 0x90));
        // TextShowMnemonic turns an '&' in the label into an underline under the next character
        // instead of showing it.
        p.drawText(inside, Qt::AlignCenter | Qt::TextShowMnemonic, text());
        // The focus frame comes from the current style, 3 px inside the edge, so it stays within
        // both the raised and the inset face.
        if (hasFocus()) {
            QStyleOptionFocusRect o;
            o.initFrom(this);
            o.rect = r.adjusted(3, 3, -3, -3);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, &p, this);
        }
    }

private:
    // Starts at the same grey as defaultButtonFace, with black text, until ApplyLook sets the
    // control's own colours.
    int face_ = 0xE0E0E0;
    int text_ = 0;
};

} // namespace

// Painted, not a QProgressBar with a style sheet: a style sheet made every bar a style of its own.
FillBar *FillBar::In(const QWidget *slide)
{
    // Searches only the direct children of the slide's container; returns null when there is no
    // bar.
    for (QObject *o : slide->children())
        if (auto *bar = dynamic_cast<FillBar *>(o))
            return bar;
    return nullptr;
}

void FillBar::setRange(int lo, int hi)
{
    lo_ = lo;
    // The upper bound is raised to at least the lower one, and the current value is then clamped
    // into the new range.
    hi_ = std::max(lo, hi);
    setValue(value_);
}

void FillBar::setValue(int v)
{
    // Out-of-range values are clamped, and an unchanged value returns before any repaint.
    v = std::clamp(v, lo_, hi_);
    if (v == value_)
        return;
    value_ = v;
    update();
}

void FillBar::SetColors(int background, int fill)
{
    if (background == background_ && fill == fill_)
        return;
    background_ = background;
    fill_ = fill;
    update();
}

void FillBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The inside is one pixel in from each edge, leaving room for the grey frame drawn last.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    p.fillRect(inside, ToColor(background_));
    // An empty range (hi equal to lo) shows no fill and avoids a division by zero. Example: a 100
    // px bar has 98 px inside; with range 0..1000 and value 250, the fill is lround(98 × 250 /
    // 1000) = 25 px wide.
    if (hi_ > lo_)
        p.fillRect(QRect(inside.topLeft(), QSize(int(std::lround(double(inside.width()) * (value_ - lo_) / (hi_ - lo_))),
                                                  inside.height())),
                   ToColor(fill_));
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

namespace {

// Style-sheet colour text: transparent stays as a word, and anything else becomes its low 24 bits
// as six zero-padded hex digits, so 0xFF becomes "#0000ff".
QString css(int rgb)
{
    if (rgb == COLOR_TRANSPARENT)
        return "transparent";
    return QString("#%1").arg(rgb & 0xFFFFFF, 6, 16, QChar('0'));
}

// A control's own colour for a role, or the caller's fallback when the control has none.
int color(const Ctrl &c, UiColorRole role, int fallback)
{
    auto it = c.colors.find(role);
    return it == c.colors.end() ? fallback : it->second;
}

// Kinds whose value is a number in a field, a text, a colour.
bool holdsNumber(Kind k)
{
    return k == Kind::Numeric || k == Kind::Slide;
}

bool holdsText(Kind k)
{
    return k == Kind::String || k == Kind::Textbox || k == Kind::Textmsg;
}

bool holdsColor(Kind k)
{
    return k == Kind::Colornum || k == Kind::Colorbox || k == Kind::Decoration;
}

// Numeric controls are the box itself. Slides are containers whose spin box child is fetched, and
// BuildSlide makes it a RangeBox. Any other kind returns null.
RangeBox *rangeBox(Ctrl &c)
{
    if (c.kind == Kind::Numeric)
        return static_cast<RangeBox *>(c.w);
    if (c.kind == Kind::Slide)
        return static_cast<RangeBox *>(c.w->findChild<QDoubleSpinBox *>());
    return nullptr;
}

// The box as it is read: a value still waiting to be shown is taken first.
QDoubleSpinBox *numericBox(Ctrl &c)
{
    // Any pending late value is applied first, so value() and text() reflect the latest value set
    // rather than the one last painted.
    RangeBox *box = rangeBox(c);
    if (box)
        box->ShowLateValue();
    return box;
}

// A switch set to a code other than 0 and 1 is on and keeps the code, shown as "code N".
void setSwitchText(Ctrl &c)
{
    if (c.kind != Kind::Switch)
        return;
    auto *b = static_cast<QPushButton *>(c.w);
    // Example: value 5 shows "code 5" whatever the check state; value 0 or 1 shows offText or
    // onText by check state.
    b->setText(c.value > 1 || c.value < 0 ? QString("code %1").arg(c.value) : b->isChecked() ? c.onText : c.offText);
}

// Null for a missing control or one that is not a ring; every ring function below then does
// nothing or returns its empty result.
QComboBox *ring(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->kind == Kind::Ring ? static_cast<QComboBox *>(c->w) : nullptr;
}

// Red digits on a pale red ground: outside the range. A palette, not a style sheet, for the
// memory a style-sheeted spin box leaves behind per value painted.
void markOutside(QPalette &pal)
{
    // Only Text and Base are replaced, so the rest of the palette stays the panel's or the
    // control's own.
    pal.setColor(QPalette::Text, QColor(0xC0, 0, 0));
    pal.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xE0));
}


// The frame that tells the operator a value lies outside the field's range.
void showRangeMark(Ctrl &c)
{
    RangeBox *box = rangeBox(c);
    // Acts only when the outside state flips, so the tooltip and colours are redone at crossings
    // and not on every value set.
    if (!box || c.outside == box->IsOutside())
        return;
    c.outside = box->IsOutside();
    box->ShowLateValue(); // the tooltip quotes it
    box->setToolTip(c.outside ? QString("%1 is outside the range %2..%3")
                                    .arg(box->text().trimmed()).arg(c.min).arg(c.max)
                              : QString());
    // For a slide, the red palette goes on its spin box only, starting from the container's
    // palette. A numeric control instead gets its whole look rebuilt, and ApplyLook applies
    // markOutside from c.outside.
    if (c.kind == Kind::Slide) {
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
    // Only connected for numeric and slide controls, so rangeBox(*c) is not null here.
    Ctrl *c = FindCtrl(panel, control, true);
    if (!c)
        return;
    // ShowValue may have widened the box's range to show a program value outside it. Example:
    // range 0..100, program shows 150, so the box holds 0..150; the operator then enters 80, and
    // the box goes back to 0..100.
    if (!rangeBox(*c)->IsOutside())
        rangeBox(*c)->KeepInRange();
    showRangeMark(*c);
}

void setNumeric(Ctrl &c, double v)
{
    if (RangeBox *box = rangeBox(c)) {
        // Signals are blocked so a value set by the program does not reach the valueChanged
        // handlers that fire EVENT_COMMIT.
        QSignalBlocker b(box);
        // Indicators defer formatting until the box is seen or read; other boxes show the value at
        // once.
        if (c.indicator)
            box->ShowValueWhenSeen(v);
        else
            box->ShowValue(v);
        showRangeMark(c);
    }
}

// Rings show a code they have no item for as one extra item at the end, "code N", until the
// operator picks another or the program sets a known one.
const int extraItemRole = Qt::UserRole + 1;

int extraItem(const QComboBox *cb)
{
    // The extra item is always added last, so the search runs from the end; -1 means there is
    // none.
    for (int i = cb->count() - 1; i >= 0; --i)
        if (cb->itemData(i, extraItemRole).toBool())
            return i;
    return -1;
}

int ringItems(const QComboBox *cb)
{
    // The item count as the program sees it, with the extra item left out.
    return cb->count() - (extraItem(cb) >= 0 ? 1 : 0);
}

void dropExtraItem(QComboBox *cb)
{
    const int i = extraItem(cb);
    // The extra item is kept while it is still the current item and removed once another item is
    // chosen.
    if (i >= 0 && i != cb->currentIndex())
        cb->removeItem(i);
}

void setRing(QComboBox *cb, int value)
{
    QSignalBlocker b(cb);
    // Items are matched by their stored value, not by their index.
    int idx = cb->findData(value);
    // Example: items valued 0, 1 and 2; setting 7 removes any old extra item, adds "code 7" at
    // index 3 and marks it. Setting 1 afterwards selects index 1, and dropExtraItem removes "code
    // 7".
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

// min_ and max_ keep the range from the resource; the spin box's own range may be widened later to
// show a value outside it.
RangeBox::RangeBox(double min, double max, QWidget *parent) : QDoubleSpinBox(parent), min_(min), max_(max)
{
    setRange(min, max);
    // The filter lets a pending late value be painted, or applied, before the line edit handles
    // events.
    lineEdit()->installEventFilter(this);
}

void RangeBox::ShowValue(double v)
{
    // A direct show replaces any pending late value.
    hasLate_ = false;
    // Unchanged range and text: nothing to lay out or repaint.
    const double lo = std::min(min_, v), hi = std::max(max_, v);
    if (minimum() != lo || maximum() != hi)
        setRange(lo, hi);
    // setValue also runs when the value is equal but the line edit shows other text than v would
    // format to, so the shown text is brought back to the value.
    if (value() != v || lineEdit()->displayText() != TextOf(v))
        setValue(v);
    // follow receives value() after the box has rounded it to its decimals, not the raw v.
    if (follow)
        follow(value());
}

QString RangeBox::TextOf(double v) const
{
    // The full text the box would show for v, prefix and suffix included; PaintLateValue draws
    // this string.
    return prefix() + textFromValue(v) + suffix();
}

void RangeBox::ShowValueWhenSeen(double v)
{
    if (lineEdit()->hasFocus()) { // being selected or copied from: the real text
        ShowValue(v);
        return;
    }
    // Stored only when v differs from what is pending or, with nothing pending, from the shown
    // value, so repeated equal values cost nothing.
    if (hasLate_ ? late_ != v : value() != v) {
        late_ = v;
        hasLate_ = true;
        // Only the line edit is repainted; its Paint event, caught in eventFilter, draws the late
        // value without formatting it into the box. A hidden box waits for showEvent.
        if (isVisible())
            lineEdit()->update();
    }
    // While the box is hidden, follow runs later, through ShowValue when the late value is
    // applied.
    if (follow && isVisible())
        follow(v); // else once shown
}

void RangeBox::ShowLateValue()
{
    if (!hasLate_)
        return;
    // Blocked so applying a value the program set does not emit valueChanged, which would count as
    // an operator's entry and fire a commit.
    QSignalBlocker b(this);
    ShowValue(late_);
}

void RangeBox::showEvent(QShowEvent *e)
{
    // Applied before the base show, so the first paint already has the real text.
    ShowLateValue();
    QDoubleSpinBox::showEvent(e);
}

bool RangeBox::eventFilter(QObject *o, QEvent *e)
{
    // Everything is passed straight through unless a late value is pending.
    if (o == lineEdit() && hasLate_) {
        switch (e->type()) {
        case QEvent::Paint:
            // True means the late text was drawn directly and the line edit's own paint is
            // skipped; when direct drawing is not possible, the value is applied and the normal
            // paint follows.
            if (PaintLateValue())
                return true;
            ShowLateValue();
            break;
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
            // Before the operator focuses, clicks, types or opens the menu, the real value goes
            // into the box so edits and selections work on it.
            ShowLateValue();
            break;
        default:
            break;
        }
    }
    return QDoubleSpinBox::eventFilter(o, e);
}

namespace {

// The glyphs and advances of a font's characters, so a number is drawn without shaping it anew.
struct GlyphCache {
    // Built lazily from the font the first time the cache is used.
    QRawFont raw;
    QHash<QChar, std::pair<quint32, qreal>> glyphs;

    static GlyphCache &Of(const QFont &font)
    {
        // One cache per font key, kept for the life of the program and shared by every box using
        // that font.
        static QHash<QString, GlyphCache> caches;
        GlyphCache &c = caches[font.key()];
        if (!c.raw.isValid())
            c.raw = QRawFont::fromFont(font);
        return c;
    }
    // Returns false when the character does not map to exactly one glyph or maps to glyph 0 (none
    // in the font); the caller then leaves painting to the line edit.
    bool Lookup(QChar ch, quint32 *glyph, qreal *advance)
    {
        auto it = glyphs.find(ch);
        if (it == glyphs.end()) {
            const QList<quint32> g = raw.glyphIndexesForString(QString(ch));
            if (g.size() != 1 || g[0] == 0)
                return false;
            // Looked-up glyphs are kept, so each character of a font is shaped only once.
            it = glyphs.insert(ch, {g[0], raw.advancesForGlyphIndexes(g).value(0).x()});
        }
        *glyph = it->first;
        *advance = it->second;
        return true;
    }
};

} // namespace

// Where and how a frameless QLineEdit puts a line that fits: 2 px margins, centred on the font's
// height, aligned within what is left. Anything else is left to the line edit.
bool RangeBox::PaintLateValue()
{
    QLineEdit *edit = lineEdit();
    // A frame, any style sheet, right-to-left layout or special value text each change where or
    // what the line edit draws, so those cases fall back.
    if (edit->hasFrame() || !styleSheet().isEmpty() || !qApp->styleSheet().isEmpty() ||
        edit->layoutDirection() != Qt::LeftToRight || !specialValueText().isEmpty())
        return false;
    const QString text = TextOf(late_);
    GlyphCache &cache = GlyphCache::Of(edit->font());
    QList<quint32> glyphs;
    QList<QPointF> positions;
    // Glyphs sit side by side on one baseline, each at the sum of the advances before it; x ends
    // as the text's width.
    qreal x = 0;
    for (QChar ch : text) {
        quint32 g;
        qreal advance;
        if (!cache.Lookup(ch, &g, &advance))
            return false;
        glyphs << g;
        positions << QPointF(x, 0);
        x += advance;
    }
    const QFontMetrics fm(edit->font());
    const QRect r = edit->rect().marginsRemoved(edit->textMargins());
    const int margin = 2, height = fm.height();
    const Qt::Alignment align = edit->alignment();
    // Vertical offset of the line within the area. Example: area 20 px high and font 16 px high,
    // vertically centred: (20 - 16 + 1) / 2 = 2.
    const int vscroll = align & Qt::AlignTop ? 0 : align & Qt::AlignBottom ? r.height() - height : (r.height() - height + 1) / 2;
    const QRect line(r.x() + margin, r.y() + vscroll, r.width() - 2 * margin, height);
    // One pixel is added to the rounded text width; text wider than the line falls back to the
    // line edit.
    const int widthUsed = qRound(x) + 1;
    if (widthUsed > line.width())
        return false;
    const int hscroll = align & Qt::AlignRight ? widthUsed - line.width() + 1
                        : align & Qt::AlignHCenter ? (widthUsed - line.width()) / 2 : 0;
    QGlyphRun run;
    run.setRawFont(cache.raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    QPainter p(edit);
    // Clipped to the area inside the text margins so glyphs never spill outside it.
    p.setClipRect(r);
    p.setPen(edit->palette().text().color());
    // The run's baseline is at the line's top plus the font's ascent.
    p.drawGlyphRun(QPointF(line.x() - hscroll, line.y() + fm.ascent()), run);
    return true;
}

bool RangeBox::IsOutside() const
{
    // A pending late value counts as the current one, so the range mark follows values not yet
    // painted.
    const double v = hasLate_ ? late_ : value();
    return v < min_ || v > max_;
}

void RangeBox::KeepInRange()
{
    // Narrows the spin box back to the resource's range; a value outside it is pulled to the
    // nearest end.
    setRange(min_, max_);
}

QValidator::State RangeBox::validate(QString &input, int &pos) const
{
    // Qt's own check runs first against the possibly widened range, and anything it does not
    // accept is returned as it stands.
    const QValidator::State state = QDoubleSpinBox::validate(input, pos);
    if (state != QValidator::Acceptable)
        return state;
    const double v = valueFromText(input);
    // Example: range 0..100 while 150 is shown from the program. Typing 150 is accepted, so
    // leaving the field keeps it. Typing 120 is Intermediate.
    if ((v >= min_ && v <= max_) || (IsOutside() && v == value()))
        return state;
    return QValidator::Intermediate; // typed outside the range: never taken
}

void RangeBox::stepBy(int steps)
{
    // Stepping starts from inside the resource range: from a shown 150 with maximum 100, one step
    // down is taken from 100.
    KeepInRange();
    QDoubleSpinBox::stepBy(steps);
}

QColor ToColor(int rgb)
{
    // Reads 0xRRGGBB and ignores any higher bits; the result is always opaque.
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

int FromColor(const QColor &c)
{
    // The reverse of ToColor; alpha is dropped.
    return (c.red() << 16) | (c.green() << 8) | c.blue();
}

int ParseColor(const QJsonValue &v, int fallback)
{
    // JSON numbers are taken as they are. Strings are parsed with base 0, so "0xFF8000" reads as
    // hex. Any other type, or a string that does not parse, gives the fallback.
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
    // A negative index removes nothing.
    if (index < 0)
        return;
    // A negative count means to the end; the end is clamped to the item count.
    const int end = count < 0 ? cb->count() : std::min(cb->count(), index + count);
    // Removed from the back so the indices still to be removed do not shift. Example: 5 items,
    // index 1, count 2: items 2 and then 1 go.
    for (int i = end - 1; i >= index; --i)
        cb->removeItem(i);
}

namespace {

// What a control's own colours are set on: its panel's palette, so a colour taken back is the
// panel's again.
QPalette PanelPalette(const QWidget *w)
{
    // A widget without a parent gets the default palette.
    return w->parentWidget() ? w->parentWidget()->palette() : QPalette();
}

// A label's palette with its background filled in bg, or left to show through.
void Backdrop(QWidget *w, QPalette pal, int bg)
{
    // The palette is a copy; only its Window colour changes, and only when a background is set.
    if (bg != COLOR_TRANSPARENT)
        pal.setColor(QPalette::Window, ToColor(bg));
    w->setAutoFillBackground(bg != COLOR_TRANSPARENT);
    w->setPalette(pal);
}

void MoveLabel(Ctrl &c)
{
    // Clears the flag PlaceLabel sets, so LabelPlacer does not move the label again on its next
    // show.
    c.labelStale = false;
    c.label->adjustSize();
    const QRect g = c.w->geometry();
    if (c.labelPos == "left") {
        // On the left: vertically centred beside controls up to 30 px high, top-aligned beside
        // taller ones, 5 px from the control and never left of x = 0. Example: a control at x =
        // 100 with height 22 and a 40 by 16 label puts the label at x = 55, 3 px below the
        // control's top.
        const int y = g.height() <= 30 ? g.y() + (g.height() - c.label->height()) / 2 : g.y();
        c.label->move(std::max(0, g.x() - c.label->width() - 5), y);
    } else {
        // Any other position puts the label above the control, left-aligned, with a 1 px gap.
        c.label->move(g.x(), g.y() - c.label->height() - 1);
    }
}

// Places its label when the label comes on the screen.
class LabelPlacer : public QObject {
public:
    // Parented to the label, so it is deleted with it.
    LabelPlacer(int panel, int control, QLabel *label) : QObject(label), panel(panel), control(control)
    {
        label->installEventFilter(this);
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // The control is looked up afresh, and the label is moved only if it is still that
        // control's label and its placement is still stale.
        if (e->type() == QEvent::Show)
            if (Ctrl *c = FindCtrl(panel, control, true); c && c->label == o && c->labelStale)
                MoveLabel(*c);
        // The Show event always continues to the label.
        return false;
    }

private:
    int panel, control;
};

} // namespace

// Sizing a label lays out its text, a good share of making a panel: a label off the screen (its
// panel hidden, most of them at start-up) is sized when it comes on.
void PlaceLabel(Ctrl &c)
{
    if (!c.label || !c.w)
        return;
    c.label->setText(c.labelText);
    // The label shows only for a visible control with non-empty label text.
    const bool shown = c.visible && !c.labelText.isEmpty();
    c.labelStale = true;
    // The label is placed now only when its parent is visible; otherwise LabelPlacer places it on
    // its first show.
    if (shown && c.label->parentWidget()->isVisible())
        MoveLabel(c);
    // Not when it already is what it should be: showing polishes and sizes it, however hidden
    // its panel.
    if (shown == c.label->isHidden())
        c.label->setVisible(shown);
}

void ApplyLook(Ctrl &c)
{
    if (!c.w)
        return;
    QString sheet;
    if (auto *b = dynamic_cast<FaceButton *>(c.w)) {
        // A Colornum's face is its value; other buttons take COLOR_BUTTON or the default grey.
        // Text defaults to black.
        b->SetColors(c.kind == Kind::Colornum ? c.value : color(c, COLOR_BUTTON, defaultButtonFace), color(c, COLOR_TEXT, 0));
    } else if (c.kind == Kind::Numeric) {
        // Colours by palette, not style sheet: drawn through a style sheet, a spin box leaves memory
        // in Qt's pixmap cache for every new value it paints, so a display updated per frame would
        // grow the program for as long as it runs.
        QPalette pal = PanelPalette(c.w);
        // Only colours the control overrides change the panel's palette; an outside mark then
        // takes precedence over both.
        if (c.colors.count(COLOR_TEXT))
            pal.setColor(QPalette::Text, ToColor(c.colors[COLOR_TEXT]));
        if (c.colors.count(COLOR_TEXT_BG))
            pal.setColor(QPalette::Base, ToColor(c.colors[COLOR_TEXT_BG]));
        if (c.outside)
            markOutside(pal);
        c.w->setPalette(pal);
    } else if (c.kind == Kind::String || c.kind == Kind::Textbox || c.kind == Kind::Ring) {
        // The sheet's selector names the widget's own class, so its rules apply to that widget.
        const char *cls = c.kind == Kind::String ? "QLineEdit" : c.kind == Kind::Textbox ? "QPlainTextEdit" : "QComboBox";
        QStringList parts;
        if (c.colors.count(COLOR_TEXT))
            parts << "color: " + css(c.colors[COLOR_TEXT]);
        if (c.colors.count(COLOR_TEXT_BG))
            parts << "background: " + css(c.colors[COLOR_TEXT_BG]);
        // With no overrides the sheet stays empty, and setting it below removes any earlier one.
        if (!parts.isEmpty())
            sheet = QString("%1 { %2; }").arg(cls, parts.join("; "));
    } else if (c.kind == Kind::Slide) {
        // The bar an indicator slide shows instead of its handle, filled in the control's colour.
        FillBar::In(c.w)->SetColors(color(c, COLOR_TEXT_BG, 0xFFFFFF), color(c, COLOR_BUTTON, 0x808080));
    } else if (c.kind == Kind::Textmsg) {
        // Palette, not style sheet: a style sheet makes each text message a style of its own,
        // polished anew at every change of colour.
        QPalette pal = PanelPalette(c.w);
        // Text defaults to black and the background to transparent, so without overrides the panel
        // shows through.
        pal.setColor(QPalette::WindowText, ToColor(color(c, COLOR_TEXT, 0)));
        Backdrop(c.w, pal, color(c, COLOR_TEXT_BG, COLOR_TRANSPARENT));
    }
    // Controls with a combo take palette colours instead; the Button role is set as well as Base,
    // and any sheet built above is dropped.
    if (c.combo) {
        QPalette pal = PanelPalette(c.w);
        if (c.colors.count(COLOR_TEXT_BG)) {
            pal.setColor(QPalette::Base, ToColor(c.colors[COLOR_TEXT_BG]));
            pal.setColor(QPalette::Button, ToColor(c.colors[COLOR_TEXT_BG]));
        }
        c.w->setPalette(pal);
        sheet = QString();
    }
    // Set every time, so an empty string removes a sheet from an earlier call.
    c.w->setStyleSheet(sheet);

    QFont f = c.w->font();
    // An empty family keeps the current family, and a point size of 0 or less keeps the current
    // size.
    if (!c.fontFamily.isEmpty() && c.fontFamily != "NIApp") // the application font is Qt's default
        f.setFamily(c.fontFamily);
    if (c.pointSize > 0)
        f.setPointSize(c.pointSize);
    // The font is set only when it changed.
    if (f != c.w->font())
        c.w->setFont(f);
    // Text messages without a resource width follow the size of their text.
    if (c.kind == Kind::Textmsg && !c.w->property("fixedSize").toBool())
        c.w->adjustSize();
    if (c.label) {
        const int bg = color(c, COLOR_LABEL_BG, COLOR_TRANSPARENT);
        // The label's backdrop is redone when a background is set, or to undo an earlier fill;
        // labels never filled are left alone.
        if (bg != COLOR_TRANSPARENT || c.label->autoFillBackground()) {
            Backdrop(c.label, PanelPalette(c.label), bg);
            // The room around the text a filled label has always had.
            const int pad = bg == COLOR_TRANSPARENT ? 0 : 2 + c.label->fontMetrics().horizontalAdvance('x') / 2;
            c.label->setContentsMargins(pad, 0, pad + (pad > 0), 0);
        }
        // The label's size and text may have changed, so it is placed again.
        PlaceLabel(c);
    }
    c.w->update();
}

namespace {

// What a kind's builder leaves to the common part: the size used where the resource gives none,
// and whether the widget shows the label itself.
struct Look {
    // Used wherever the resource gives no width or height.
    int width = 100, height = 22;
    bool ownLabel = false;
};

// Command button, toggle button, switch and check box.
Look BuildButton(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    // Callbacks capture the panel handle and id, not the Ctrl, and look the control up again when
    // they run.
    const int h = p.handle, id = c.id;
    // Check boxes are real QCheckBoxes; command, toggle and switch buttons are FaceButtons.
    QAbstractButton *b = c.kind == Kind::Checkbox ? static_cast<QAbstractButton *>(new QCheckBox(p.w))
                                                  : new FaceButton(p.w);
    // Switches show on/off text on their face and get a separate label; the other button kinds
    // show the label text themselves.
    look.ownLabel = c.kind != Kind::Switch;
    look.width = 80;
    look.height = c.kind == Kind::Checkbox ? 22 : 26;
    if (c.kind != Kind::Button) {
        b->setCheckable(true);
        // The resource value is reduced to 0 or 1.
        c.value = def.value("value").toInt(0) != 0;
        b->setChecked(c.value != 0);
        c.onText = def.value("onText").toString("ON");
        c.offText = def.value("offText").toString("OFF");
        // The focused widget goes to CommitPendingEdit before this control's events. A click
        // stores 1 or 0, replacing any code, then fires EVENT_VAL_CHANGED followed by
        // EVENT_COMMIT.
        QObject::connect(b, &QAbstractButton::clicked, b, [h, id](bool checked) {
            CommitPendingEdit(QApplication::focusWidget());
            if (Ctrl *cc = FindCtrl(h, id, true)) {
                cc->value = checked ? 1 : 0;
                setSwitchText(*cc);
            }
            Fire(h, id, EVENT_VAL_CHANGED);
            Fire(h, id, EVENT_COMMIT);
        });
    } else {
        QObject::connect(b, &QAbstractButton::clicked, b, [h, id]() {
            CommitPendingEdit(QApplication::focusWidget());
            Fire(h, id, EVENT_COMMIT);
        });
    }
    b->setText(c.labelText);
    // Reached by Tab only; clicking does not move focus to the button.
    b->setFocusPolicy(Qt::TabFocus);
    c.w = b;
    // Called after c.w is set, because setSwitchText reads the button from it.
    setSwitchText(c);
    return look;
}

Look BuildNumeric(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    const int h = p.handle, id = c.id;
    auto *box = new RangeBox(c.min, c.max, p.w);
    box->setDecimals(c.precision);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setKeyboardTracking(false); // a value counts once it is entered, not per keystroke
    // The initial value defaults to min and is set before the signal is connected, so building
    // fires no commit.
    box->setValue(def.value("value").toDouble(c.min));
    // Only operator changes reach this; program values are set with signals blocked in setNumeric.
    QObject::connect(box, &QDoubleSpinBox::valueChanged, box, [h, id](double) {
        operatorEntered(h, id);
        Fire(h, id, EVENT_COMMIT);
    });
    look.width = 70;
    c.w = box;
    return look;
}

// The slide (or its bar) takes the width its value field leaves.
void LayOutSlide(Ctrl &c)
{
    QSlider *s = c.w->findChild<QSlider *>();
    QDoubleSpinBox *num = c.w->findChild<QDoubleSpinBox *>();
    // The field takes a third of the width, at most 60. Example: 200 px wide gives the slider
    // 0..136 and the field 140..200.
    const int nw = std::min(60, c.w->width() / 3);
    s->setGeometry(0, 0, c.w->width() - nw - 4, c.w->height());
    // The bar takes the slider's exact place, since only one of them is visible at a time.
    FillBar::In(c.w)->setGeometry(s->geometry());
    num->setGeometry(c.w->width() - nw, 0, nw, c.w->height());
}

// Slide with its value field; as an indicator a filled bar.
Look BuildSlide(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    const int h = p.handle, id = c.id;
    auto *box = new QWidget(p.w);
    auto *s = new QSlider(Qt::Horizontal, box);
    auto *bar = new FillBar(box);
    auto *num = new RangeBox(c.min, c.max, box);
    // The slider and bar take integer ranges, truncated from c.min and c.max.
    s->setRange(int(c.min), int(c.max));
    bar->setRange(int(c.min), int(c.max));
    bar->hide();
    num->setDecimals(0);
    num->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    num->setKeyboardTracking(false);
    num->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // The initial value goes into all three before any signal is connected.
    const int v = def.value("value").toInt(int(c.min));
    s->setValue(v);
    bar->setValue(v);
    num->setValue(v);
    // Slider and bar stop at their ends; the number shows the value.
    num->follow = [s, bar, lo = long(c.min), hi = long(c.max)](double shown) {
        // Only the one shown: an indicator's hidden slider costs as much to set as its bar.
        const int v = int(std::clamp(std::lround(shown), lo, hi));
        QSignalBlocker b(s);
        if (!s->isHidden())
            s->setValue(v);
        // A bar is given a value only when its fill moves by a pixel: finding that out is what
        // setting it costs, for every frame of a live value that only jitters.
        if (!bar->isHidden() && std::abs(v - bar->value()) * std::max(1L, long(bar->width())) >= hi - lo)
            bar->setValue(v);
    };
    // Dragging moves the number at once with its signals blocked; KeepInRange first takes back any
    // widened range, so the number lands on the slider value.
    QObject::connect(s, &QSlider::valueChanged, s, [h, id, s, num, bar](int v) {
        {
            QSignalBlocker b(num);
            num->KeepInRange();
            num->setValue(v);
        }
        operatorEntered(h, id);
        bar->setValue(v);
        // During a drag only the release commits, through sliderReleased.
        if (!s->isSliderDown())
            Fire(h, id, EVENT_COMMIT);
    });
    QObject::connect(s, &QSlider::sliderReleased, s, [h, id]() { Fire(h, id, EVENT_COMMIT); });
    // A typed number moves the slider with its signals blocked, so the slider handler does not run
    // again; the bar takes the slider's clamped value.
    QObject::connect(num, &QDoubleSpinBox::valueChanged, num, [h, id, s, bar](double v) {
        operatorEntered(h, id);
        QSignalBlocker b(s);
        s->setValue(int(std::lround(v)));
        bar->setValue(s->value());
        Fire(h, id, EVENT_COMMIT);
    });
    look.width = 200;
    c.w = box;
    return look;
}

Look BuildRing(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    const int h = p.handle, id = c.id;
    auto *cb = new QComboBox(p.w);
    // Each item is a [label, value] pair; the value is stored as the item's data.
    for (const QJsonValue &iv : def.value("items").toArray()) {
        const QJsonArray item = iv.toArray();
        cb->addItem(item.at(0).toString(), item.at(1).toInt());
    }
    // A resource value that matches no item is ignored here; no extra "code N" item is made.
    if (def.contains("value")) {
        const int idx = cb->findData(def.value("value").toInt());
        if (idx >= 0)
            cb->setCurrentIndex(idx);
    }
    // activated comes only from the operator. The extra item is dropped once another item is
    // chosen, and the commit fires after that.
    QObject::connect(cb, &QComboBox::activated, cb, [h, id, cb](int) {
        {
            QSignalBlocker b(cb);
            dropExtraItem(cb);
        }
        Fire(h, id, EVENT_COMMIT);
    });
    look.width = 110;
    c.w = cb;
    return look;
}

// Enter always commits; leaving the field only after a change.
Look BuildString(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    const int h = p.handle, id = c.id;
    auto *e = new QLineEdit(p.w);
    if (def.contains("maxLength"))
        e->setMaxLength(def.value("maxLength").toInt());
    e->setText(def.value("value").toString());
    // The text last committed, compared on leaving the field to decide whether to commit.
    c.lastCommitted = e->text();
    // Enter always commits and records the text.
    QObject::connect(e, &QLineEdit::returnPressed, e, [h, id, e]() {
        if (Ctrl *cc = FindCtrl(h, id, true))
            cc->lastCommitted = e->text();
        Fire(h, id, EVENT_COMMIT);
    });
    // Commits on leaving the field only when the text differs from the last commit; password
    // fields never commit here. After an Enter the texts already match.
    QObject::connect(e, &QLineEdit::editingFinished, e, [h, id, e]() {
        Ctrl *cc = FindCtrl(h, id, true);
        if (!cc || cc->password || cc->lastCommitted == e->text())
            return;
        cc->lastCommitted = e->text();
        Fire(h, id, EVENT_COMMIT);
    });
    look.width = 150;
    c.edit = e;
    c.w = e;
    return look;
}

Look BuildTextbox(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    auto *t = new QPlainTextEdit(p.w);
    // No signals are connected; the text is read on request through GetCtrlString.
    t->setPlainText(def.value("value").toString());
    look.width = 200;
    look.height = 80;
    c.w = t;
    return look;
}

Look BuildTextmsg(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    auto *l = new QLabel(c.labelText, p.w);
    look.ownLabel = true;
    // Records whether the resource fixed the width; ApplyLook and SetCtrlVal resize only labels
    // without it.
    l->setProperty("fixedSize", def.contains("width"));
    c.w = l;
    return look;
}

Look BuildLed(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    const int h = p.handle, id = c.id;
    c.value = def.value("value").toInt(0) != 0;
    c.onColor = ParseColor(def.value("onColor"), 0x00FF00);
    // -1 means no off colour, and PaintLed then darkens the on colour.
    c.offColor = ParseColor(def.value("offColor"), -1);
    c.w = new Painted(h, id, PaintLed, p.w);
    look.width = look.height = 18;
    return look;
}

Look BuildColornum(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    const int h = p.handle, id = c.id;
    auto *b = new FaceButton(p.w);
    c.value = ParseColor(def.value("value"), 0xFFFFFF);
    QObject::connect(b, &QPushButton::clicked, b, [h, id, b]() {
        Ctrl *cc = FindCtrl(h, id, true);
        if (!cc)
            return;
        // Opens a colour dialog starting at the current value, with the control's label text as
        // title.
        const QColor chosen = QColorDialog::getColor(ToColor(cc->value), b->window(), cc->labelText);
        // Looked up again because the dialog runs its own event loop, during which the control may
        // change or go away.
        cc = FindCtrl(h, id, true);
        // A cancelled dialog gives an invalid colour; that, or an unchanged colour, fires nothing.
        if (!cc || !chosen.isValid() || FromColor(chosen) == cc->value)
            return;
        cc->value = FromColor(chosen);
        ApplyLook(*cc);
        Fire(h, id, EVENT_VAL_CHANGED);
        Fire(h, id, EVENT_COMMIT);
    });
    look.width = 40;
    c.w = b;
    return look;
}

// Colour box, and the decoration behind groups of controls.
Look BuildFill(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    const int h = p.handle, id = c.id;
    // The resource's "color" is the fill: decorations default to transparent, colour boxes to
    // white.
    c.value = ParseColor(def.value("color"), c.kind == Kind::Decoration ? COLOR_TRANSPARENT : 0xFFFFFF);
    // BuildCtrl also stored "color" as the button colour; here the key is the fill value, so that
    // entry is removed.
    c.colors.erase(COLOR_BUTTON);
    c.w = new Painted(h, id, PaintFill, p.w);
    // Only a decoration without label text goes without a separate label.
    look.ownLabel = c.kind == Kind::Decoration && c.labelText.isEmpty();
    return look;
}

Look BuildPicture(Panel &p, Ctrl &c, const QJsonObject &def)
{
    Look look;
    auto *l = new QLabel(p.w);
    l->setAlignment(Qt::AlignCenter);
    c.w = l;
    if (def.contains("file"))
        DisplayImageFile(p.handle, c.id, (resDir + "/" + def.value("file").toString()).toStdString());
    return look;
}

Look BuildKind(Panel &p, Ctrl &c, const QJsonObject &def)
{
    switch (c.kind) {
    case Kind::Button:
    case Kind::Toggle:
    case Kind::Switch:
    case Kind::Checkbox:
        return BuildButton(p, c, def);
    case Kind::Numeric:
        return BuildNumeric(p, c, def);
    case Kind::Slide:
        return BuildSlide(p, c, def);
    case Kind::Ring:
        return BuildRing(p, c, def);
    case Kind::String:
        return BuildString(p, c, def);
    case Kind::Textbox:
        return BuildTextbox(p, c, def);
    case Kind::Textmsg:
        return BuildTextmsg(p, c, def);
    case Kind::Led:
        return BuildLed(p, c, def);
    case Kind::Colornum:
        return BuildColornum(p, c, def);
    case Kind::Colorbox:
    case Kind::Decoration:
        return BuildFill(p, c, def);
    case Kind::Picture:
        return BuildPicture(p, c, def);
    case Kind::Table:
        BuildTable(p, c, def);
        // Tables, graphs and strip charts are built elsewhere and default to 300 by 200, with a
        // separate label.
        return {300, 200};
    case Kind::Graph:
        BuildGraph(p, c, def);
        return {300, 200};
    case Kind::Strip:
        BuildStrip(p, c, def);
        return {300, 200};
    }
    // Any kind not listed gets the default Look.
    return {};
}

} // namespace

void BuildCtrl(Panel &p, Ctrl &c, const QJsonObject &def)
{
    const Kind kind = c.kind;
    c.labelText = def.value("label").toString();
    c.labelPos = def.value("labelPos").toString("top");
    c.visible = def.value("visible").toBool(true);
    c.dimmed = def.value("dimmed").toBool(false);
    // LEDs and text messages are indicators unless the resource says otherwise.
    c.indicator = def.value("indicator").toBool(kind == Kind::Led || kind == Kind::Textmsg);
    c.min = def.value("min").toDouble(0);
    // The default maximum is 1000 for slides and 65535 for other controls.
    c.max = def.value("max").toDouble(kind == Kind::Slide ? 1000 : 65535);
    c.precision = def.value("precision").toInt(0);
    c.pointSize = def.value("pointSize").toInt(0);
    // Only keys the resource gives become overrides; missing ones fall back to the defaults in
    // ApplyLook and GetCtrlColor.
    if (def.contains("color"))
        c.colors[COLOR_BUTTON] = ParseColor(def.value("color"), defaultButtonFace);
    if (def.contains("textBg"))
        c.colors[COLOR_TEXT_BG] = ParseColor(def.value("textBg"), 0xFFFFFF);
    if (def.contains("labelBg"))
        c.colors[COLOR_LABEL_BG] = ParseColor(def.value("labelBg"), COLOR_TRANSPARENT);
    if (def.contains("textColor"))
        c.colors[COLOR_TEXT] = ParseColor(def.value("textColor"), 0);

    const Look look = BuildKind(p, c, def);
    // A builder that made no widget ends the build here.
    if (!c.w)
        return;
    c.w->move(def.value("left").toInt(0), def.value("top").toInt(0));
    // Text messages without a resource width are sized to their text; everything else takes the
    // resource size or the kind's default.
    if (kind == Kind::Textmsg && !def.contains("width"))
        c.w->adjustSize();
    else
        c.w->resize(def.value("width").toInt(look.width), def.value("height").toInt(look.height));
    // Laid out after the resize, since the slide's parts are sized from the container.
    if (kind == Kind::Slide)
        LayOutSlide(c);
    // Decorations go to the bottom of the stacking order, behind the controls they group.
    if (kind == Kind::Decoration)
        c.w->lower();
    if (!look.ownLabel) {
        c.label = new QLabel(p.w);
        // The label lets clicks pass through to whatever lies under it.
        c.label->setAttribute(Qt::WA_TransparentForMouseEvents);
        new LabelPlacer(p.handle, c.id, c.label);
    }
    // Makes the widget read-only or editable to match c.indicator, and for slides chooses between
    // slider and bar.
    SetCtrlIndicator(p.handle, c.id, c.indicator);
    ApplyLook(c);
    c.w->setEnabled(!c.dimmed);
    if (c.label)
        c.label->setEnabled(!c.dimmed);
    c.w->setVisible(c.visible);
    // Placed last, once geometry, visibility and look are final.
    PlaceLabel(c);
}

} // namespace uitk

// ---- values ----

void SetCtrlVal(int panel, int control, int value)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return;
    const Kind k = c->kind;
    if (holdsNumber(k)) {
        // Set as a number; values outside the range widen the box and get the outside mark.
        setNumeric(*c, value);
    } else if (k == Kind::Ring) {
        setRing(static_cast<QComboBox *>(c->w), value);
    } else if (k == Kind::Toggle || k == Kind::Switch || k == Kind::Checkbox) {
        auto *b = static_cast<QAbstractButton *>(c->w);
        QSignalBlocker bl(b);
        // The raw value is stored, so a switch set to a code such as 5 stays on and shows "code
        // 5".
        c->value = value;
        b->setChecked(value != 0);
        setSwitchText(*c);
    } else if (k == Kind::Led) {
        // The LED is repainted only when its on/off state changes; the stored value is always 0 or
        // 1.
        if (c->value != (value != 0))
            c->w->update();
        c->value = value != 0;
    } else if (holdsColor(k)) {
        // The colour is the value; ApplyLook repaints the face or fill.
        c->value = value;
        ApplyLook(*c);
    } else if (holdsText(k)) {
        // Text controls show the number as decimal text.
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
    if (holdsNumber(c->kind))
        setNumeric(*c, value);
    else if (holdsText(c->kind))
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
    const Kind k = c->kind;
    if (k == Kind::String) {
        if (c->password) {
            PasswordSetValue(panel, control, text);
        } else if (c->combo) {
            QSignalBlocker b(c->combo);
            c->combo->setEditText(t);
        } else {
            QSignalBlocker b(c->edit);
            c->edit->setText(t);
        }
        // Recorded as committed, so leaving the field afterwards fires no commit for text the
        // program set.
        c->lastCommitted = t;
    } else if (k == Kind::Textbox) {
        static_cast<QPlainTextEdit *>(c->w)->setPlainText(t);
    } else if (k == Kind::Textmsg) {
        static_cast<QLabel *>(c->w)->setText(t);
        if (!c->w->property("fixedSize").toBool())
            c->w->adjustSize();
    } else if (holdsNumber(k)) {
        // Text that is not a number is read as 0.
        setNumeric(*c, t.toDouble());
    } else {
        // Other kinds go through the int setter, so a ring given "3" selects the item whose value
        // is 3.
        SetCtrlVal(panel, control, t.toInt());
    }
}

int GetCtrlInt(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return 0;
    const Kind k = c->kind;
    if (holdsNumber(k))
        return int(numericBox(*c)->value()); // truncation toward zero, as the program converts
    if (k == Kind::Ring) {
        auto *cb = static_cast<QComboBox *>(c->w);
        // A ring with nothing selected reads 0; an extra item reads its code.
        return cb->currentIndex() >= 0 ? cb->currentData().toInt() : 0;
    }
    if (k == Kind::Toggle || k == Kind::Switch || k == Kind::Checkbox)
        return static_cast<QAbstractButton *>(c->w)->isChecked() ? (c->value ? c->value : 1) : 0;
    if (k == Kind::Led || holdsColor(k))
        return c->value;
    // Trimmed and read as an integer; text that is not one, such as "12.5", gives 0.
    if (holdsText(k))
        return QString::fromStdString(GetCtrlString(panel, control)).trimmed().toInt();
    return c->value; // buttons, pictures, graphs, tables: no value of their own
}

double GetCtrlDouble(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return 0;
    if (holdsNumber(c->kind))
        return numericBox(*c)->value();
    // Text controls are read as decimal numbers; other kinds go through GetCtrlInt.
    if (holdsText(c->kind))
        return QString::fromStdString(GetCtrlString(panel, control)).trimmed().toDouble();
    return GetCtrlInt(panel, control);
}

std::string GetCtrlString(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return std::string();
    const Kind k = c->kind;
    if (k == Kind::String) {
        // Password fields return the stored text, not the line edit's.
        if (c->password)
            return c->pwText.toStdString();
        return (c->combo ? c->combo->currentText() : c->edit->text()).toStdString();
    }
    if (k == Kind::Textbox)
        return static_cast<QPlainTextEdit *>(c->w)->toPlainText().toStdString();
    if (k == Kind::Textmsg)
        return static_cast<QLabel *>(c->w)->text().toStdString();
    // The box's text, prefix and suffix included, after any pending value is applied.
    if (holdsNumber(k))
        return numericBox(*c)->text().trimmed().toStdString();
    // An extra item reads as its "code N" text.
    if (k == Kind::Ring)
        return static_cast<QComboBox *>(c->w)->currentText().toStdString();
    // Other kinds read as their integer value in decimal.
    return std::to_string(GetCtrlInt(panel, control));
}

void ResetTextBox(int panel, int control, const std::string &text)
{
    // Same as setting the value from text.
    SetCtrlVal(panel, control, text);
}

// ---- attributes ----

void SetCtrlDimmed(int panel, int control, bool dimmed)
{
    // Dimming a control on a panel not yet made (the transfer controls around every operation)
    // does not make the panel.
    if (UnbuiltControl(panel, control)) {
        // Recorded on the panel until it is built; IsCtrlDimmed reads it in that time.
        FindPanel(panel)->dimmedBeforeBuilt[control] = dimmed;
        return;
    }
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
    if (const ResCtrl *rc = UnbuiltControl(panel, control)) {
        const auto &early = FindPanel(panel)->dimmedBeforeBuilt;
        auto it = early.find(control);
        // A recorded dimming takes precedence; otherwise the resource's "dimmed", false when
        // absent.
        return it != early.end() ? it->second : rc->def.value("dimmed").toBool(false);
    }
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
    // The label is shown or hidden with its control.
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
    // A control with a separate label relays it out. A button without one shows the label as its
    // text. A text message takes the label as its shown text.
    if (c->label)
        PlaceLabel(*c);
    else if (auto *b = qobject_cast<QAbstractButton *>(c->w); b && c->kind != Kind::Colornum)
        b->setText(c->labelText);
    else if (c->kind == Kind::Textmsg)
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
        // Slides never show arrows; numeric boxes show them only when they are not indicators.
        box->setButtonSymbols(indicator || c->kind == Kind::Slide ? QAbstractSpinBox::NoButtons
                                                               : QAbstractSpinBox::UpDownArrows);
        box->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
    }
    if (c->kind == Kind::Slide) {
        // An indicator shows a bar without a handle, so there is nothing to drag.
        QSlider *s = c->w->findChild<QSlider *>();
        s->setFocusPolicy(indicator ? Qt::NoFocus : Qt::StrongFocus);
        s->setVisible(!indicator);
        FillBar::In(c->w)->setVisible(indicator);
        // follow sets only the visible one of slider and bar, so the newly shown one is brought up
        // to the current value.
        rangeBox(*c)->follow(rangeBox(*c)->value());
    }
    if (c->edit)
        c->edit->setReadOnly(indicator);
    if (auto *t = qobject_cast<QPlainTextEdit *>(c->w))
        t->setReadOnly(indicator);
    // Display-only kinds and spin boxes keep the focus policy already set; other widgets take no
    // focus as indicators.
    if (c->kind != Kind::Textmsg && c->kind != Kind::Picture && c->kind != Kind::Decoration && c->kind != Kind::Colorbox &&
        c->kind != Kind::Led && !numericBox(*c))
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
    // Arguments come as top, left, but move takes x, y.
    c->w->move(left, top);
    // The label follows the control.
    PlaceLabel(*c);
}

void GetCtrlPos(int panel, int control, int *top, int *left)
{
    Ctrl *c = FindCtrl(panel, control);
    // Either pointer may be null; a missing control reports 0, 0.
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
    int *slot = nullptr;
    // COLOR_FRAME is the on colour for an LED and the fill for a colour box or decoration; other
    // roles are kept in the colours map.
    if (role == COLOR_FRAME && c->kind == Kind::Led)
        slot = &c->onColor;
    else if (role == COLOR_FRAME && (c->kind == Kind::Colorbox || c->kind == Kind::Decoration))
        slot = &c->value;
    // The colour box follows every live frame: an unchanged colour is not restyled.
    if (slot ? *slot == rgb : c->colors.count(role) && c->colors[role] == rgb)
        return;
    (slot ? *slot : c->colors[role]) = rgb;
    ApplyLook(*c);
}

int GetCtrlColor(int panel, int control, UiColorRole role)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return 0;
    if (role == COLOR_FRAME && c->kind == Kind::Led)
        return c->onColor;
    if (role == COLOR_FRAME && (c->kind == Kind::Colorbox || c->kind == Kind::Decoration))
        return c->value;
    auto it = c->colors.find(role);
    if (it != c->colors.end())
        return it->second;
    // Defaults for roles the control does not override: the button face grey, black text, a white
    // text background (transparent for text messages), and transparent otherwise.
    switch (role) {
    case COLOR_BUTTON:
        return defaultButtonFace;
    case COLOR_TEXT:
        return 0;
    case COLOR_TEXT_BG:
        return c->kind == Kind::Textmsg ? COLOR_TRANSPARENT : 0xFFFFFF;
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
    // ApplyLook starts from the widget's current font, so an empty family or a size of 0 or less
    // keeps what it already has.
    ApplyLook(*c);
}

bool DisplayImageFile(int panel, int control, const std::string &path)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c || c->kind != Kind::Picture)
        return false;
    const QString file = QString::fromStdString(path);
    // Read by the format its name gives first: finding a reader by content loads every image
    // plugin, which cost the main window's logo a few milliseconds of start-up.
    const QFileInfo info(file);
    // Paths that are not an existing file return false before any reading.
    if (!info.isFile())
        return false;
    QImageReader byName(file, info.suffix().toLatin1());
    // Only the suffix's format is tried; pm.load below, which detects the format, runs only if
    // that read fails.
    byName.setAutoDetectImageFormat(false);
    QPixmap pm = QPixmap::fromImage(byName.read());
    if (pm.isNull() && !pm.load(file))
        return false;
    auto *l = static_cast<QLabel *>(c->w);
    const QSize box = l->size();
    // Scaled to fit the label with its aspect ratio kept; a label with no real size yet gets the
    // image unscaled.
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
    // A negative or too large index inserts after the last real item, so an extra "code N" item
    // stays last.
    cb->insertItem(index < 0 ? ringItems(cb) : std::min(index, ringItems(cb)), QString::fromStdString(label), value);
}

void RingReplaceItem(int panel, int control, int index, const std::string &label, int value)
{
    QComboBox *cb = ring(panel, control);
    // The index is checked against all items, so the extra item can be replaced as well.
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
    // A negative count deletes through the last real item, leaving the extra one. Example: 5 items
    // plus an extra, index 2: 3 are removed.
    RemoveItems(cb, index, count < 0 ? std::max(0, ringItems(cb) - index) : count);
}

int RingItemCount(int panel, int control)
{
    QComboBox *cb = ring(panel, control);
    // The extra "code N" item is not counted.
    return cb ? ringItems(cb) : 0;
}

std::string RingItemLabel(int panel, int control, int index)
{
    QComboBox *cb = ring(panel, control);
    // An index out of range gives empty text; RingItemValue gives 0.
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
    // -1 when there is no ring or nothing is selected.
    return cb ? cb->currentIndex() : -1;
}

void RingSetIndex(int panel, int control, int index)
{
    QComboBox *cb = ring(panel, control);
    if (!cb || index < 0 || index >= cb->count())
        return;
    // Set with signals blocked, so no commit fires.
    QSignalBlocker b(cb);
    cb->setCurrentIndex(index);
}
