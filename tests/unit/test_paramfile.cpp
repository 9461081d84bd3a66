/*
 * Checks the text parameter file. FormatParaFile writes each of the anzpara words as a
 * right-aligned 10-character field and a newline. ParseParaFile reads them back; for a bad file it
 * returns false with a message naming the line, and leaves the destination as it was.
 * WriteParaFile and ReadParaFile do the same through a file on disk, and a failed save leaves the
 * old file in place.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <string>

#include "link/packet.h"
#include "linkui/transfer.h"
#include "support/file_size_limit.h"

namespace {

// count lines holding value. Lines(246) plus one more line makes the 247 values a file needs.
std::string Lines(int count, const std::string &value = "7")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += value + "\n";
    return text;
}

} // namespace

TEST(ParamFile, WritesOneRightAlignedTenCharacterFieldPerWord)
{
    uint16_t words[anzpara] = {};
    words[0] = 0;
    words[1] = 65535;
    words[246] = 42;
    const std::string text = FormatParaFile(words);
    // 247 words of 11 characters each: 2717 bytes.
    EXPECT_EQ(text.size(), size_t(anzpara * 11));
    EXPECT_EQ(text.substr(0, 22), "         0\n     65535\n");
    EXPECT_EQ(text.substr(text.size() - 11), "        42\n");
}

TEST(ParamFile, FormatThenParseGivesEveryWordBack)
{
    uint16_t words[anzpara], back[anzpara] = {};
    for (int k = 0; k < anzpara; ++k)
        words[k] = uint16_t(k * 263 + 65000 * (k % 2));
    std::string error;
    ASSERT_TRUE(ParseParaFile(FormatParaFile(words), back, &error)) << error;
    for (int k = 0; k < anzpara; ++k)
        EXPECT_EQ(back[k], words[k]) << "word " << k;
}

TEST(ParamFile, ReaderAcceptsAnyWhiteSpaceAndBothLineEnds)
{
    std::string text;
    for (int k = 0; k < anzpara; ++k)
        text += (k % 3 == 0 ? "  " : "\t") + std::to_string(k) + (k % 2 ? "   \r\n" : "\n");
    uint16_t words[anzpara] = {};
    std::string error;
    ASSERT_TRUE(ParseParaFile(text, words, &error)) << error;
    EXPECT_EQ(words[0], 0);
    EXPECT_EQ(words[246], 246);
}

// The number a value spells, whatever zeros or plus sign stand before it.
TEST(ParamFile, LeadingZerosAndPlusSignsSpellTheirNumber)
{
    const std::pair<std::string, uint16_t> cases[] = {
        {"0000000007", 7}, {"+7", 7}, {"+0000065535", 65535}, {"-0", 0}, {"0000000000", 0}, {"00065535", 65535},
    };
    for (const auto &[token, expected] : cases) {
        uint16_t words[anzpara] = {};
        std::string error;
        ASSERT_TRUE(ParseParaFile(token + "\n" + Lines(246), words, &error)) << token << ": " << error;
        EXPECT_EQ(words[0], expected) << token;
    }
}

// A refused file leaves the destination as it was and names the line and what is wrong.
TEST(ParamFile, RefusesBrokenFilesNamingTheLine)
{
    struct Case {
        const char *what;
        std::string text;
        std::string expected; // part of the message
    } cases[] = {
        {"empty", "", "only 0 values"},
        {"short", Lines(246), "only 246 values"},
        {"a word", Lines(11) + "abc\n" + Lines(235), "Line 12: \"abc\" is not a number."},
        {"too large", Lines(6) + "70000\n" + Lines(240), "Line 7: \"70000\" is above 65535"},
        {"too large with zeros", Lines(6) + "0000070000\n" + Lines(240), "Line 7: \"0000070000\" is above 65535"},
        {"many digits", Lines(6) + "+123456789012345678901\n" + Lines(240), "is above 65535"},
        {"negative", Lines(3) + "-1\n" + Lines(243), "Line 4: \"-1\" is negative"},
        {"fraction", Lines(246) + "1.5\n", "Line 247: \"1.5\" is not a whole number."},
        {"hex", "0x10\n" + Lines(246), "Line 1: \"0x10\" is not a number."},
        {"sign alone", "+\n" + Lines(246), "Line 1: \"+\" is not a number."},
        // A few dozen characters find the token; a megabyte of it would freeze the popup.
        {"huge token", Lines(2) + std::string(1 << 20, '9') + "\n" + Lines(244),
         "Line 3: \"" + std::string(40, '9') + "...\" is above 65535"},
    };
    for (const Case &c : cases) {
        uint16_t words[anzpara];
        // A sentinel in every word shows that a refused parse writes nothing, not even the lines
        // before the error.
        std::fill(words, words + anzpara, uint16_t(4711));
        std::string error;
        EXPECT_FALSE(ParseParaFile(c.text, words, &error)) << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(words[0], 4711) << c.what;
        EXPECT_EQ(words[246], 4711) << c.what;
    }
}

TEST(ParamFile, SaveReplacesTheWholeFileAndAFailedSaveKeepsTheOldOne)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("Parameter.ini").toStdString();
    {
        QFile old(QString::fromStdString(path));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x')); // longer than a parameter file: must not leave a tail
    }
    uint16_t words[anzpara] = {}, back[anzpara] = {};
    words[6] = 31;
    std::string error;
    ASSERT_TRUE(WriteParaFile(path, words, &error)) << error;
    ASSERT_TRUE(ReadParaFile(path, back, &error)) << error;
    EXPECT_EQ(back[6], 31);
    // The size is exactly 2717 bytes, so none of the older 5000-byte content is left behind.
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).size(), anzpara * 11);

    // A disk that takes no more than 100 bytes per file (also for root): the save fails with a
    // reason and the old file survives whole.
    {
        // The limit holds only inside this block. The 2717-byte save exceeds 100 bytes, must fail,
        // and must leave the file that was saved before.
        FileSizeLimit limit(100);
        words[6] = 5;
        EXPECT_FALSE(WriteParaFile(path, words, &error));
        EXPECT_FALSE(error.empty());
    }
    ASSERT_TRUE(ReadParaFile(path, back, &error)) << error;
    EXPECT_EQ(back[6], 31);
}

TEST(ParamFile, UnreadableFileIsReported)
{
    uint16_t words[anzpara] = {};
    std::string error;
    EXPECT_FALSE(ReadParaFile("/nonexistent/dir/Parameter.ini", words, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}
