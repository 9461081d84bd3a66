// The toolkit's dot graphs by how many dots they already hold: adding one dot and moving the cursor
// to it (the common case, share of the 10 ms frame pause), the rare whole repaint when the axes move
// (share of the ~50 ms a frame may block at worst), and one drag step of a snapping cursor.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <qcustomplot.h>

#define TINCTOR_UIR_PATH TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"
#include "bench/live_measure.h"
#include "panels/navigation.h"

namespace {

const double blockBound = 0.050;

QCustomPlot *GraphWidget(int panel, int control)
{
    int top = 0, left = 0;
    GetCtrlPos(panel, control, &top, &left);
    for (QObject *o : static_cast<QWidget *>(PanelWidget(panel))->children())
        if (auto *w = qobject_cast<QCustomPlot *>(o); w && w->pos() == QPoint(left, top))
            return w;
    return nullptr;
}

// Teach panel 2 shown with `held` dots spread over its X/Y graph.
QCustomPlot *HeldDots(int held)
{
    ShowChildPanelDisp(4);
    DeleteGraphPlots(teachpanel2, TEACHP2_GRAPHXY, true);
    for (int k = 0; k < held; ++k)
        PlotPoint(teachpanel2, TEACHP2_GRAPHXY, 100 + k % 3897, 150 + (k * 7) % 3889, 0xFF0000);
    QApplication::processEvents();
    return GraphWidget(teachpanel2, TEACHP2_GRAPHXY);
}

// Seconds per iteration of step(plot, k), k = 0, 1, ..., with range(0) dots held.
template <class Step>
double PerIteration(benchmark::State &state, Step step)
{
    ProgramPanels program;
    QCustomPlot *plot = program.started ? HeldDots(int(state.range(0))) : nullptr;
    if (!plot) {
        state.SkipWithError("the program's panels or the X/Y graph of teach panel 2 did not load");
        return 0;
    }
    int k = 0;
    const double t0 = Timer();
    for (auto _ : state) {
        step(plot, k++);
        QApplication::processEvents(); // the queued replot
        QApplication::processEvents(); // the repaint it posts
    }
    return (Timer() - t0) / double(state.iterations());
}

void BM_AddDot(benchmark::State &state)
{
    state.counters["share_of_pause"] = PerIteration(state, [](QCustomPlot *, int k) {
        const double x = 200 + k % 3001, y = 300 + (k * 13) % 2999;
        PlotPoint(teachpanel2, TEACHP2_GRAPHXY, x, y, 0xFF0000);
        SetGraphCursor(teachpanel2, TEACHP2_GRAPHXY, 1, x, y);
    }) / framePause;
}
BENCHMARK(BM_AddDot)->ArgName("held")->Arg(0)->Arg(10000)->Arg(60000)->MinTime(0.3)->Unit(benchmark::kMillisecond);

void BM_RepaintAllDots(benchmark::State &state)
{
    state.counters["share_of_block_bound"] = PerIteration(state, [](QCustomPlot *plot, int k) {
        SetAxisRange(teachpanel2, TEACHP2_GRAPHXY, AXIS_X, 0, 4096 + k % 2);
        plot->replot();
    }) / blockBound;
}
BENCHMARK(BM_RepaintAllDots)->ArgName("held")->Arg(0)->Arg(10000)->Arg(60000)->MinTime(0.3)->Unit(benchmark::kMillisecond);

void BM_DragSnappingCursor(benchmark::State &state)
{
    state.counters["share_of_pause"] = PerIteration(state, [](QCustomPlot *plot, int k) {
        const QPointF at = plot->axisRect()->center() + QPointF(k % 40, (k * 3) % 40);
        const QEvent::Type type = k == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove;
        QMouseEvent e(type, at, plot->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(plot, &e);
    }) / framePause;
}
BENCHMARK(BM_DragSnappingCursor)->ArgName("held")->Arg(0)->Arg(10000)->Arg(60000)->MinTime(0.3)->Unit(benchmark::kMillisecond);

} // namespace

TINCTOR_BENCH_MAIN()
