#include "platform/events.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#ifdef __linux__
#include <sys/prctl.h>
#endif

double Timer()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed() / 1e9;
}

void ProcessSystemEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitForEvents(double maxSeconds)
{
    if (!QCoreApplication::instance()) {
        if (maxSeconds > 0)
            SleepMs(static_cast<int>(std::ceil(maxSeconds * 1000)));
        return;
    }
    if (maxSeconds <= 0) {
        ProcessSystemEvents();
        return;
    }
    // The timer is the deadline: whichever comes first, it or another event, ends the wait.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.start(std::max(1, static_cast<int>(std::ceil(maxSeconds * 1000))));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void DelayWithEvents(double seconds)
{
    const double end = Timer() + seconds;
    for (double left = seconds; left > 0; left = end - Timer())
        WaitForEvents(left);
}

namespace {

// How long before a pause's end the thread stops sleeping: waking up takes tens to hundreds of
// microseconds here, and a pause between data frames that ends that late slows every frame.
// It follows the 80th percentile of how late the sleep woke (up four steps when late, down one
// when early) and stays below a bound that keeps the awake wait under 1 % of a 10 ms pause.
double wakeMargin = 50e-6;
const double wakeMarginStep = 5e-6;
const double wakeMarginMax = 100e-6;

} // namespace

void DelayNoEvents(double seconds)
{
#ifdef __linux__
    // The thread's default timer slack (50 us) would lengthen every pause between data frames.
    static const bool narrowSlack [[maybe_unused]] = prctl(PR_SET_TIMERSLACK, 1000UL) == 0;
#endif
    if (seconds <= 0)
        return;
    const double end = Timer() + seconds;
    if (seconds > wakeMargin) {
        const double wakeAt = end - wakeMargin;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds - wakeMargin));
        const double late = Timer() - wakeAt;
        wakeMargin = late > wakeMargin ? wakeMargin + 4 * wakeMarginStep : wakeMargin - wakeMarginStep;
        wakeMargin = std::clamp(wakeMargin, 0.0, wakeMarginMax);
    }
    // Awake to the end: never shorter than asked, and not later than a clock read.
    while (Timer() < end) {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

void SleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
