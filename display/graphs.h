#pragma once
// The graph area of the data panel, chosen by SOURCE: R, G, B history, the colour plane with the
// current position, the intensity history against the selected row's band, and the zoomed plane
// with every tolerance circle. Static plots are drawn only by InitGraphs / InitGraphInt2; each
// frame moves cursors, sets ranges and replots the histories.
#include "display/graphranges.h"

inline constexpr int anzHistory = 100; // samples kept and shown
inline constexpr int anzTraces = 3;
inline constexpr int anzHistoryValues = anzHistory * anzTraces;

// Interleaved histories, oldest sample first: R, G, B and INT, upper band limit, lower band limit.
extern double rawbuf[anzHistoryValues];
extern double intbuf[anzHistoryValues];

void InitGraphBuffers(); // appends the current record to both histories
void ShowGraph();        // the current frame into the view chosen by `source`
void ShowGraphData2();   // the zoomed colour plane and the intensity cursor
void InitGraphs();       // redraws every static plot
void InitGraphInt2();    // redraws the selected row's intensity band

// The tolerance circle of radius t around (x, y), drawn three times slightly offset so it reads
// as a thick line (the zoomed plane, APPLY FROM ALL).
void PlotThickCircle(int panel, int control, double x, double y, double t, int rgb);

// Shared with the three-sided view.
void PlotHistory(int panel, int control, const double *history);
void SetSquareRanges(int panel, int control, AxisView h, AxisView v);
