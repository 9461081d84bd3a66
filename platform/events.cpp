#include "platform/events.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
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

void DelayNoEvents(double seconds)
{
#ifdef __linux__
    // The thread's default timer slack (50 us) would lengthen every pause between data frames.
    static const bool narrowSlack [[maybe_unused]] = prctl(PR_SET_TIMERSLACK, 1000UL) == 0;
#endif
    if (seconds > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
