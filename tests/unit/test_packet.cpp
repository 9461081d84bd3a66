/*
 * Checks how the pp packet words map to the para* and data* variables. CopyFileParatoVars loads
 * all anzpara words and CopyVarsToPP writes them back in the same order. CopyPPtoVars decodes a
 * read answer into only the fields named by its block or row, and CopyDatatoVars fills the data
 * record from databuf. Fields gives a snapshot of every field, used to compare whole states at
 * once.
 */
#include "link/frame.h"
#include "link/packet.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Every parameter field, in packet order, without disturbing pp.
std::vector<uint16_t> Fields()
{
    // CopyVarsToPP overwrites pp, so pp is saved first and restored afterwards, leaving the packet
    // under test unchanged.
    uint16_t saved[anzpara];
    std::memcpy(saved, pp, sizeof pp);
    CopyVarsToPP();
    std::vector<uint16_t> v(pp, pp + anzpara);
    std::memcpy(pp, saved, sizeof pp);
    return v;
}

class PacketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < anzpara; i++)
            pp[i] = static_cast<uint16_t>(i == 6 ? 10 : 7000 + i);
        CopyFileParatoVars();
        // Tests start from an all-zero packet.
        std::fill(pp, pp + anzpara, 0);
    }
};

TEST_F(PacketTest, PacketLayoutRoundTrips)
{
    for (int i = 0; i < anzpara; i++)
        pp[i] = static_cast<uint16_t>(3 * i + 1);
    pp[6] = 19;
    CopyFileParatoVars();
    EXPECT_EQ(paraPower, 1);
    EXPECT_EQ(paraIntegral, 3 * 16 + 1);
    EXPECT_EQ(paraFrei18, 3 * 17 + 1);
    EXPECT_EQ(paraFrei30, 3 * 29 + 1);
    // The teach table starts at packet word 30 with 7 words per row: 5 teach values, then group,
    // then hold. Row 30 value 4 is at 30 + 7 * 30 + 4 = 244, its group at 245 and its hold at 246.
    EXPECT_EQ(paraTeachTable[0], 3 * 30 + 1);
    EXPECT_EQ(paraTeachTable[5 * 30 + 4], 3 * 244 + 1);
    EXPECT_EQ(paraGroupBuf[30], 3 * 245 + 1);
    EXPECT_EQ(paraHoldBuf[30], 3 * 246 + 1);
    const std::vector<uint16_t> loaded(pp, pp + anzpara);
    std::fill(pp, pp + anzpara, 0);
    CopyVarsToPP();
    EXPECT_EQ(std::vector<uint16_t>(pp, pp + anzpara), loaded);
}

TEST_F(PacketTest, FileLoadTakesEveryWordAsItStands)
{
    for (int i = 0; i < anzpara; i++)
        pp[i] = 60000;
    CopyFileParatoVars();
    // Values are taken as read, with no range limit: 60000 stays 60000.
    EXPECT_EQ(paraMaxVecNo, 60000);
    EXPECT_EQ(paraIntlim, 60000);
    EXPECT_EQ(paraHoldBuf[0], 60000);
}

// Answer words: mark, code, block or row, then 100 + k in word k, except word 9 (MAXCOL-No.).
TEST_F(PacketTest, ReadAnswersChangeExactlyTheirFields)
{
    struct Case {
        const char *what;
        uint16_t mark, code, blockOrRow, word9;
        int firstField;  // packet index of the first field set from word 3, -1 none
        int fieldCount;
        int maxVecNo;    // expected paraMaxVecNo when block 1 is decoded
    };
    const Case cases[] = {
        {"block 1", 0xAA, 3, 1, 20, 0, 15, 20},
        {"block 1, max row 40 stays as read", 0xAA, 3, 1, 40, 0, 15, 40},
        {"block 1, max row 31 stays", 0xAA, 3, 1, 31, 0, 15, 31},
        {"block 2", 0xAA, 3, 2, 109, 15, 15, -1},
        {"row 0", 0xAA, 4, 0, 109, 30, 7, -1},
        {"row 30", 0xAA, 4, 30, 109, 30 + 7 * 30, 7, -1},
        {"wrong mark", 0xAB, 3, 1, 20, -1, 0, -1},
        {"wrong code", 0xAA, 5, 1, 20, -1, 0, -1},
        {"block 3", 0xAA, 3, 3, 20, -1, 0, -1},
        {"row 31", 0xAA, 4, 31, 109, -1, 0, -1},
        {"row 999", 0xAA, 4, 999, 109, -1, 0, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Refills the fields with their distinct values, so each case starts from the same state.
        SetUp();
        std::vector<uint16_t> expected = Fields();
        for (int k = 0; k < c.fieldCount; k++)
            expected[c.firstField + k] = static_cast<uint16_t>(k + 3 == 9 ? c.word9 : 100 + 3 + k);
        if (c.maxVecNo >= 0)
            expected[6] = static_cast<uint16_t>(c.maxVecNo);
        // Word i holds 100 + i, so a field set from word 3 + k must read 103 + k.
        for (int i = 0; i < anzframe; i++)
            pp[i] = static_cast<uint16_t>(100 + i);
        pp[0] = c.mark, pp[1] = c.code, pp[2] = c.blockOrRow, pp[9] = c.word9;
        const std::vector<uint16_t> packetBefore(pp, pp + anzpara);
        CopyPPtoVars();
        EXPECT_EQ(Fields(), expected);
        EXPECT_EQ(std::vector<uint16_t>(pp, pp + anzpara), packetBefore) << "the decode must not touch pp";
    }
}

TEST_F(PacketTest, DataFrameFillsTheRecord)
{
    for (int i = 0; i < anzframe; i++)
        databuf[i] = static_cast<uint16_t>(200 + i);
    databuf[8] = 255;
    databuf[15] = 0xFFFF;
    CopyDatatoVars();
    EXPECT_EQ(dataR, 202);
    EXPECT_EQ(dataINT, 207);
    EXPECT_EQ(dataCOL, 255);
    EXPECT_EQ(dataRawB, 211);
    EXPECT_EQ(dataTrigger, 214);
    // Word 15 is read as signed 16-bit: 0xFFFF gives -1 and 0x7FFF gives 32767.
    EXPECT_EQ(dataDeltaC, -1);
    EXPECT_EQ(dataFrei15, 216);
    EXPECT_EQ(dataFrei16, 217);
    databuf[15] = 0x7FFF;
    CopyDatatoVars();
    EXPECT_EQ(dataDeltaC, 32767);
}

} // namespace
