// The record file: header and line format, and the per-line append with its failure count.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "app/startup.h"
#include "link/packet.h"
#include "record/recordfile.h"
#include "support/file_size_limit.h"

namespace {

// Fills only the six fields given and leaves the rest zero, in std::tm's own offsets: At(2008, 3,
// 27, ...) stores tm_year 108 and tm_mon 2.
std::tm At(int year, int month, int day, int hour, int min, int sec)
{
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    return t;
}

int Count(const std::string &s, char c)
{
    return int(std::count(s.begin(), s.end(), c));
}

// Returns "(missing)" when the file cannot be opened, which matches no expected content, so a file
// that was never created fails the comparison.
std::string ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(missing)");
}

} // namespace

TEST(RecordFile, HeaderNamesElevenColumnsEachFollowedByATab)
{
    const std::string header = recFileHeader;
    EXPECT_EQ(header, "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n");
    // Eleven tabs for eleven names: the last name keeps its tab before the CR LF.
    EXPECT_EQ(Count(header, '\t'), 11);
}

TEST(RecordFile, RecordLineFormats)
{
    struct Case {
        std::tm when;
        uint16_t r, g, b, x, y, intensity, col;
        int16_t deltaC;
        uint16_t temp;
        const char *line;
    } cases[] = {
        {At(2008, 3, 27, 14, 5, 9), 1830, 2011, 1544, 1422, 1545, 1795, 3, -1, 27,
         "03-27-2008\t14:05:09\t1830\t2011\t1544\t1422\t1545\t1795\t3\t-1\t27\r\n"},
        // Single digits padded in the stamp only; values without leading zeros; no colour = 255.
        {At(2026, 1, 5, 0, 0, 0), 0, 7, 40, 0, 0, 0, 255, 0, 0,
         "01-05-2026\t00:00:00\t0\t7\t40\t0\t0\t0\t255\t0\t0\r\n"},
        {At(1999, 12, 31, 23, 59, 59), 65535, 65535, 65535, 65535, 65535, 65535, 65535, 32767, 65535,
         "12-31-1999\t23:59:59\t65535\t65535\t65535\t65535\t65535\t65535\t65535\t32767\t65535\r\n"},
        {At(2026, 7, 1, 9, 8, 7), 1, 2, 3, 4, 5, 6, 30, -32768, 352,
         "07-01-2026\t09:08:07\t1\t2\t3\t4\t5\t6\t30\t-32768\t352\r\n"},
    };
    for (const Case &c : cases) {
        const std::string line = RecordLine(c.when, c.r, c.g, c.b, c.x, c.y, c.intensity, c.col, c.deltaC, c.temp);
        EXPECT_EQ(line, c.line);
        // A record line has one tab fewer than the header, because the last of the eleven values
        // runs straight into CR LF.
        EXPECT_EQ(Count(line, '\t'), 10) << c.line;
    }
}

TEST(RecordFile, ToFileAppendsOneLineOfTheDataRecordPerCall)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rec.dat");
    // ToFile takes no arguments: it reads the file name and the data values from these globals,
    // and the failure counter is global too, so each test sets all of them first.
    recFileName = path.toStdString();
    recLinesFailed = 0;
    dataR = 1830, dataG = 2011, dataB = 1544, dataX = 1422, dataY = 1545, dataINT = 1795, dataCOL = 255;
    // 0xFFFF converted to int16_t wraps to -1, which the line must show as "-1".
    dataDeltaC = int16_t(0xFFFF);
    dataTemp = 27;
    ToFile();
    dataR = 1;
    ToFile();
    const std::string text = ReadAll(path);
    // Two line ends mean ToFile wrote no header into the new file, only the two records.
    ASSERT_EQ(Count(text, '\n'), 2) << text;
    const size_t end = text.find("\r\n");
    const std::string first = text.substr(0, end + 2);
    // The first 20 characters are the stamp, 11 for "MM-DD-YYYY" and its tab and 9 for "HH:MM:SS"
    // and its tab; they follow the clock, so only the values are compared.
    EXPECT_EQ(first.substr(20), "1830\t2011\t1544\t1422\t1545\t1795\t255\t-1\t27\r\n");
    EXPECT_EQ(text.substr(end + 2 + 20), "1\t2011\t1544\t1422\t1545\t1795\t255\t-1\t27\r\n");
    EXPECT_EQ(Count(text, '\r'), 2) << "CR LF written as is, nothing added";
    EXPECT_EQ(recLinesFailed, 0);
}

TEST(RecordFile, LinesThatCannotBeWrittenAreCountedNotShown)
{
    QTemporaryDir dir;
    const std::string unwritable[] = {
        "",                                                  // no file chosen
        dir.filePath("no-such-folder/rec.dat").toStdString(), // folder gone
        dir.path().toStdString(),                             // a folder, not a file
    };
    for (const std::string &name : unwritable) {
        recFileName = name;
        recLinesFailed = 0;
        ToFile();
        ToFile();
        // Each failed call adds one, whatever the reason.
        EXPECT_EQ(recLinesFailed, 2) << name;
    }
    // ToFile does not create a missing folder.
    EXPECT_FALSE(QDir(dir.filePath("no-such-folder")).exists());
}

TEST(RecordFile, ALineThatDoesNotFitLeavesTheFileAsBeforeAndTheNextLineStartsClean)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rec.dat");
    recFileName = path.toStdString();
    dataR = 1830, dataG = 2011, dataB = 1544, dataX = 1422, dataY = 1545, dataINT = 1795, dataCOL = 3;
    dataDeltaC = 0, dataTemp = 27;
    ToFile();
    const std::string before = ReadAll(path);
    ASSERT_EQ(Count(before, '\n'), 1);
    recLinesFailed = 0;
    {
        // Room for half a line only: the disk is full in the middle of the line.
        FileSizeLimit full(before.size() + 20);
        // 20 bytes is just the stamp's length, so neither line fits and both failures are counted.
        ToFile();
        ToFile();
    }
    EXPECT_EQ(recLinesFailed, 2);
    // A failed line leaves no part of itself in the file.
    EXPECT_EQ(ReadAll(path), before);
    ToFile(); // space again
    const std::string after = ReadAll(path);
    // The third line has the same values and a fixed-width stamp, so it is exactly as long as the
    // first; leftover bytes of a failed line would make the file longer.
    EXPECT_EQ(after.size(), 2 * before.size()) << after;
    EXPECT_EQ(Count(after, '\n'), 2);
}
