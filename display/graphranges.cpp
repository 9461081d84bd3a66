/*
 * Axis arithmetic for the plane, three-sided and strip charts. TaughtExtent collects how far the
 * taught rows reach, each widened by its tolerance. FitAxis stretches one axis so it also holds
 * the current value and reports its span and centre. SquareRanges turns two such views into ranges
 * of equal width with planeMargin added. StripRange and BandLimits are standalone clamps.
 */
#include "display/graphranges.h"

#include <algorithm>
#include <utility>

#include "link/packet.h"

int ColourToleranceWord(int calcmode)
{
    return calcmode > 1 ? 3 : 2;
}

void TaughtExtent(const uint16_t *table, int rows, int tolWord, AxisExtent ext[3])
{
    for (int k = 0; k < 3; ++k)
        ext[k] = AxisExtent{};
    for (int r = 0; r < rows; ++r) {
        const uint16_t *row = table + anzTeachValues * r;
        // A row whose X and Y are both at most emptyRowLimit is skipped. With no taught row the
        // defaults stay min 10000 and max 0, and FitAxis swaps them.
        if (row[0] <= emptyRowLimit && row[1] <= emptyRowLimit)
            continue;
        const int t = row[tolWord];
        for (int k = 0; k < 3; ++k) {
            // A value near 0 with a larger tolerance gives a negative minimum, because the
            // uint16_t words are promoted to int before the subtraction.
            ext[k].min = std::min(ext[k].min, row[k] - t);
            ext[k].max = std::max(ext[k].max, row[k] + t);
        }
    }
}

AxisView FitAxis(AxisExtent e, int current)
{
    if (e.max < e.min)
        std::swap(e.min, e.max);
    if (current > e.max) {
        const int span = current - e.min;
        // Example: extent 100..300 and current 500 give span 400 and centre 300, so the view
        // covers 100..500.
        return {span, e.min + span / 2};
    }
    if (current < e.min) {
        const int span = e.max - current;
        return {span, current + span / 2};
    }
    const int span = e.max - e.min;
    return {span, e.min + span / 2};
}

void SquareRanges(AxisView h, AxisView v, AxisRange *rh, AxisRange *rv)
{
    // Both axes take half the larger span. Example: spans 400 and 200 give half 200, so each range
    // is centre ± 225.
    const int half = std::max(h.span, v.span) / 2;
    *rh = {h.centre - half - planeMargin, h.centre + half + planeMargin};
    *rv = {v.centre - half - planeMargin, v.centre + half + planeMargin};
}

AxisRange StripRange(const double *values, int count)
{
    int lo = 4096, hi = 0;
    for (int i = 0; i < count; ++i) {
        if (values[i] < lo)
            lo = int(values[i]);
        if (values[i] > hi)
            hi = int(values[i]);
    }
    return {std::max(lo - stripMargin, 0), hi + stripMargin};
}

Band BandLimits(int value, int tolerance, int upper)
{
    return {std::max(value - tolerance, 0), std::min(value + tolerance, upper)};
}
