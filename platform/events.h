#pragma once
// Clock, event processing and pauses. Everything runs on the one user-interface thread;
// waits hand control to the event loop instead of spinning a core.

// Seconds since an arbitrary start, monotonic, sub-millisecond resolution.
double Timer();

// Runs every pending user-interface and network event once, then returns.
void ProcessSystemEvents();

// Processes events, blocking at most maxSeconds for the next one to arrive. The waits of the
// program call this in a loop with the time left, so an answer is seen at once and the CPU
// stays idle while the sensor thinks.
void WaitForEvents(double maxSeconds);

// Waits `seconds`, processing events meanwhile.
void DelayWithEvents(double seconds);

// Waits `seconds` without processing any event (the user interface does not react). Ends within
// microseconds after `seconds`, never before: it sleeps most of it and waits the last moment awake.
void DelayNoEvents(double seconds);

// Sleeps the thread for ms milliseconds (no event processing).
void SleepMs(int ms);

