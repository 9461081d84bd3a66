/*
 * Checks how FillTxBuf builds an 18-word request frame into szWriteBuf from pp, data3rdRoot, the
 * correction factors and the offsets, depending on the command code. Each word is written as two
 * bytes, high byte first, and words a command does not fill keep the bytes of the previous
 * request. The receive side is also checked: GetRxBufData and GetRxBufPara unpack szReadBuf into
 * databuf and pp, and EchoMatches compares an answer with the request. SetUp gives every global
 * distinct values (pp 1000+i, third-root table 5000+i) and fills the send buffer with 0xEE, so a
 * filler word shows up as 0xEEEE.
 */
#include "link/frame.h"
#include "link/packet.h"

#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// An int sentinel no 16-bit word can equal, used in expected lists to mean "left from before".
const int F = -1;            // expected filler: whatever the previous request left
const uint16_t OLD = 0xEEEE; // the previous request's words

std::vector<uint16_t> TxWords()
{
    uint16_t w[anzframe];
    // Decodes the anzframe words back from the buffer bytes.
    UnpackWords(szWriteBuf, w);
    return std::vector<uint16_t>(w, w + anzframe);
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < anzpara; i++)
            pp[i] = static_cast<uint16_t>(1000 + i);
        for (int i = 0; i < anz3rdRoot; i++)
            data3rdRoot[i] = static_cast<uint16_t>(5000 + i);
        cfrot = 1024, cfgruen = 1100, cfblau = 900;
        redOffset = 11, greenOffset = 12, blueOffset = 13;
        // 0xEE in every byte makes each untouched word read as OLD.
        std::memset(szWriteBuf, 0xEE, sizeof szWriteBuf);
    }
};

struct TxCase {
    const char *what;
    uint16_t code, index, value, count;
    std::vector<int> words; // words 2..17; F = filler
};

std::vector<int> Seq(int first, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; i++)
        v.push_back(first + i);
    return v;
}

