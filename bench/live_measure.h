#pragma once
// The live loop as the operator runs it (GO, then STOP after a while) against a tinctor-sim of the
// benchmark's own on loopback TCP. Include once per benchmark program.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <sys/resource.h>
#include <vector>

#include "link/frame.h"
#include "linkui/live.h"
#include "tests/support/program_panels.h"
#include "tests/support/sim_process.cpp"
#include "uir_ids.h"

inline double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

inline double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program's panels, connected to a sim of its own; false (reason in the state) otherwise.
inline bool StartLinked(benchmark::State &state, ProgramPanels &program, SimProcess &sim)
{
    if (!program.started) {
        state.SkipWithError("the program's panels did not load");
        return false;
    }
    if (!sim.Start(true, false)) {
        state.SkipWithError(sim.error.toStdString().c_str());
        return false;
    }
    if (!ConnectTcp(sim.tcpPort)) {
        state.SkipWithError(szStatus);
        return false;
    }
    return true;
}

// The median time of one data-frame exchange with the sim.
inline double MeasureExchange()
{
    std::vector<double> exchanges;
    for (int i = 0; i < 300; ++i) {
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        const double t0 = Timer();
        GetDataFrame();
        exchanges.push_back(Timer() - t0);
    }
    return Median(exchanges);
}

struct LiveLoopRun {
    double wall = 0, cpu = 0;
    double frames = 0;                     // frames the sim sent
    double loopFrames = 0, loopSeconds = 0; // the loop proper, on the sim's clock
    std::vector<double> pauses;            // answer sent to next request, on the sim's clock
    std::vector<double> periods;           // request to request, on the sim's clock
};

// GO for `seconds`, stopped by the STOP button as the operator would; adds to `run`.
inline void RunLiveLoop(SimProcess &sim, double seconds, LiveLoopRun &run)
{
    sim.Control("log clear");
    QTimer::singleShot(int(seconds * 1000), Qt::PreciseTimer,
                       [] { CallCtrlCallback(mainpanel, MAINP_STOP, EVENT_COMMIT); });
    const double c0 = CpuSeconds(), t0 = Timer();
    CallCtrlCallback(mainpanel, MAINP_GO, EVENT_COMMIT);
    run.wall += Timer() - t0;
    run.cpu += CpuSeconds() - c0;
    // From the first request to the last.
    double first = -1, last = 0, answered = -1;
    for (const SimFrame &f : sim.Log()) {
        run.frames += f.tx;
        if (f.tx) {
            answered = f.ms;
        } else {
            ++run.loopFrames;
            if (answered >= 0)
                run.pauses.push_back((f.ms - answered) / 1000);
            if (first >= 0)
                run.periods.push_back((f.ms - last) / 1000);
            answered = -1;
            first = first < 0 ? f.ms : first;
            last = f.ms;
        }
    }
    --run.loopFrames;
    run.loopSeconds += (last - first) / 1000;
}

// The frame rate as a share of its bound 1 / (10 ms pause + one exchange), and the CPU used.
inline void ReportLiveLoop(benchmark::State &state, double exchange, const LiveLoopRun &run)
{
    const double bound = 1.0 / (framePause + exchange);
    state.counters["exchange_ms"] = exchange * 1e3;
    state.counters["bound_per_s"] = bound;
    state.counters["frames_per_s"] = run.loopFrames / run.loopSeconds;
    state.counters["ratio_to_bound"] = run.loopFrames / run.loopSeconds / bound;
    // The same including GO's own start and end (reading the panels, dimming).
    state.counters["ratio_incl_start_stop"] = run.frames / run.wall / bound;
    state.counters["cpu_percent_of_core"] = 100.0 * run.cpu / run.wall;
    // The pause as the sensor sees it, loopback latency included: it must never be short of 10 ms.
    if (!run.pauses.empty()) {
        state.counters["pause_min_ms"] = *std::min_element(run.pauses.begin(), run.pauses.end()) * 1e3;
        state.counters["pause_overshoot_median_ms"] = (Median(run.pauses) - framePause) * 1e3;
        // The typical frame, apart from the frames a loaded machine delays.
        state.counters["ratio_to_bound_median_frame"] = 1 / Median(run.periods) / bound;
    }
}

// Mean seconds of one frame that adds a value to a series, each frame drawn before the next as at
// the sensor's pace (the repaint limit would otherwise spread one repaint over several frames).
inline double SecondsPerDrawnFrame(void (*frame)(), int frames)
{
    QApplication::processEvents();
    const double t0 = Timer();
    for (int i = 0; i < frames; ++i) {
        frame();
        QApplication::processEvents(); // the queued replots
        uitk::FlushGraphRepaints();    // those the repaint limit holds back
        QApplication::processEvents(); // the repaints they post
    }
    return (Timer() - t0) / frames;
}

// The per-frame cost with `held` values in the series against an empty one, in one run, every
// frame drawn: a repaint that grows with the series shows as a ratio above 1. `reset` empties the
// series, `frame` adds one value.
inline void ReportHeldRatio(benchmark::State &state, void (*reset)(), void (*frame)(), int held)
{
    const int measured = 200;
    double empty = 0, full = 0;
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            reset();
            empty += SecondsPerDrawnFrame(frame, measured);
            for (int k = measured; k < held; ++k)
                frame();
            full += SecondsPerDrawnFrame(frame, measured);
        }
        state.SetIterationTime(full);
    }
    const double passes = 2.0 * double(state.iterations());
    state.counters["ms_per_frame_empty"] = empty / passes * 1e3;
    state.counters["ms_per_frame_held"] = full / passes * 1e3;
    state.counters["ratio_held_to_empty"] = full / empty;
}

// Benchmarks run on Qt's offscreen platform unless a display is asked for.
#define TINCTOR_BENCH_MAIN()                                                                        \
    int main(int argc, char **argv)                                                                 \
    {                                                                                               \
        if (qgetenv("QT_QPA_PLATFORM").isEmpty())                                                   \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                \
        QApplication app(argc, argv);                                                               \
        benchmark::Initialize(&argc, argv);                                                         \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                     \
            return 1;                                                                               \
        benchmark::RunSpecifiedBenchmarks();                                                        \
        benchmark::Shutdown();                                                                      \
        return 0;                                                                                   \
    }
