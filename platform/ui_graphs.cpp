// XY graphs and strip charts over QCustomPlot.
#include "platform/popup.h"
#include "platform/uiwidgets.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>
#include <QKeyEvent>
#include <QTimer>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <qcustomplot.h>
#include <cmath>
#include <limits>

using namespace uitk;

namespace {

GraphState *graphOf(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->graph ? c->graph.get() : nullptr;
}

StripState *stripOf(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    return c && c->strip ? c->strip.get() : nullptr;
}

QCustomPlot *plotOf(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return nullptr;
    if (c->graph)
        return c->graph->plot;
    if (c->strip)
        return c->strip->plot;
    return nullptr;
}

// Live frames change a plot up to 100 times a second, far more often than anyone can follow, and
// each repaint draws the whole plot. A change is drawn on the next turn of the event loop, right
// after the updates of its frame, once repaintGap has passed since the last repaint; sooner
// changes wait for a later one, and a single-shot timer draws the latest state when no further
// change comes. Hidden plots (the graphs of the graph panel not chosen, the views of the data
// panel not selected) skip their repaints and catch up once when they are shown.
const int repaintGap = 25;  // ms
const char *const cursorLayer = "overlay"; // buffered apart in plots with cursors only
const int repaintLate = 12; // ms after the gap: later than the next frame's change, so repaints keep to the frames

class Repainter : public QObject {
public:
    explicit Repainter(QCustomPlot *plot) : QObject(plot), plot(plot)
    {
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        connect(&timer, &QTimer::timeout, this, [this] { DrawNow(); });
        plot->installEventFilter(this);
        all()[plot] = this;
    }
    ~Repainter() override { all().erase(plot); }

    static Repainter *Of(QCustomPlot *plot)
    {
        auto it = all().find(plot);
        return it == all().end() ? nullptr : it->second;
    }
    static std::map<QCustomPlot *, Repainter *> &all()
    {
        static std::map<QCustomPlot *, Repainter *> repainters;
        return repainters;
    }

    // cursorOnly: only a cursor moved, and cursors have a layer of their own to redraw alone.
    void Request(bool cursorOnly = false)
    {
        full = full || !cursorOnly;
        if (!plot->isVisible() || (timer.isActive() && timer.interval() == 0))
            return;
        const qint64 since = drawn.isValid() ? drawn.elapsed() : repaintGap;
        if (since >= repaintGap)
            timer.start(0);
        else if (!timer.isActive())
            timer.start(int(repaintGap - since + repaintLate));
    }
    void DrawNow()
    {
        timer.stop();
        if (!plot->isVisible())
            return; // drawn when shown
        drawn.start();
        resized = false;
        // Queued: drawn on the screen in the window's own repaint, with the frame's other displays.
        if (full)
            plot->replot(QCustomPlot::rpQueuedRefresh);
        else
            plot->layer(cursorLayer)->replot();
        full = false;
    }
    bool Pending() const { return timer.isActive(); }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize) {
            // Laid out now, drawn with the next repaint: QCustomPlot would draw at once, and at
            // start-up most plots are sized only to be hidden again.
            plot->setViewport(plot->rect());
            resized = true;
            Request();
            return true;
        }
        if (e->type() == QEvent::Paint && resized)
            DrawNow(); // never the old picture at the new size
        if (e->type() == QEvent::Show) {
            // Drawn at the pixel ratio of the screen it shows on, so it is as sharp as the text.
            if (plot->bufferDevicePixelRatio() != plot->devicePixelRatioF())
                plot->setBufferDevicePixelRatio(plot->devicePixelRatioF());
            Request();
        }
        return false;
    }

private:
    QCustomPlot *plot;
    QTimer timer;
    QElapsedTimer drawn;
    bool full = true;
    bool resized = false;
};

