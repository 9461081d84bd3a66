// One recorded frame of teach panel 2 (stored, dotted into the three projections, cursors moved,
// repainted) as a share of the 10 ms pause between frames, by how many values the series already
// holds: the dots of earlier frames stay, so the repaint grows with the series.
#include <benchmark/benchmark.h>

#include <QApplication>

#define TINCTOR_UIR_PATH TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"
#include "bench/live_measure.h"
#include "link/packet.h"
#include "panels/navigation.h"
#include "teach/teachpanel2.h"

namespace {

void SetFrame(int k)
{
    dataX = uint16_t(1000 + k % 997), dataY = uint16_t(1200 + k % 991), dataINT = uint16_t(800 + k % 1999);
}

void BM_RecordedFrame(benchmark::State &state)
{
    ProgramPanels program;
    if (!program.started) {
        state.SkipWithError("the program's panels did not load");
        return;
    }
    ShowChildPanelDisp(4);
    CallCtrlCallback(teachpanel2, TEACHP2_RESET, EVENT_COMMIT);
    const int held = int(state.range(0));
    for (int k = 0; k < held; ++k) {
        SetFrame(k);
        SetTP2Data();
    }
    QApplication::processEvents();
    int k = held;
    const double t0 = Timer();
    for (auto _ : state) {
        // Stay below the full series, so every iteration records one more value.
        if (GetCtrlInt(teachpanel2, TEACHP2_COUNTER) >= anzxyi - 1)
            SetCtrlVal(teachpanel2, TEACHP2_COUNTER, held);
        SetFrame(k++);
        SetTP2Data();
        QApplication::processEvents(); // the queued replots
        QApplication::processEvents(); // the repaints they post
    }
    state.counters["share_of_pause"] = (Timer() - t0) / double(state.iterations()) / framePause;
}
BENCHMARK(BM_RecordedFrame)->ArgName("held")->Arg(0)->Arg(1000)->Arg(10000)->Arg(59000)->MinTime(0.5)->Unit(benchmark::kMillisecond);

int frameNo = 0;

void NextFrame()
{
    SetFrame(frameNo++);
    SetTP2Data();
}

// The series holds 60 000 values at most: the last 200 are the ones measured.
void BM_RecordedFrameHeldRatio(benchmark::State &state)
{
    ProgramPanels program;
    if (!program.started) {
        state.SkipWithError("the program's panels did not load");
        return;
    }
    ShowChildPanelDisp(4);
    ReportHeldRatio(state, [] { CallCtrlCallback(teachpanel2, TEACHP2_RESET, EVENT_COMMIT), frameNo = 0; }, NextFrame,
                    anzxyi - 200);
}
BENCHMARK(BM_RecordedFrameHeldRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

TINCTOR_BENCH_MAIN()
