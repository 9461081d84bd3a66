#pragma once
// Axis arithmetic of the zoomed colour planes, the three-sided view and the R, G, B charts, and
// the limits of the intensity band. Pure: signed 32-bit integers, divisions truncate toward zero.
#include <cstdint>

inline constexpr int planeMargin = 25;   // beyond the taught circles and the current value
inline constexpr int emptyRowLimit = 10; // a row with X and Y both at most this was never taught
inline constexpr int stripMargin = 15;   // above and below the R, G, B history

struct AxisExtent {
    int min = 10000;
    int max = 0;
};
struct AxisView {
    int span, centre;
};
struct AxisRange {
    int min, max;
};
struct Band {
    int lo, hi;
};

// Teach-table word holding a row's colour tolerance: CTO/siTO in the 2-D calculation modes, TOL
// in the 3-D ones.
int ColourToleranceWord(int calcmode);

// How far the taught rows reach along X (word 0), Y (word 1) and word 2 (INT or M in the 3-D
// modes), each value widened by the row's word `tolWord`.
void TaughtExtent(const uint16_t *table, int rows, int tolWord, AxisExtent ext[3]);

// The stretch of one axis that holds the taught rows and the current value (no taught row:
// 0..10000).
AxisView FitAxis(AxisExtent e, int current);

// Both axes of a plane get the width of the wider one, so circles stay circles.
void SquareRanges(AxisView h, AxisView v, AxisRange *rh, AxisRange *rv);

// Vertical range of a strip chart showing `values`.
AxisRange StripRange(const double *values, int count);

// value ± tolerance, the upper limit at most `upper`, the lower at least 0.
Band BandLimits(int value, int tolerance, int upper);