QCustomPlot *newPlot(Panel &p, const QJsonObject &def)
{
    auto *plot = new QCustomPlot(p.w);
    // Its own first replot, queued by the constructor, would draw every plot at start-up, hidden
    // ones too; a plot draws anyway when it is first shown and sized.
    QCoreApplication::removePostedEvents(plot, QEvent::MetaCall);
    new Repainter(plot); // first: it keeps the resize from QCustomPlot, filters added later still see it
    // QCustomPlot buffers its overlay layer apart by default: a second buffer to clear and blend
    // on every replot, and to fill at start-up. Only plots with cursors keep it.
    plot->layer(cursorLayer)->setMode(QCPLayer::lmLogical);
    plot->setPlottingHint(QCP::phFastPolylines, true);
    plot->setNoAntialiasingOnDrag(true);
    plot->xAxis->setLabel(def.value("xLabel").toString());
    plot->yAxis->setLabel(def.value("yLabel").toString());
    QFont f = plot->font();
    f.setPointSize(std::max(6, f.pointSize() - 1));
    plot->xAxis->setTickLabelFont(f);
    plot->yAxis->setTickLabelFont(f);
    plot->xAxis->setLabelFont(f);
    plot->yAxis->setLabelFont(f);
    plot->setBackground(QColor(0xD4, 0xD0, 0xC8));
    plot->axisRect()->setBackground(Qt::white);
    plot->axisRect()->setAutoMargins(QCP::msLeft | QCP::msBottom);
    plot->axisRect()->setMargins(QMargins(0, 6, 8, 0));
    return plot;
}

QPen pen(int rgb)
{
    return QPen(ToColor(rgb), 1);
}

QCPScatterStyle dotStyle(int rgb)
{
    return QCPScatterStyle(QCPScatterStyle::ssDisc, ToColor(rgb), 4);
}

QCPCurve *newCurve(QCustomPlot *plot, int rgb, bool points)
{
    auto *cv = new QCPCurve(plot->xAxis, plot->yAxis);
    cv->setPen(pen(rgb));
    if (points) {
        cv->setLineStyle(QCPCurve::lsNone);
        cv->setScatterStyle(dotStyle(rgb));
    }
    return cv;
}

} // namespace

namespace uitk {

// PlotPoint dots and PlotLine segments, painted once each into an image kept between repaints: a
// recording adds one per frame to tens of thousands, and drawing them all on every repaint made
// each frame cost more the longer the recording ran. The image is painted anew only when the
// axes, the plot area or the pixel ratio change.
class PlotCanvas : public QCPLayerable {
public:
    struct Dot {
        double x, y;
        int rgb;
    };
    std::vector<Dot> dots;

    explicit PlotCanvas(QCustomPlot *plot) : QCPLayerable(plot) {}

    void AddDot(double x, double y, int rgb)
    {
        marks.push_back({nullptr, int(dots.size())});
        dots.push_back({x, y, rgb});
    }
    // The segment that ends at the newest point of the run; the curve keeps the data (the cursor
    // snaps to it and the CSV is saved from it) but leaves the drawing to the canvas.
    void AddSegment(QCPCurve *run)
    {
        run->setVisible(false);
        marks.push_back({run, run->dataCount() - 1});
    }

protected:
    void applyDefaultAntialiasingHint(QCPPainter *) const override {}
    QRect clipRect() const override { return mParentPlot->axisRect()->rect(); }

    void draw(QCPPainter *painter) override
    {
        QCPAxis *xAxis = mParentPlot->xAxis, *yAxis = mParentPlot->yAxis;
        // Where a layer lets its layerables paint: one pixel above the axis rect.
        const QRect area = clipRect().translated(0, -1);
        const double dpr = mParentPlot->bufferDevicePixelRatio();
        if (area != paintedArea || dpr != paintedDpr || xAxis->range() != paintedX || yAxis->range() != paintedY ||
            painted > marks.size()) {
            image = QImage(area.size() * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            sprites.clear();
            painted = 0;
            paintedArea = area;
            paintedDpr = dpr;
            paintedX = xAxis->range();
            paintedY = yAxis->range();
        }
        if (painted < marks.size()) {
            QCPPainter p(&image);
            p.translate(-area.topLeft());
            const QRectF near = QRectF(area).adjusted(-spriteHalf, -spriteHalf, spriteHalf, spriteHalf);
            auto pixel = [&](double x, double y) { return QPointF(xAxis->coordToPixel(x), yAxis->coordToPixel(y)); };
            for (; painted < marks.size(); ++painted) {
                const Mark &m = marks[painted];
                if (m.run) {
                    const auto end = m.run->data()->constBegin() + m.index;
                    const QPointF a = pixel((end - 1)->key, (end - 1)->value), b = pixel(end->key, end->value);
                    if (!finite(a) || !finite(b) || !near.intersects(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1)))
                        continue; // off the plot area, or NaN
                    DrawSegment(&p, m.run, QLineF(a, b));
                } else {
                    const Dot &d = dots[m.index];
                    const QPointF at = pixel(d.x, d.y);
                    if (!finite(at) || !near.contains(at))
                        continue;
                    p.setAntialiasing(false);
                    p.drawImage(QPointF(std::round(at.x()) - spriteHalf, std::round(at.y()) - spriteHalf), sprite(d.rgb));
                }
            }
        }
        painter->drawImage(area.topLeft(), image);
    }

private:
    static constexpr int spriteHalf = 4;
    struct Mark {
        QCPCurve *run; // null: a dot, dots[index]
        int index;     // the run's point the segment ends at
    };
    std::vector<Mark> marks;
    QImage image;
    size_t painted = 0;
    QRect paintedArea;
    double paintedDpr = 0;
    QCPRange paintedX, paintedY;
    std::map<int, QImage> sprites;

