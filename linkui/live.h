#pragma once
// GO / STOP: polling the sensor for one data frame after another and showing each at once.

#include "link/ops.h" // framePause

// Runs until `poll` is cleared (STOP, a time-out, closing the main panel ...).
void GetData();
// The same loop with another step for each frame received (still in szReadBuf).
void RunDataLoop(void (*showFrame)());
// GO and its kind: transfer controls dimmed, the panels read, the graphs redrawn, then `loop`
// until it ends.
void RunLoopFromPanels(void (*loop)());

// Waits until Timer() reaches `end`, processing events all the while; the pause between frames.
void PauseUntil(double end);

// The per-frame display chain shared by every loop that receives data frames: the frame now in
// szReadBuf goes into the data record and onto every display.
void ShowDataFrame();
