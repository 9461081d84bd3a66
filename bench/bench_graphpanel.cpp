// One recorded record on the graph panel (seven curves extended, the shown one repainted) as a
// share of the 20 ms between frames a sensor sends by itself, by how many records the curves
// already hold: the segments of earlier records stay, and the repaint must not grow with them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#define TINCTOR_UIR_PATH TINCTOR_SOURCE_DIR "/ui/TinctorV32.uir"
#include "bench/live_measure.h"
#include "display/graphpanel.h"
#include "link/packet.h"
#include "panels/navigation.h"

namespace {

inline constexpr double autoSendInterval = 0.020;

void SetRecord(int k)
{
    dataR = uint16_t(2000 + 800 * std::sin(k / 100.0)), dataG = uint16_t(1000 + k % 97), dataB = uint16_t(700 + k % 89);
    dataX = uint16_t(1500 + k % 83), dataY = uint16_t(900 + k % 79), dataINT = uint16_t(1200 + k % 73);
    dataTemp = uint16_t(350 + k % 5);
}

void BM_RecordedRecord(benchmark::State &state)
{
    ProgramPanels program;
    if (!program.started) {
        state.SkipWithError("the program's panels did not load");
        return;
    }
    ShowChildPanelDisp(2);
    InitPanelGraph();
    const int held = int(state.range(0));
    for (int k = 0; k < held; ++k) {
        SetRecord(k);
        SetPanelGraphData();
    }
    QApplication::processEvents();
    int k = held;
    const double t0 = Timer();
    for (auto _ : state) {
        // Stay below the x counter's end, so every iteration adds one segment to the same curves.
        if (graphcnt >= 65000) {
            state.PauseTiming();
            InitPanelGraph();
            for (k = 0; k < held; ++k) {
                SetRecord(k);
                SetPanelGraphData();
            }
            state.ResumeTiming();
        }
        SetRecord(k++);
        SetPanelGraphData();
        QApplication::processEvents(); // the queued replot
        QApplication::processEvents(); // the repaint it posts
    }
    state.counters["share_of_interval"] = (Timer() - t0) / double(state.iterations()) / autoSendInterval;
}
BENCHMARK(BM_RecordedRecord)->ArgName("held")->Arg(0)->Arg(1000)->Arg(10000)->Arg(60000)->MinTime(0.5)->Unit(benchmark::kMillisecond);

int recordNo = 0;

void NextRecord()
{
    SetRecord(recordNo++);
    SetPanelGraphData();
}

void BM_RecordedRecordHeldRatio(benchmark::State &state)
{
    ProgramPanels program;
    if (!program.started) {
        state.SkipWithError("the program's panels did not load");
        return;
    }
    ShowChildPanelDisp(2);
    ReportHeldRatio(state, [] { InitPanelGraph(), recordNo = 0; }, NextRecord, 60000);
}
BENCHMARK(BM_RecordedRecordHeldRatio)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

TINCTOR_BENCH_MAIN()