    static bool finite(const QPointF &p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

    // As the curve would draw it with fast polylines: its antialiasing, a 1-px pen made cosmetic.
    void DrawSegment(QCPPainter *p, const QCPCurve *run, const QLineF &line) const
    {
        applyAntialiasingHint(p, run->antialiased(), QCP::aePlottables);
        QPen linePen = run->pen();
        if (qFuzzyCompare(linePen.widthF(), 1.0))
            linePen.setWidth(0);
        p->setPen(linePen);
        p->drawLine(line);
    }

    // One dot as a scatter of the plot would draw it, centred on a pixel corner.
    const QImage &sprite(int rgb)
    {
        QImage &img = sprites[rgb];
        if (img.isNull()) {
            img = QImage(QSize(2 * spriteHalf, 2 * spriteHalf) * paintedDpr, QImage::Format_ARGB32_Premultiplied);
            img.setDevicePixelRatio(paintedDpr);
            img.fill(Qt::transparent);
            QCPPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            const QCPScatterStyle style = dotStyle(rgb);
            style.applyTo(&p, pen(rgb));
            style.drawShape(&p, spriteHalf, spriteHalf);
        }
        return img;
    }
};

} // namespace uitk

namespace {

PlotCanvas &CanvasOf(GraphState &g)
{
    if (!g.canvas)
        g.canvas = new PlotCanvas(g.plot);
    return *g.canvas;
}

// The plotted data point nearest to a pixel position; false when nothing is plotted.
bool nearestPoint(const GraphState &g, const QPointF &px, double *x, double *y)
{
    QCustomPlot *plot = g.plot;
    double best = std::numeric_limits<double>::max();
    bool found = false;
    auto consider = [&](double kx, double vy) {
        if (std::isnan(kx) || std::isnan(vy))
            return;
        const double dx = plot->xAxis->coordToPixel(kx) - px.x(), dy = plot->yAxis->coordToPixel(vy) - px.y();
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            *x = kx;
            *y = vy;
            found = true;
        }
    };
    for (int i = 0; i < plot->plottableCount(); ++i) {
        QCPAbstractPlottable *pl = plot->plottable(i);
        if (auto *cv = qobject_cast<QCPCurve *>(pl)) {
            for (auto it = cv->data()->constBegin(); it != cv->data()->constEnd(); ++it)
                consider(it->key, it->value);
        } else if (auto *g = qobject_cast<QCPGraph *>(pl)) {
            for (auto it = g->data()->constBegin(); it != g->data()->constEnd(); ++it)
                consider(it->key, it->value);
        }
    }
    if (g.canvas)
        for (const PlotCanvas::Dot &d : g.canvas->dots)
            consider(d.x, d.y);
    return found;
}

void moveCursorTo(GraphState &g, int cursor, const QPointF &px)
{
    double x = g.plot->xAxis->pixelToCoord(px.x()), y = g.plot->yAxis->pixelToCoord(px.y());
    if (g.snap)
        nearestPoint(g, px, &x, &y);
    g.cursors[cursor]->position->setCoords(x, y);
    Repainter::Of(g.plot)->Request(true);
}

// Doubles the span away from the other end until v fits, so the range stays readable.
void growToFit(QCPAxis *axis, double v)
{
    QCPRange r = axis->range();
    if (!std::isfinite(v) || r.contains(v))
        return;
    for (int i = 0; i < 64 && !r.contains(v); ++i) {
        const double span = r.size() > 0 ? r.size() : 1;
        if (v > r.upper)
            r.upper += span;
        else
            r.lower -= span;
    }
    axis->setRange(r);
}

void fitPoints(GraphState &g, const double *x, const double *y, int count)
{
    for (int i = 0; i < count; ++i) {
        if (g.growX)
            growToFit(g.plot->xAxis, x[i]);
        if (g.growY)
            growToFit(g.plot->yAxis, y[i]);
    }
}

int addPlot(GraphState &g)
{
    Replot(g.plot);
    return ++g.plotCount;
}

void showStrip(StripState &s)
{
    for (int t = 0; t < s.traces; ++t) {
        QVector<double> keys, values;
        keys.reserve(int(s.data[t].size()));
        values.reserve(int(s.data[t].size()));
        int k = 0;
        for (double v : s.data[t]) {
            keys.push_back(k++);
            values.push_back(v);
        }
        s.plot->graph(t)->setData(keys, values, true);
    }
    Replot(s.plot);
}

// ---- saving ------------------------------------------------------------------------------------

QString lastSaveDir; // the dialog opens where the operator saved last

enum SaveWhat { SAVE_BY_NAME, SAVE_PICTURE, SAVE_DATA };

// Asks for a file and saves the graph there; a failure is told to the operator.
void SaveGraphAsked(int panel, int control, SaveWhat what)
{
    const QString base = QString::fromStdString(CtrlName(panel, control)).toLower();
    FileSelectOptions opts;
    opts.startPath = (lastSaveDir.isEmpty() ? QDir::currentPath() : lastSaveDir).toStdString();
    opts.defaultName = (base + (what == SAVE_DATA ? ".csv" : ".png")).toStdString();
    opts.filter = what == SAVE_PICTURE ? "*.png" : what == SAVE_DATA ? "*.csv" : "*.png *.csv";
    opts.title = what == SAVE_DATA ? "Save graph data" : "Save graph";
    std::string path;
    if (FileSelectPopup(opts, &path) == FILE_NONE)
        return;
    QFileInfo info(QString::fromStdString(path));
    lastSaveDir = info.absolutePath();
    bool data = what == SAVE_DATA;
    if (what == SAVE_BY_NAME)
        data = info.suffix().compare("csv", Qt::CaseInsensitive) == 0;
    if (info.suffix().isEmpty())
        path += data ? ".csv" : ".png";
    std::string error;
    const bool saved = data ? SaveGraphData(panel, control, path, &error) : SaveGraphImage(panel, control, path, &error);
    if (!saved)
        MessagePopup("ATTENTION!", " The graph could not be saved: \n " + error + " ");
}

// The small button in the plot's top right corner with the two ways of saving; a left click opens
// it, the right click stays the graph's info.
class SaveButton : public QToolButton {
public:
    SaveButton(QCustomPlot *plot, int panel, int control)
        : QToolButton(plot), plot_(plot), panel_(panel), control_(control)
    {
        setText(QString::fromUtf8("\u2261"));
        setToolTip("Save picture or data (Ctrl+S)");
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(true);
        setPopupMode(QToolButton::InstantPopup);
        plot->installEventFilter(this);
        Follow();
    }

protected:
    // The menu is made at the first press: most plots are never saved from.
    void mousePressEvent(QMouseEvent *e) override
    {
        if (!menu()) {
            auto *m = new QMenu(this);
            const int panel = panel_, control = control_;
            m->addAction("Save picture (PNG)...", [panel, control] { SaveGraphAsked(panel, control, SAVE_PICTURE); });
            m->addAction("Save data (CSV)...", [panel, control] { SaveGraphAsked(panel, control, SAVE_DATA); });
            setMenu(m);
        }
        QToolButton::mousePressEvent(e);
    }
    // The sign alone, without the menu arrow or padding the corner has no room for; painted, as a
    // style sheet to leave them out made every plot's button a style of its own.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        QStyleOptionToolButton opt;
        initStyleOption(&opt);
        if (opt.state & (QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On))
            p.drawPrimitive(QStyle::PE_PanelButtonTool, opt);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Resize) {
            Follow();
        } else if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) {
            // Ctrl+S while the plot has the focus: the window's own shortcuts do not get it.
            if (static_cast<QKeyEvent *>(e)->matches(QKeySequence::Save)) {
                e->accept();
                if (e->type() == QEvent::KeyPress)
                    SaveGraphAsked(panel_, control_, SAVE_BY_NAME);
                return true;
            }
        }
        return false;
    }

