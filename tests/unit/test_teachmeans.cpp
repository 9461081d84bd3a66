// Arithmetic of the two teach panels: means and deviations of captures, the tolerance a ring
// choice stands for, and the record a graph cursor picks.
#include <gtest/gtest.h>

#include <vector>

#include "teach/teachpanel1.h"
#include "teach/teachpanel2.h"

namespace {

using Capture = std::vector<uint16_t>; // R, G, B, X, Y, INT

std::vector<uint16_t> Means(const std::vector<Capture> &rows)
{
    uint16_t captures[anzCaptures][anzCaptureValues] = {};
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < anzCaptureValues; ++c)
            captures[r][c] = rows[r][c];
    uint16_t mean[anzCaptureValues];
    MeanOfCaptures(captures, int(rows.size()), mean);
    return {mean, mean + anzCaptureValues};
}

} // namespace

TEST(TeachMeans, ColumnMeansTruncateAndSumBeyondSixteenBits)
{
    EXPECT_EQ(Means({{1, 2, 3, 100, 7, 9}, {1, 2, 4, 101, 8, 9}, {2, 2, 4, 103, 8, 10}}),
              (std::vector<uint16_t>{1, 2, 3, 101, 7, 9}));
    EXPECT_EQ(Means({}), std::vector<uint16_t>(6, 0));
    // 100 captures at the top of the range: the sum needs more than 16 bits.
    EXPECT_EQ(Means(std::vector<Capture>(100, Capture(6, 65535))), std::vector<uint16_t>(6, 65535));
    EXPECT_EQ(Means({Capture(6, 65535), Capture(6, 0)}), std::vector<uint16_t>(6, 32767));
}

TEST(TeachMeans, LargestDeviationIsAPlaneDistanceIn2DAndASpaceDistanceIn3D)
{
    struct Case {
        const char *what;
        std::vector<Capture> rows;
        uint16_t mx, my, mint;
        int calcmode;
        uint16_t dmax, imax;
    };
    const Case cases[] = {
        {"two captures 10 apart in X", {{0, 0, 0, 100, 100, 50}, {0, 0, 0, 110, 100, 50}}, 105, 100, 50, 0, 5, 0},
        {"3-4-12 in the plane mode", {{0, 0, 0, 103, 104, 62}}, 100, 100, 50, 0, 5, 12},
        {"3-4-12 in the s/i plane mode", {{0, 0, 0, 103, 104, 62}}, 100, 100, 50, 1, 5, 12},
        {"3-4-12 in space", {{0, 0, 0, 103, 104, 62}}, 100, 100, 50, 2, 13, 12},
        {"3-4-12 in s/i/M space", {{0, 0, 0, 103, 104, 62}}, 100, 100, 50, 3, 13, 12},
        {"below the mean counts too", {{0, 0, 0, 97, 96, 38}}, 100, 100, 50, 0, 5, 12},
        {"distance truncated", {{0, 0, 0, 101, 101, 0}}, 100, 100, 0, 0, 1, 0},
        {"the largest of several", {{0, 0, 0, 100, 100, 50}, {0, 0, 0, 130, 140, 49}, {0, 0, 0, 100, 90, 70}}, 100, 100, 50, 0, 50, 20},
        {"no capture", {}, 100, 100, 50, 2, 0, 0},
        {"3-D distance beyond 16 bits shows the largest value", {{0, 0, 0, 65535, 65535, 65535}}, 0, 0, 0, 2, 65535, 65535},
    };
    for (const Case &c : cases) {
        uint16_t captures[anzCaptures][anzCaptureValues] = {};
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (int k = 0; k < anzCaptureValues; ++k)
                captures[r][k] = c.rows[r][k];
        uint16_t dmax = 999, imax = 999;
        MaxDeltaOfCaptures(captures, int(c.rows.size()), c.mx, c.my, c.mint, c.calcmode, &dmax, &imax);
        EXPECT_EQ(dmax, c.dmax) << c.what;
        EXPECT_EQ(imax, c.imax) << c.what;
    }
}

TEST(TeachMeans, RingChoiceGivesValueDeltaTheirSumOrTheTableValue)
{
    EXPECT_EQ(ToleranceByChoice(TOL_WITH_VALUE, 100, 7, 55), 100);
    EXPECT_EQ(ToleranceByChoice(TOL_WITH_DELTA, 100, 7, 55), 7);
    EXPECT_EQ(ToleranceByChoice(TOL_WITH_DELTA_PLUS_VALUE, 100, 7, 55), 107);
    EXPECT_EQ(ToleranceByChoice(TOL_WITH_NO_CHANGE, 100, 7, 55), 55);
}

TEST(TeachMeans, CursorPicksTheEarliestRecordWithItsPairOrRecordZero)
{
    const double records[][3] = {
        {10, 20, 30}, {11, 21, 31}, {11, 21, 99}, {12, 21, 31}, {50, 60, 70},
    };
    struct Case {
        int n, graph;
        double cx, cy;
        int found;
    };
    const Case cases[] = {
        {5, 0, 11, 21, 1},  // recorded twice with different INT: the earlier one
        {5, 1, 11, 99, 2},  // X/INT tells the two apart
        {5, 2, 21, 31, 1},  // Y/INT: records 1 and 3 share it
        {5, 0, 12, 21, 3},
        {5, 0, 31, 30, 0},  // no match
        {5, 1, 20, 30, 0},  // X/Y values in the X/INT graph do not match
        {4, 0, 50, 60, 0},  // beyond the recorded count
        {0, 0, 10, 20, 0},
        {5, 2, 60, 70, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindTP2Record(records, c.n, c.graph, c.cx, c.cy), c.found)
            << "graph " << c.graph << " at " << c.cx << "/" << c.cy << " n " << c.n;
}
