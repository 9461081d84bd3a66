// The graphs per frame: SetPanelData + ShowGraph and the repaint they cause, for each SOURCE view
// in a 2-D and a 3-D calculation mode, as a share of the 10 ms pause between frames; and the live
// loop against tinctor-sim with that view shown, as a share of its bound and of the same loop
// without graphs.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>

#define TINCTOR_UIR_PATH TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"
#include "bench/live_measure.h"
#include "display/graphs.h"
#include "display/livedisplay.h"
#include "panels/modes.h"

namespace {

// Every row taught, so all circles are drawn; then the view and the static plots as GO leaves them.
void ShowView(int source, int calcmode)
{
    SetCtrlVal(parapanel1, PARAP1_CALCMODE, calcmode);
    InitCalcMode();
    InitEvalMode();
    for (int r = 0; r < anzVec; ++r) {
        const uint16_t row[] = {uint16_t(800 + 60 * r), uint16_t(2400 - 40 * r), uint16_t(1000 + 20 * r), 60, 80};
        std::copy(std::begin(row), std::end(row), paraTeachTable + anzTeachValues * r);
    }
    SetCtrlVal(datapanel, DATAP_SOURCE, source);
    DispVis();
    InitGraphs();
    QApplication::processEvents();
}

void Args(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"source", "calcmode"});
    for (int calcmode : {0, 2})
        for (int source = 0; source <= 3; ++source)
            b->Args({source, calcmode});
}

void BM_FrameOnGraphs(benchmark::State &state)
{
    ProgramPanels program;
    if (!program.started) {
        state.SkipWithError("the program's panels did not load");
        return;
    }
    ShowView(int(state.range(0)), int(state.range(1)));
    int k = 0;
    const double t0 = Timer();
    for (auto _ : state) {
        ++k;
        dataR = uint16_t(1500 + k % 300), dataG = uint16_t(1200 + k % 200), dataB = uint16_t(900 + k % 100);
        dataX = uint16_t(1500 + k % 500), dataY = uint16_t(1800 - k % 400), dataINT = uint16_t(1100 + k % 300);
        SetPanelData();
        ShowGraph();
        // The queued replots, then the repaints they post.
        QApplication::processEvents();
        QApplication::processEvents();
    }
    state.counters["share_of_pause"] = (Timer() - t0) / double(state.iterations()) / framePause;
}
BENCHMARK(BM_FrameOnGraphs)->Apply(Args)->MinTime(0.5)->Unit(benchmark::kMillisecond);

// The machine may be shared: runs with the graphs shown alternate with runs where ShowGraph has
// nothing to draw, so the cost of the graphs shows apart from the load.
void BM_LiveLoopOnGraphs(benchmark::State &state)
{
    ProgramPanels program;
    SimProcess sim;
    if (!StartLinked(state, program, sim))
        return;
    const double exchange = MeasureExchange();
    LiveLoopRun on, off;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            ShowView(0, 0);
            HidePanel(p3sidesview);
            source = 9; // no view
            RunLiveLoop(sim, 2.0, off);
            ShowView(int(state.range(0)), int(state.range(1)));
            RunLiveLoop(sim, 2.0, on);
        }
        state.SetIterationTime(on.wall);
    }
    ReportLiveLoop(state, exchange, on);
    state.counters["ratio_to_graphs_off"] = (on.loopFrames / on.loopSeconds) / (off.loopFrames / off.loopSeconds);
}
BENCHMARK(BM_LiveLoopOnGraphs)->Apply(Args)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

TINCTOR_BENCH_MAIN()