private:
    void Follow()
    {
        const int side = plot_->fontMetrics().height();
        setGeometry(plot_->width() - side - 1, 1, side, side);
    }
    QCustomPlot *plot_;
    int panel_, control_;
};

// Ctrl+S on the focused plot and the corner button: the two routes to saving it.
void AddSaveRoutes(QCustomPlot *plot, int panel, int control)
{
    plot->setFocusPolicy(Qt::ClickFocus);
    new SaveButton(plot, panel, control);
}

QString CsvNumber(double v)
{
    return QString::number(v, 'g', 12);
}

// Every plotted point of a graph, per data plot, NaN gaps left out.
std::vector<std::vector<QPointF>> GraphSeries(const GraphState &g)
{
    std::vector<std::vector<QPointF>> series;
    for (int i = 0; i < g.plot->plottableCount(); ++i) {
        std::vector<QPointF> pts;
        QCPAbstractPlottable *pl = g.plot->plottable(i);
        if (auto *cv = qobject_cast<QCPCurve *>(pl)) {
            for (auto it = cv->data()->constBegin(); it != cv->data()->constEnd(); ++it)
                pts.emplace_back(it->key, it->value);
        } else if (auto *gr = qobject_cast<QCPGraph *>(pl)) {
            for (auto it = gr->data()->constBegin(); it != gr->data()->constEnd(); ++it)
                pts.emplace_back(it->key, it->value);
        }
        std::erase_if(pts, [](const QPointF &p) { return std::isnan(p.x()) || std::isnan(p.y()); });
        if (!pts.empty())
            series.push_back(std::move(pts));
    }
    if (g.canvas && !g.canvas->dots.empty()) {
        std::vector<QPointF> pts;
        for (const PlotCanvas::Dot &d : g.canvas->dots)
            pts.emplace_back(d.x, d.y);
        series.push_back(std::move(pts));
    }
    return series;
}

} // namespace

