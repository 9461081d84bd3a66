// White-light correction factors from the means of a white measurement: the arithmetic and the
// checks that decide whether a calibration passes.
#include <gtest/gtest.h>

#include "calib/whitelight.h"

namespace {

struct Case {
    const char *what;
    uint32_t set, maxDelta;
    uint16_t mean[3], meanDelta;
    int result;
    uint16_t cf[3]; // expected when passed
};

const Case cases[] = {
    {"typical white", 2000, 500, {2000, 1600, 2600}, 100, CF_PASSED, {1024, 1280, 787}},
    {"red factor 731 too low", 1000, 500, {1400, 1000, 1000}, 0, CF_OUT_OF_RANGE, {}},
    {"only blue out of range", 1000, 500, {1000, 1000, 1400}, 0, CF_OUT_OF_RANGE, {}},
    {"750 accepted", 750, 500, {1024, 1024, 1024}, 0, CF_PASSED, {750, 750, 750}},
    {"1300 accepted", 1300, 500, {1024, 1024, 1024}, 0, CF_PASSED, {1300, 1300, 1300}},
    {"749 rejected", 749, 500, {1024, 1024, 1024}, 0, CF_OUT_OF_RANGE, {}},
    {"1301 rejected", 1301, 500, {1024, 1024, 1024}, 0, CF_OUT_OF_RANGE, {}},
    {"mean 0 taken as 1", 1, 500, {0, 1, 0}, 0, CF_PASSED, {1024, 1024, 1024}},
    // 65 * 1024 = 66560 would be 1024 once cut to 16 bits.
    {"factor that wraps into range", 65, 500, {0, 65, 65}, 0, CF_OUT_OF_RANGE, {}},
    {"spread equal to the maximum", 2000, 300, {2000, 2000, 2000}, 300, CF_PASSED, {1024, 1024, 1024}},
    {"spread one above the maximum", 2000, 300, {2000, 2000, 2000}, 301, CF_DELTA_TOO_HIGH, {}},
    {"spread checked before the factors", 2000, 0, {1, 1, 1}, 1, CF_DELTA_TOO_HIGH, {}},
};

TEST(CalibFactors, FactorsAndChecks)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint16_t cf[3] = {111, 222, 333};
        EXPECT_EQ(ComputeCF(c.set, c.maxDelta, c.mean, c.meanDelta, cf), c.result);
        if (c.result == CF_PASSED) {
            EXPECT_EQ(cf[0], c.cf[0]);
            EXPECT_EQ(cf[1], c.cf[1]);
            EXPECT_EQ(cf[2], c.cf[2]);
        } else {
            // A failed check leaves every factor as it was, not just those before the bad one.
            EXPECT_EQ(cf[0], 111);
            EXPECT_EQ(cf[1], 222);
            EXPECT_EQ(cf[2], 333);
        }
    }
}

} // namespace
