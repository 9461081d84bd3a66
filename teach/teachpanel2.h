#pragma once
// Teach panel 2 (TEACHP2): a recorded series of measured values plotted in the three projections
// of the colour space; the value picked with a graph cursor is taught into a teach-table row.

inline constexpr int anzxyi = 60000; // values the series holds

// Record k: X, Y, INT (s, i, M in the s/i modes) of the k-th frame since the last RESET.
extern double xyibuf[anzxyi][3];

// The earliest of the first n records whose pair in graph 0 (X/Y), 1 (X/INT) or 2 (Y/INT)
// equals (cx, cy) exactly; 0 when none does.
int FindTP2Record(const double records[][3], int n, int graph, double cx, double cy);

void GetDataTP2();         // records until `poll` is no longer 1
void SetTP2Data();         // one received frame into the series
void SetCursorTP2(int graph);
void TeachDataToTP2();