namespace uitk {

void Replot(QCustomPlot *plot)
{
    if (Repainter *r = Repainter::Of(plot))
        r->Request();
}

void FlushGraphRepaints()
{
    for (auto &[plot, r] : Repainter::all())
        if (r->Pending())
            r->DrawNow();
}

void BuildGraph(Panel &p, Ctrl &c, const QJsonObject &def)
{
    auto *plot = newPlot(p, def);
    c.graph = std::make_unique<GraphState>();
    GraphState &g = *c.graph;
    g.plot = plot;
    g.snap = def.value("snap").toBool(false);
    plot->xAxis->setRange(def.value("xMin").toDouble(0), def.value("xMax").toDouble(100));
    plot->yAxis->setRange(def.value("yMin").toDouble(0), def.value("yMax").toDouble(100));
    const QString autoscale = def.value("autoscale").toString();
    g.growX = autoscale.contains('x');
    g.growY = autoscale.contains('y');
    g.homeX[0] = plot->xAxis->range().lower;
    g.homeX[1] = plot->xAxis->range().upper;
    g.homeY[0] = plot->yAxis->range().lower;
    g.homeY[1] = plot->yAxis->range().upper;
    const int cursorColor = ParseColor(def.value("cursorColor"), 0xFF0000);
    // A second buffer costs every repaint a clear and a blend of the whole plot: only for cursors.
    if (def.value("cursors").toInt(0) > 0)
        plot->layer(cursorLayer)->setMode(QCPLayer::lmBuffered);
    for (int i = 0; i < def.value("cursors").toInt(0); ++i) {
        auto *tr = new QCPItemTracer(plot);
        tr->setStyle(QCPItemTracer::tsCrosshair);
        tr->setPen(QPen(ToColor(cursorColor), 1, Qt::DashLine));
        tr->setLayer(cursorLayer);
        tr->position->setType(QCPItemPosition::ptPlotCoords);
        tr->position->setCoords(plot->xAxis->range().center(), plot->yAxis->range().center());
        g.cursors.push_back(tr);
    }
    g.series = def.value("series").toString(c.labelText.isEmpty() ? c.res->name : c.labelText);
    AddSaveRoutes(plot, p.handle, c.id);
    c.w = plot;
}

void BuildStrip(Panel &p, Ctrl &c, const QJsonObject &def)
{
    auto *plot = newPlot(p, def);
    c.strip = std::make_unique<StripState>();
    StripState &s = *c.strip;
    s.plot = plot;
    s.traces = std::max(1, def.value("traces").toInt(1));
    s.pointsPerScreen = std::max(2, def.value("pointsPerScreen").toInt(100));
    s.data.resize(s.traces);
    const QJsonArray colors = def.value("traceColors").toArray();
    static const int fallback[] = {0xFF0000, 0x00C000, 0x0000FF, 0x000000, 0x808080};
    for (int t = 0; t < s.traces; ++t) {
        QCPGraph *gr = plot->addGraph();
        gr->setPen(pen(t < colors.size() ? ParseColor(colors[t], fallback[t % 5]) : fallback[t % 5]));
    }
    plot->xAxis->setRange(0, s.pointsPerScreen - 1);
    plot->yAxis->setRange(def.value("yMin").toDouble(0), def.value("yMax").toDouble(4096));
    for (const QJsonValue &name : def.value("traceNames").toArray())
        s.traceNames << name.toString();
    for (int t = int(s.traceNames.size()); t < s.traces; ++t)
        s.traceNames << QString("trace %1").arg(t + 1);
    AddSaveRoutes(plot, p.handle, c.id);
    c.w = plot;
}

bool GraphMouse(int panel, Ctrl &c, QEvent *e)
{
    GraphState &g = *c.graph;
    auto *me = static_cast<QMouseEvent *>(e);
    const QPointF px = me->position();
    if (g.cursors.empty() || c.dimmed || c.indicator)
        return false;
    if (e->type() == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        if (!g.plot->axisRect()->rect().contains(px.toPoint()))
            return false;
        int best = 0;
        double bestD = std::numeric_limits<double>::max();
        for (int i = 0; i < int(g.cursors.size()); ++i) {
            const QPointF cp = g.cursors[i]->position->pixelPosition();
            const double d = std::hypot(cp.x() - px.x(), cp.y() - px.y());
            if (d < bestD) {
                bestD = d;
                best = i;
            }
        }
        g.dragCursor = best;
        moveCursorTo(g, best, px);
        return true;
    }
    if (g.dragCursor < 0)
        return false;
    if (e->type() == QEvent::MouseMove) {
        moveCursorTo(g, g.dragCursor, px);
        return true;
    }
    if (e->type() == QEvent::MouseButtonRelease && me->button() == Qt::LeftButton) {
        moveCursorTo(g, g.dragCursor, px);
        g.dragCursor = -1;
        Fire(panel, c.id, EVENT_COMMIT);
        return true;
    }
    return false;
}

} // namespace uitk

