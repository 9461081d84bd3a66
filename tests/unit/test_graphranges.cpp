// Axis ranges of the zoomed colour planes and the three-sided view, the R, G, B chart range and
// the intensity band limits.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "display/graphranges.h"
#include "link/packet.h"

namespace {

using Row = std::array<uint16_t, anzTeachValues>;

struct Planes {
    AxisRange xy[2], xint[2], yint[2];
};

// What the plane graphs show for a teach table (unlisted rows empty) and the current values.
Planes Fit(const std::vector<Row> &rows, int calcmode, int x, int y, int in)
{
    uint16_t table[anzVec * anzTeachValues] = {};
    for (size_t r = 0; r < rows.size(); ++r)
        for (int k = 0; k < anzTeachValues; ++k)
            table[anzTeachValues * r + k] = rows[r][k];
    AxisExtent ext[3];
    TaughtExtent(table, anzVec, ColourToleranceWord(calcmode), ext);
    const AxisView vx = FitAxis(ext[0], x), vy = FitAxis(ext[1], y), vi = FitAxis(ext[2], in);
    Planes p;
    SquareRanges(vx, vy, &p.xy[0], &p.xy[1]);
    SquareRanges(vx, vi, &p.xint[0], &p.xint[1]);
    SquareRanges(vy, vi, &p.yint[0], &p.yint[1]);
    return p;
}

void ExpectRange(const AxisRange &r, int min, int max, const char *what)
{
    EXPECT_EQ(r.min, min) << what;
    EXPECT_EQ(r.max, max) << what;
}

TEST(GraphRanges, ZoomedPlaneFitsTheTaughtCirclesAndTheCurrentColour)
{
    const struct {
        const char *what;
        std::vector<Row> rows;
        int calcmode, x, y;
        int xMin, xMax, yMin, yMax;
    } cases[] = {
        // Rows with X and Y both at most 10 are empty, whatever their tolerance.
        {"empty table", {{10, 10, 900, 0, 0}, {0, 3, 50, 0, 0}}, 0, 2000, 2000, -25, 10025, -25, 10025},
        // x: 900..1100 and the current 1500 -> span 600 from 900, centre 1200; y: span 200, centre 1200.
        {"current beyond the row", {{1000, 1200, 100, 0, 0}}, 0, 1500, 1100, 875, 1525, 875, 1525},
        // Below the minimum: span = max - d, centre = d + span / 2.
        {"current below the row", {{1000, 1200, 100, 0, 0}}, 1, 500, 1200, 475, 1125, 875, 1525},
        // The 3-D modes take the tolerance from word 3, not word 2 (INT).
        {"3-D tolerance word", {{1000, 1200, 800, 100, 0}}, 3, 1000, 1200, 875, 1125, 1075, 1325},
        // One coordinate above 10 makes the row count; circles may reach below 0.
        {"row near the axis", {{5, 2000, 50, 0, 0}}, 0, 5, 2000, -70, 80, 1925, 2075},
        // Spans are odd here: 1101 / 2 truncates to 550.
        {"two rows, odd span", {{1000, 1000, 0, 0, 0}, {2001, 1500, 100, 0, 0}}, 0, 1500, 1200, 975, 2125, 725, 1875},
    };
    for (const auto &c : cases) {
        const Planes p = Fit(c.rows, c.calcmode, c.x, c.y, 0);
        ExpectRange(p.xy[0], c.xMin, c.xMax, c.what);
        ExpectRange(p.xy[1], c.yMin, c.yMax, c.what);
    }
}

TEST(GraphRanges, ThreeSidedViewGivesEachPlaneTheWidthOfItsWiderAxis)
{
    // X span 600, centre 1200; Y span 200, centre 1200; INT span 200, centre 800.
    const Planes p = Fit({{1000, 1200, 800, 100, 0}}, 2, 1500, 1100, 800);
    ExpectRange(p.xy[0], 875, 1525, "X/Y x");
    ExpectRange(p.xy[1], 875, 1525, "X/Y y");
    ExpectRange(p.xint[0], 875, 1525, "X/INT x");
    ExpectRange(p.xint[1], 475, 1125, "X/INT y");
    ExpectRange(p.yint[0], 1075, 1325, "Y/INT x");
    ExpectRange(p.yint[1], 675, 925, "Y/INT y");

    const Planes empty = Fit({}, 3, 2000, 2000, 1000);
    for (const AxisRange *r : {&empty.xy[0], &empty.xy[1], &empty.xint[0], &empty.xint[1], &empty.yint[0], &empty.yint[1]})
        ExpectRange(*r, -25, 10025, "empty table");
}

TEST(GraphRanges, StripRangeHoldsTheHistoryWithAMargin)
{
    const struct {
        const char *what;
        std::vector<double> values;
        int min, max;
    } cases[] = {
        {"300 to 2000", {300, 1200, 2000, 700}, 285, 2015},
        {"low values stop at 0", {10, 40, 400}, 0, 415},
        {"all zero", {0, 0, 0}, 0, 15},
        {"fractions truncate", {300.9, 2000.7}, 285, 2015},
    };
    for (const auto &c : cases)
        ExpectRange(StripRange(c.values.data(), int(c.values.size())), c.min, c.max, c.what);
}

TEST(GraphRanges, BandLimitsAreClampedToTheirAxis)
{
    const struct {
        int value, tolerance, upper, lo, hi;
    } cases[] = {
        {4000, 200, 4095, 3800, 4095}, // the strip chart's band traces
        {4000, 200, 4096, 3800, 4096}, // the band rectangle
        {100, 200, 4095, 0, 300},
        {1000, 50, 4096, 950, 1050},
        {65535, 65535, 4096, 0, 4096}, // unsigned words do not wrap
    };
    for (const auto &c : cases) {
        const Band b = BandLimits(c.value, c.tolerance, c.upper);
        EXPECT_EQ(b.lo, c.lo) << c.value << " +- " << c.tolerance;
        EXPECT_EQ(b.hi, c.hi) << c.value << " +- " << c.tolerance;
    }
}

} // namespace
