/*
 * Checks Calc3rdRoot, which fills the global data3rdRoot table, and ReorderTeachTable, which
 * rearranges the columns of the global teach table when the calc mode changes. Each test fills
 * these globals itself before calling, so no result depends on an earlier test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "link/frame.h"
#include "link/packet.h"
#include "teach/tolerance.h"

namespace {

TEST(ThirdRoot, TableHasTheSensorsValues)
{
    // 0xFFFF first, so each checked entry must have been written by Calc3rdRoot.
    std::fill(std::begin(data3rdRoot), std::end(data3rdRoot), 0xFFFF);
    Calc3rdRoot();
    struct Case {
        int index;
        uint16_t value;
    };
    // The perfect cubes 64, 512 and 1728 land one below their root.
    const Case cases[] = {{0, 0},     {1, 2519},    {2, 3174},     {3, 3634},   {4, 3999},
                          {8, 5039},  {32, 7999},   {108, 11999},  {255, 15979}};
    for (const Case &c : cases)
        EXPECT_EQ(data3rdRoot[c.index], c.value) << "entry " << c.index;
    for (int i = 1; i < anz3rdRoot; i++)
        ASSERT_GT(data3rdRoot[i], data3rdRoot[i - 1]) << "entry " << i;
}

using Row = std::array<uint16_t, anzTeachValues>;

// Writes the same row into all anzVec rows, stored one after another with anzTeachValues values
// each.
void FillTable(const Row &row)
{
    for (int r = 0; r < anzVec; r++)
        for (int k = 0; k < anzTeachValues; k++)
            paraTeachTable[anzTeachValues * r + k] = row[k];
}

Row TableRow(int r)
{
    Row row;
    for (int k = 0; k < anzTeachValues; k++)
        row[k] = paraTeachTable[anzTeachValues * r + k];
    return row;
}

TEST(ColumnOrder, MovesOnlyBetweenTheFamilies)
{
    struct Case {
        int oldMode, newMode;
        Row before, after;
        bool moved;
    };
    // Modes 0 and 1 share one column order and modes 2 and 3 the other; only a move between the
    // two swaps columns 2 and 3 and returns true. The last column becomes 1 on the way to 2/3 and
    // takes the new column 2's value on the way back.
    const Case cases[] = {
        {0, 2, {1000, 1200, 200, 3000, 100}, {1000, 1200, 3000, 200, 1}, true},
        {1, 3, {1000, 1200, 200, 3000, 100}, {1000, 1200, 3000, 200, 1}, true},
        {2, 0, {1000, 1200, 3000, 200, 77}, {1000, 1200, 200, 3000, 200}, true},
        {3, 1, {1000, 1200, 3000, 200, 0}, {1000, 1200, 200, 3000, 200}, true},
        {0, 1, {1000, 1200, 200, 3000, 100}, {1000, 1200, 200, 3000, 100}, false},
        {3, 2, {1000, 1200, 3000, 200, 1}, {1000, 1200, 3000, 200, 1}, false},
        {2, 2, {1000, 1200, 3000, 200, 1}, {1000, 1200, 3000, 200, 1}, false},
    };
    for (const Case &c : cases) {
        FillTable(c.before);
        EXPECT_EQ(ReorderTeachTable(c.oldMode, c.newMode), c.moved) << c.oldMode << " -> " << c.newMode;
        for (int r = 0; r < anzVec; r++)
            ASSERT_EQ(TableRow(r), c.after) << c.oldMode << " -> " << c.newMode << ", row " << r;
    }
}

// The last column goes 100, then 1, then 200, so its first value is gone.
TEST(ColumnOrder, ThereAndBackLosesTheIntensityTolerance)
{
    FillTable({1000, 1200, 200, 3000, 100});
    ReorderTeachTable(0, 2);
    ReorderTeachTable(2, 0);
    EXPECT_EQ(TableRow(5), (Row{1000, 1200, 200, 3000, 200}));
}

} // namespace