int PlotXY(int panel, int control, const double *x, const double *y, int count, int rgb, UiPlotStyle style)
{
    GraphState *g = graphOf(panel, control);
    if (!g || count < 0)
        return -1;
    QVector<double> xs(x, x + count), ys(y, y + count);
    QCPCurve *cv = newCurve(g->plot, rgb, style == PLOT_POINTS);
    cv->setData(xs, ys);
    fitPoints(*g, x, y, count);
    return addPlot(*g);
}

int PlotLine(int panel, int control, double x1, double y1, double x2, double y2, int rgb)
{
    GraphState *g = graphOf(panel, control);
    if (!g)
        return -1;
    QCPCurve *&run = g->lineRuns[rgb];
    bool joins = false;
    if (run && !run->data()->isEmpty()) {
        const QCPCurveData &last = *(run->data()->constEnd() - 1);
        joins = last.key == x1 && last.value == y1;
    }
    if (!joins) {
        run = newCurve(g->plot, rgb, false);
        run->addData(x1, y1);
    }
    run->addData(x2, y2);
    CanvasOf(*g).AddSegment(run);
    const double xs[] = {x1, x2}, ys[] = {y1, y2};
    fitPoints(*g, xs, ys, 2);
    return addPlot(*g);
}

int PlotPoint(int panel, int control, double x, double y, int rgb)
{
    GraphState *g = graphOf(panel, control);
    if (!g)
        return -1;
    CanvasOf(*g).AddDot(x, y, rgb);
    fitPoints(*g, &x, &y, 1);
    return addPlot(*g);
}