std::vector<int> Cat(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<int> Fill(int n)
{
    return std::vector<int>(n, F);
}

TEST_F(FrameTest, FillTxBufBuildsEveryCommand)
{
    const std::vector<int> defaultPayload = Seq(1000, 16);
    // Rows take pp from word 30 + 7*index, e.g. row 30 from word 240; a third-root block sends
    // value, count and at most 14 table entries, cut at the table's end (250 + 6 = 256); codes
    // without a case of their own, including 77, send pp[0..15] from word 2 on.
    const std::vector<TxCase> cases = {
        {"write block 1", CMD_WRITE_PARA, 1, 0, 0, Cat({1}, Seq(1000, 15))},
        {"write block 2", CMD_WRITE_PARA, 2, 0, 0, Cat({2}, Seq(1015, 15))},
        {"write row 0", CMD_WRITE_ROW, 0, 0, 0, Cat(Cat({0}, Seq(1030, 7)), Fill(8))},
        {"write row 30", CMD_WRITE_ROW, 30, 0, 0, Cat(Cat({30}, Seq(1240, 7)), Fill(8))},
        {"write row 31 copies no packet words", CMD_WRITE_ROW, 31, 0, 0, Cat({31}, Fill(15))},
        {"read block 2", CMD_READ_PARA, 2, 0, 0, Cat({2}, Fill(15))},
        {"read row 7", CMD_READ_ROW, 7, 0, 0, Cat({7}, Fill(15))},
        {"auto send on", CMD_AUTO_SEND, 1, 0, 0, Cat({1}, Fill(15))},
        {"baud rate", CMD_SET_BAUDRATE, 4, 0, 0, Cat({4}, Fill(15))},
        {"third root start", CMD_3RDROOT_START, 99, 5888, 0, Cat({5888}, Fill(15))},
        {"third root block of 14", CMD_3RDROOT_BLOCK, 14, 5902, 14, Cat({5902, 14}, Seq(5014, 14))},
        {"last third root block", CMD_3RDROOT_BLOCK, 252, 6140, 4, Cat(Cat({6140, 4}, Seq(5252, 4)), Fill(10))},
        {"third root block past the table", CMD_3RDROOT_BLOCK, 250, 6138, 14, Cat(Cat({6138, 6}, Seq(5250, 6)), Fill(8))},
        {"third root count above 14", CMD_3RDROOT_BLOCK, 0, 5888, 20, Cat({5888, 14}, Seq(5000, 14))},
        {"write factors", CMD_WRITE_CF, 0, 0, 0, Cat({1024, 1100, 900}, Fill(13))},
        {"write offsets", CMD_WRITE_OFFSET, 0, 0, 0, Cat({11, 12, 13}, Fill(13))},
        {"get data", CMD_GET_DATA, 0, 0, 0, defaultPayload},
        {"store eeprom", CMD_STORE_EEPROM, 0, 0, 0, defaultPayload},
        {"identify", CMD_IDENTIFY, 0, 0, 0, defaultPayload},
        {"load eeprom", CMD_LOAD_EEPROM, 0, 0, 0, defaultPayload},
        {"read calibration", CMD_READ_CALIB, 0, 0, 0, defaultPayload},
        {"calculate offsets", CMD_CALC_OFFSET, 0, 0, 0, defaultPayload},
        {"unknown code", 77, 3, 4, 5, defaultPayload},
    };
    for (const TxCase &c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(szWriteBuf, 0xEE, sizeof szWriteBuf);
        FillTxBuf(c.code, c.index, c.value, c.count);
        const std::vector<uint16_t> w = TxWords();
        EXPECT_EQ(w[0], sensor::sync);
        EXPECT_EQ(w[1], c.code);
        ASSERT_EQ(c.words.size(), 16u);
        for (int k = 0; k < 16; k++)
            EXPECT_EQ(w[2 + k], c.words[k] == F ? OLD : c.words[k]) << "word " << 2 + k;
        // The byte just past the frame stays 0xEE, so nothing is written beyond frameBytes.
        EXPECT_EQ(szWriteBuf[frameBytes], 0xEE) << "byte after the frame touched";
    }
}

TEST_F(FrameTest, FillerCarriesOverFromThePreviousRequest)
{
    FillTxBuf(CMD_WRITE_PARA, 2, 0, 0);
    FillTxBuf(CMD_WRITE_ROW, 3, 0, 0);
    std::vector<uint16_t> w = TxWords();
    // The row writes words 2..9 only, so words 10..17 still hold block 2's pp[22..29].
    for (int k = 10; k < 18; k++)
        EXPECT_EQ(w[k], pp[22 + k - 10]) << "word " << k;

    // The 19-block third-root sequence: the short last block keeps words 8..17 of block 17.
    for (int k = 0; k <= 18; k++)
        FillTxBuf(CMD_3RDROOT_BLOCK, static_cast<uint16_t>(14 * k), static_cast<uint16_t>(addr3rdRoot + 14 * k),
                  k < 18 ? 14 : 4);
    w = TxWords();
    // 0x17FC is 6140, the address of the last block in the "last third root block" case; words
    // 8..17 keep block 17's entries, which start at table index 238.
    EXPECT_EQ(w[2], 0x17FC);
    for (int k = 4; k < 8; k++)
        EXPECT_EQ(w[k], data3rdRoot[252 + k - 4]);
    for (int k = 8; k < 18; k++)
        EXPECT_EQ(w[k], data3rdRoot[14 * 17 + k - 4]) << "word " << k;
}

TEST_F(FrameTest, WordsTravelHighByteFirstAndUnsigned)
{
    pp[0] = 0x1234;
    pp[1] = 0xFFFF;
    FillTxBuf(CMD_WRITE_PARA, 1, 0, 0);
    // Two bytes per word, high first: mark, command, index, then 0x1234 and 0xFFFF.
    const unsigned char head[] = {0x00, 0x55, 0x00, 0x01, 0x00, 0x01, 0x12, 0x34, 0xFF, 0xFF};
    EXPECT_EQ(0, std::memcmp(szWriteBuf, head, sizeof head));

    std::memset(szReadBuf, 0, frameBytes);
    // Byte 34 is the high byte of word 17, so 0x80 there must read as 0x8000 and not as a negative
    // number.
    szReadBuf[0] = 0x00, szReadBuf[1] = 0xAA, szReadBuf[4] = 0xFF, szReadBuf[5] = 0xFF, szReadBuf[34] = 0x80;
    GetRxBufData();
    EXPECT_EQ(databuf[0], 0x00AA);
    EXPECT_EQ(databuf[2], 65535);
    EXPECT_EQ(databuf[17], 0x8000);
    GetRxBufPara();
    EXPECT_EQ(pp[2], 65535);
    // Word 18 keeps the 1018 that SetUp gave it.
    EXPECT_EQ(pp[18], 1018) << "only words 0..17 are a receive area";
}

TEST_F(FrameTest, EchoCheckComparesMarkLengthAndTheNamedWords)
{
    // n is the number of words compared from the start; the answer's mark must be 0x00AA and the
    // length 36 bytes, e.g. with n = 9 byte 17 (word 8) counts but bytes 18 and 35 (words 9 and
    // 17) do not.
    FillTxBuf(CMD_WRITE_ROW, 5, 0, 0);
    struct EchoCase {
        const char *what;
        int n;
        int len;
        int byte;          // byte to change in the echo, -1 none
        unsigned char to;
        bool good;
    };
    const EchoCase cases[] = {
        {"exact echo", 18, 36, -1, 0, true},
        {"hold word differs, not compared for rows", 9, 36, 18, 0x77, true},
        {"hold word differs when compared", 10, 36, 18, 0x77, false},
        {"last group byte differs", 9, 36, 17, 0x77, false},
        {"command word differs", 9, 36, 3, 0x04, false},
        {"mark high byte wrong", 9, 36, 0, 0x01, false},
        {"mark low byte wrong", 9, 36, 1, 0x55, false},
        {"35 bytes", 9, 35, -1, 0, false},
        {"37 bytes", 9, 37, -1, 0, false},
        {"filler words ignored", 9, 36, 35, 0x99, true},
        {"only the command word for n = 2", 2, 36, 5, 0x42, true},
    };
    for (const EchoCase &c : cases) {
        SCOPED_TRACE(c.what);
        unsigned char answer[64];
        std::memcpy(answer, szWriteBuf, sizeof answer);
        answer[0] = 0x00, answer[1] = 0xAA;
        if (c.byte >= 0)
            answer[c.byte] = c.to;
        EXPECT_EQ(EchoMatches(answer, c.len, szWriteBuf, c.n), c.good);
    }
}

} // namespace
