#pragma once
// The recorder panel RECP: recording data records into the record file at an interval (for a
// count or until stopped), one per button press, or every frame the sensor sends by itself.
#include <cstdint>

enum : int { RECMODE_COUNT = 0, RECMODE_CONTINUOUS = 1, RECMODE_MANUAL = 2, RECMODE_TRIGGERED = 3 };

extern uint16_t zeitint;  // recording interval, whole seconds
extern uint16_t anzwerte; // values to record in RECMODE_COUNT
extern uint32_t otcrec;   // values recorded so far (count and manual modes)

// Shows the controls of the mode chosen in RECP_MODE, hides the others.
void InitRecordPanel();
// Reads interval and count, resets the counters and shows the total recording time.
void CalcRecTime();
// Interval modes: confirmation, then RecordFrame with the start controls locked.
void Record();
// The interval loop: one requested frame per cycle until `poll` is cleared.
void RecordFrame();
// Waits for the rest of the interval, processing events; returns at once when `poll` is cleared.
void SlowDown();
// Records every frame the sensor sends by itself until `poll` is cleared.
void TriggeredRecord();
// One line of the current data record.
void RecordManually();