template <class Item>
static int plotBox(int panel, int control, double x1, double y1, double x2, double y2, int outlineRgb, int fillRgb)
{
    GraphState *g = graphOf(panel, control);
    if (!g)
        return -1;
    auto *item = new Item(g->plot);
    item->topLeft->setCoords(std::min(x1, x2), std::max(y1, y2));
    item->bottomRight->setCoords(std::max(x1, x2), std::min(y1, y2));
    item->setPen(pen(outlineRgb));
    item->setBrush(fillRgb == COLOR_TRANSPARENT ? QBrush(Qt::NoBrush) : QBrush(ToColor(fillRgb)));
    item->setSelectable(false);
    return addPlot(*g);
}

int PlotOval(int panel, int control, double x1, double y1, double x2, double y2, int outlineRgb, int fillRgb)
{
    return plotBox<QCPItemEllipse>(panel, control, x1, y1, x2, y2, outlineRgb, fillRgb);
}

int PlotRectangle(int panel, int control, double x1, double y1, double x2, double y2, int outlineRgb, int fillRgb)
{
    return plotBox<QCPItemRect>(panel, control, x1, y1, x2, y2, outlineRgb, fillRgb);
}

void DeleteGraphPlots(int panel, int control, bool redrawNow)
{
    GraphState *g = graphOf(panel, control);
    if (!g)
        return;
    g->plot->clearPlottables();
    for (int i = g->plot->itemCount() - 1; i >= 0; --i) {
        QCPAbstractItem *it = g->plot->item(i);
        if (std::find(g->cursors.begin(), g->cursors.end(), it) == g->cursors.end())
            g->plot->removeItem(it);
    }
    g->lineRuns.clear();
    delete g->canvas;
    g->canvas = nullptr;
    g->plotCount = 0;
    if (g->growX)
        g->plot->xAxis->setRange(g->homeX[0], g->homeX[1]);
    if (g->growY)
        g->plot->yAxis->setRange(g->homeY[0], g->homeY[1]);
    Repainter *r = Repainter::Of(g->plot);
    r->Request();
    if (redrawNow && g->plot->isVisible())
        r->DrawNow();
}

int GraphPlotCount(int panel, int control)
{
    GraphState *g = graphOf(panel, control);
    return g ? g->plotCount : 0;
}

void SetAxisRange(int panel, int control, UiAxis axis, double min, double max)
{
    QCustomPlot *plot = plotOf(panel, control);
    if (!plot)
        return;
    QCPAxis *a = axis == AXIS_X ? plot->xAxis : plot->yAxis;
    if (a->range().lower == min && a->range().upper == max)
        return; // set on every frame, mostly unchanged
    a->setRange(min, max);
    Replot(plot);
}

void GetAxisRange(int panel, int control, UiAxis axis, double *min, double *max)
{
    QCustomPlot *plot = plotOf(panel, control);
    const QCPRange r = plot ? (axis == AXIS_X ? plot->xAxis : plot->yAxis)->range() : QCPRange(0, 0);
    if (min)
        *min = r.lower;
    if (max)
        *max = r.upper;
}

void SetGraphCursor(int panel, int control, int cursor, double x, double y)
{
    GraphState *g = graphOf(panel, control);
    if (!g || cursor < 1 || cursor > int(g->cursors.size()))
        return;
    QCPItemPosition *pos = g->cursors[cursor - 1]->position;
    if (pos->coords().x() == x && pos->coords().y() == y)
        return; // set on every frame, often unchanged
    pos->setCoords(x, y);
    Repainter::Of(g->plot)->Request(true);
}

