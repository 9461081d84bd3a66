// The table-attribute file: 45 colour numbers and 31 row texts, and what a reader refuses.
#include <gtest/gtest.h>

#include <string>

#include "teach/attributes.h"

namespace {

// Colour k is 0x010203*(k+1), e.g. 0x020406 for colour 1, with colour 3 black (0) and text 5
// empty, so zero and empty entries are part of every round trip.
TableAttributes Sample()
{
    TableAttributes a;
    for (int k = 0; k < anzColors; ++k)
        a.colors[k] = k == 3 ? 0 : 0x010203 * (k + 1);
    for (int r = 0; r < 31; ++r)
        a.texts.push_back(r == 5 ? "" : "row " + std::to_string(r));
    return a;
}

// Builds a file from the given number of colour lines, each red (16711680) right-aligned in 10
// characters, then text lines "text 0", "text 1", and so on.
std::string Lines(int colourLines, int textLines, const char *eol = "\n")
{
    std::string s;
    for (int k = 0; k < colourLines; ++k)
        s += "  16711680" + std::string(eol);
    for (int r = 0; r < textLines; ++r)
        s += "text " + std::to_string(r) + eol;
    return s;
}

TEST(AttributeFile, WrittenAsFortyFiveNumberFieldsThenThirtyOneTexts)
{
    TableAttributes a = Sample();
    a.colors[0] = 0xFF0000;
    const std::string text = FormatTableAttributes(a);
    // 10 characters of field plus the line end.
    EXPECT_EQ(text.substr(0, 11), "  16711680\n") << "red in a field of 10 characters";
    size_t lines = 0;
    for (char c : text)
        lines += c == '\n';
    // 45 colour lines + 31 text lines = 76.
    EXPECT_EQ(lines, 76u);
    EXPECT_NE(text.find("\n         0\n"), std::string::npos) << "black is a number too";
    EXPECT_NE(text.find("\nrow 4\n\nrow 6\n"), std::string::npos) << "an empty text is an empty line";
}

TEST(AttributeFile, RoundTripKeepsEveryColourAndText)
{
    TableAttributes a = Sample();
    // Covers -1, the largest 32-bit value, a text at the 99-character limit, and leading, trailing
    // and tab blanks.
    a.colors[44] = -1;
    a.colors[7] = 0x7FFFFFFF;
    a.texts[30] = std::string(99, 'x');
    a.texts[2] = "  blanks kept\tand tabs  ";
    TableAttributes b;
    std::string error;
    ASSERT_TRUE(ParseTableAttributes(FormatTableAttributes(a), &b, &error)) << error;
    for (int k = 0; k < anzColors; ++k)
        EXPECT_EQ(b.colors[k], a.colors[k]) << "colour " << k;
    EXPECT_EQ(b.texts, a.texts);
}

TEST(AttributeFile, ReaderAcceptsCrLfBlanksAndCutsLongTexts)
{
    std::string text = Lines(45, 30, "\r\n") + std::string(120, 'L') + "\r\n";
    // The first 10 characters become a tab and blanks around 255, which must still read as one
    // number.
    text.replace(0, 10, "\t 255    ");
    TableAttributes a;
    std::string error;
    ASSERT_TRUE(ParseTableAttributes(text, &a, &error)) << error;
    EXPECT_EQ(a.colors[0], 255);
    EXPECT_EQ(a.colors[1], 0xFF0000);
    EXPECT_EQ(a.texts[0], "text 0") << "no CR left at the end";
    // The 120-character last line is cut to 99.
    EXPECT_EQ(a.texts[30], std::string(99, 'L'));
    // The last line may lack its line end; lines after the 76th are ignored.
    ASSERT_TRUE(ParseTableAttributes(Lines(45, 31) + "extra\n", &a, &error)) << error;
    ASSERT_TRUE(ParseTableAttributes(Lines(45, 30) + "last", &a, &error)) << error;
    EXPECT_EQ(a.texts[30], "last");
    // 99 characters, not 99 bytes.
    std::string umlauts;
    for (int i = 0; i < 100; ++i)
        umlauts += "\xC3\xBC";
    ASSERT_TRUE(ParseTableAttributes(Lines(45, 30) + umlauts + "\n", &a, &error)) << error;
    // Each ü is 2 bytes, so 99 characters are 198 bytes.
    EXPECT_EQ(a.texts[30], umlauts.substr(0, 198));
}

TEST(AttributeFile, RefusedFilesNameTheLineAndLeaveTheTargetAlone)
{
    struct Case {
        const char *what;
        std::string text;
        std::string line;
    };
    std::string badNumber = Lines(45, 31);
    badNumber.replace(badNumber.find("  16711680\n", 11 * 11), 10, "  12 34   ");
    std::string emptyNumber = Lines(45, 31);
    emptyNumber.replace(11 * 44, 10, "          ");
    const Case cases[] = {
        {"empty file", "", "Line 1 "},
        {"text lines missing", Lines(45, 30), "Line 76 "},
        {"colour lines missing", Lines(20, 0), "Line 21 "},
        {"word instead of a number", "red\n" + Lines(44, 31), "Line 1:"},
        {"two numbers on a line", badNumber, "Line 12:"},
        {"blank colour line", emptyNumber, "Line 45:"},
        {"beyond 32 bits", "4294967296\n" + Lines(44, 31), "Line 1:"},
        {"hexadecimal", Lines(2, 0) + "0xFF0000\n" + Lines(42, 31), "Line 3:"},
        {"huge line, quoted in part", Lines(1, 0) + std::string(1 << 20, 'x') + "\n" + Lines(43, 31),
         "Line 2: \"" + std::string(40, 'x') + "...\" is not"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TableAttributes a = Sample();
        std::string error;
        EXPECT_FALSE(ParseTableAttributes(c.text, &a, &error));
        EXPECT_NE(error.find(c.line), std::string::npos) << error;
        // Failed reads leave the target as Sample made it, colours and texts alike.
        EXPECT_EQ(a.colors[10], Sample().colors[10]);
        EXPECT_EQ(a.texts, Sample().texts);
    }
}

TEST(AttributeFile, ALineBreakInsideATextDoesNotShiftTheFile)
{
    TableAttributes a = Sample();
    a.texts[0] = "two\nlines\r";
    TableAttributes b;
    std::string error;
    ASSERT_TRUE(ParseTableAttributes(FormatTableAttributes(a), &b, &error)) << error;
    // The line feed and carriage return come back as blanks, and the next text stays on its own
    // line.
    EXPECT_EQ(b.texts[0], "two lines ");
    EXPECT_EQ(b.texts[1], a.texts[1]);
}

// Written on Windows: "grün" as the one byte 0xFC. Shown as text, saved back byte for byte.
TEST(AttributeFile, WindowsTextsAreReadAsSuchAndWrittenBackByteForByte)
{
    TableAttributes a = Sample();
    a.texts[0] = "gr\xFCn";
    a.texts[1] = "\x80 5 \x96 Stra\xDF" "e";
    a.texts[2] = "\x81\x8D"; // bytes Windows-1252 leaves undefined
    const std::string windowsBytes = FormatTableAttributes(a);
    TableAttributes read;
    std::string error;
    ASSERT_TRUE(ParseTableAttributes(windowsBytes, &read, &error)) << error;
    // The reader flags the file as Windows-1252 and turns its texts into UTF-8; written with the
    // flag still set, the file comes out byte for byte as it was read, including 0x81 and 0x8D.
    EXPECT_TRUE(read.cp1252);
    EXPECT_EQ(read.texts[0], "gr\u00FCn");
    EXPECT_EQ(read.texts[1], "\u20AC 5 \u2013 Stra\u00DF" "e");
    EXPECT_EQ(read.texts[3], "row 3");
    EXPECT_EQ(FormatTableAttributes(read), windowsBytes);

    // A UTF-8 file stays UTF-8; a Windows file given a text Windows-1252 cannot hold turns UTF-8
    // as a whole rather than lose it.
    a.texts = read.texts;
    a.cp1252 = false;
    const std::string utf8Bytes = FormatTableAttributes(a);
    ASSERT_TRUE(ParseTableAttributes(utf8Bytes, &read, &error)) << error;
    EXPECT_FALSE(read.cp1252);
    EXPECT_EQ(FormatTableAttributes(read), utf8Bytes);
    read.cp1252 = true;
    read.texts[4] = "\u65E5";
    // 日 cannot be written in Windows-1252, so the whole file is written as UTF-8, and both the new
    // text and the older ü come back intact.
    ASSERT_TRUE(ParseTableAttributes(FormatTableAttributes(read), &a, &error)) << error;
    EXPECT_EQ(a.texts[4], "\u65E5");
    EXPECT_EQ(a.texts[0], "gr\u00FCn");
}

} // namespace