void GetGraphCursor(int panel, int control, int cursor, double *x, double *y)
{
    GraphState *g = graphOf(panel, control);
    QPointF pos;
    if (g && cursor >= 1 && cursor <= int(g->cursors.size()))
        pos = g->cursors[cursor - 1]->position->coords();
    if (x)
        *x = pos.x();
    if (y)
        *y = pos.y();
}

void SetStripPointsPerScreen(int panel, int control, int points)
{
    StripState *s = stripOf(panel, control);
    if (!s)
        return;
    s->pointsPerScreen = std::max(2, points);
    s->plot->xAxis->setRange(0, s->pointsPerScreen - 1);
    ClearStripChart(panel, control);
}

void PlotStripChart(int panel, int control, const double *values, int count)
{
    StripState *s = stripOf(panel, control);
    if (!s || count <= 0)
        return;
    const int samples = count / s->traces;
    for (int k = 0; k < samples; ++k)
        for (int t = 0; t < s->traces; ++t)
            s->data[t].push_back(values[k * s->traces + t]);
    for (auto &d : s->data)
        while (int(d.size()) > s->pointsPerScreen)
            d.pop_front();
    showStrip(*s);
}

void ClearStripChart(int panel, int control)
{
    StripState *s = stripOf(panel, control);
    if (!s)
        return;
    for (auto &d : s->data)
        d.clear();
    showStrip(*s);
}

std::vector<double> StripChartTrace(int panel, int control, int trace)
{
    StripState *s = stripOf(panel, control);
    if (!s || trace < 0 || trace >= s->traces)
        return {};
    return std::vector<double>(s->data[trace].begin(), s->data[trace].end());
}

std::string GraphDataCsv(int panel, int control)
{
    Ctrl *c = FindCtrl(panel, control);
    if (!c)
        return {};
    QString out;
    if (c->strip) {
        const StripState &s = *c->strip;
        size_t rows = 0;
        for (const auto &trace : s.data)
            rows = std::max(rows, trace.size());
        out += "point," + s.traceNames.mid(0, s.traces).join(',') + "\n";
        for (size_t i = 0; i < rows; ++i) {
            QStringList row{QString::number(i)};
            for (const auto &trace : s.data)
                row << (i < trace.size() ? CsvNumber(trace[i]) : QString());
            out += row.join(',') + "\n";
        }
    } else if (c->graph) {
        const GraphState &g = *c->graph;
        auto axisName = [](const QCPAxis *a, const char *fallback) {
            return a->label().isEmpty() ? QString(fallback) : a->label();
        };
        out += "series," + axisName(g.plot->xAxis, "x") + "," + axisName(g.plot->yAxis, "y") + "\n";
        const auto series = GraphSeries(g);
        for (size_t k = 0; k < series.size(); ++k) {
            const QString name = series.size() == 1 ? g.series : QString("%1 %2").arg(g.series).arg(k + 1);
            for (const QPointF &pt : series[k])
                out += name + "," + CsvNumber(pt.x()) + "," + CsvNumber(pt.y()) + "\n";
        }
    }
    return out.toStdString();
}

static bool Commit(QSaveFile &file, std::string *error)
{
    if (file.commit())
        return true;
    if (error)
        *error = file.errorString().toStdString();
    return false;
}

bool SaveGraphData(int panel, int control, const std::string &path, std::string *error)
{
    if (!plotOf(panel, control)) {
        if (error)
            *error = "no graph";
        return false;
    }
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    const std::string csv = GraphDataCsv(panel, control);
    file.write(csv.data(), qint64(csv.size()));
    return Commit(file, error);
}

bool SaveGraphImage(int panel, int control, const std::string &path, std::string *error)
{
    QCustomPlot *plot = plotOf(panel, control);
    if (!plot) {
        if (error)
            *error = "no graph";
        return false;
    }
    // Drawn anew at the screen's pixel ratio, so the picture is as sharp as the plot on screen.
    const QPixmap picture = plot->toPixmap(plot->width(), plot->height(), plot->devicePixelRatioF());
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG")) {
        if (error)
            *error = file.errorString().toStdString();
        return false;
    }
    return Commit(file, error);
}
