// The two connection files: "ComSettings.cfg" (five lines) and the server list (100-byte records),
// and the whole-file replacement both are saved with.
#include "linkui/connect.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

// A file that cannot be opened fails the test at once and reads as empty.
std::string ReadAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().toStdString();
}

} // namespace

TEST(ComSettingsFile, ReadsFiveLines)
{
    // Only server and portText get their own defaults; the numbers fall back to what ComSettings
    // itself holds, so the two-line case reads baud rate 1.
    ComSettings defaults;
    defaults.server = "default-host";
    defaults.portText = "10001";
    // Numbers are read from their leading digits, so " 1 " gives 1, "7x" gives 7 and "3.9" gives
    // 3, and a line with no digits gives 0; texts longer than their buffers are cut to 255 and 31
    // characters.
    struct Case {
        const char *name;
        std::string text;
        int protocol, port, baud;
        std::string server, portText;
    } cases[] = {
        {"written by us", "1\n3\n3\nsensor.local\n4001\n", 1, 3, 3, "sensor.local", "4001"},
        {"CR LF line ends", "0\r\n2\r\n4\r\n10.0.0.7\r\n23\r\n", 0, 2, 4, "10.0.0.7", "23"},
        {"non-numeric lines read as 0", "TCP\n\nfast\nh\np\n", 0, 0, 0, "h", "p"},
        {"leading digits count", " 1 \n7x\n3.9\nh\np\n", 1, 7, 3, "h", "p"},
        {"missing lines keep the defaults", "1\n5\n", 1, 5, 1, "default-host", "10001"},
        {"no last line end", "0\n1\n2\nh\n99", 0, 1, 2, "h", "99"},
        {"texts cut to their buffers", "1\n1\n1\n" + std::string(300, 'a') + "\n" + std::string(40, '9') + "\n", 1,
         1, 1, std::string(255, 'a'), std::string(31, '9')},
    };
    // Each case is parsed on its own against the same defaults, and SCOPED_TRACE puts the case
    // name into any failure.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ComSettings s = ParseComSettings(c.text, defaults);
        EXPECT_EQ(s.comprotocol, c.protocol);
        EXPECT_EQ(s.comport, c.port);
        EXPECT_EQ(s.baudrate, c.baud);
        EXPECT_EQ(s.server, c.server);
        EXPECT_EQ(s.portText, c.portText);
    }
}

TEST(ComSettingsFile, WrittenFileReadsBack)
{
    // The aggregate order is protocol, port, baud rate, server, port text, and FormatComSettings
    // writes them in that order, one LF-ended line each.
    ComSettings s{1, 12, 3, "192.168.1.20", "10001"};
    EXPECT_EQ(FormatComSettings(s), "1\n12\n3\n192.168.1.20\n10001\n");
    const ComSettings back = ParseComSettings(FormatComSettings(s), ComSettings());
    EXPECT_EQ(back.comprotocol, 1);
    EXPECT_EQ(back.comport, 12);
    EXPECT_EQ(back.baudrate, 3);
    EXPECT_EQ(back.server, "192.168.1.20");
    EXPECT_EQ(back.portText, "10001");
}

TEST(ServerListFile, RecordsAreHundredBytesZeroFilled)
{
    // Each server takes a 100-byte record, its text then zero fill, plus one '\n', so two servers
    // make 202 bytes and the second record starts at byte 101.
    const std::string bytes = FormatServerList({"10.0.0.1", "sensor-hall-3"});
    ASSERT_EQ(bytes.size(), 2u * 101);
    EXPECT_EQ(bytes.substr(0, 8), "10.0.0.1");
    EXPECT_EQ(bytes.substr(8, 92), std::string(92, '\0'));
    EXPECT_EQ(bytes[100], '\n');
    EXPECT_EQ(bytes.substr(101, 13), "sensor-hall-3");
    EXPECT_EQ(bytes[201], '\n');
    // A record always keeps a zero byte, so its text ends inside it.
    const std::string full = FormatServerList({std::string(120, 'h')});
    // A 120-character name keeps 99 characters, leaving byte 99 as the record's zero.
    ASSERT_EQ(full.size(), 101u);
    EXPECT_EQ(full.substr(0, 99), std::string(99, 'h'));
    EXPECT_EQ(full[99], '\0');
}

// A list written on Windows: "Halle Süd" with the byte 0xFC. Shown as text, saved unchanged.
TEST(ServerListFile, WindowsTextsAreReadAsSuchAndWrittenBackByteForByte)
{
    // Without the cp1252 flag the bytes pass through unchanged, so this builds a Windows file; the
    // literals are split so that "d" and "fstand" are not read as part of the \xFC escape.
    const std::string windowsBytes = FormatServerList({"Halle S\xFC" "d", "10.0.0.7", "Pr\xFC" "fstand \x80"});
    bool cp1252 = false;
    // Parsing decodes the bytes as Windows-1252 and reports it through the flag: 0xFC becomes ü
    // and 0x80 becomes €.
    const std::vector<std::string> servers = ParseServerList(windowsBytes, &cp1252);
    EXPECT_TRUE(cp1252);
    EXPECT_EQ(servers, (std::vector<std::string>{"Halle S\u00FCd", "10.0.0.7", "Pr\u00FC" "fstand \u20AC"}));
    // Writing with the flag set turns the texts back into the same Windows bytes; written without
    // it, the same texts read back unchanged and the flag comes back false.
    EXPECT_EQ(FormatServerList(servers, cp1252), windowsBytes);
    const std::string utf8Bytes = FormatServerList(servers);
    EXPECT_EQ(ParseServerList(utf8Bytes, &cp1252), servers);
    EXPECT_FALSE(cp1252);
}

TEST(ServerListFile, Reading)
{
    // Builds one raw record: the text zero-padded to 100 bytes, then the given line end.
    auto record = [](const std::string &text, const char *end) {
        std::string r = text;
        r.resize(100, '\0');
        return r + end;
    };
    struct Case {
        const char *name;
        std::string bytes;
        std::vector<std::string> servers;
    } cases[] = {
        {"LF records", record("a", "\n") + record("b.example", "\n"), {"a", "b.example"}},
        {"CR LF records", record("a", "\r\n") + record("b", "\r\n") + record("c", "\r\n"), {"a", "b", "c"}},
        {"empty records skipped", record("", "\n") + record("x", "\n") + record("", "\n"), {"x"}},
        {"text ends at the first zero", record(std::string("ab\0cd", 5), "\n"), {"ab"}},
        {"a record without zero byte", std::string(100, 'z') + "\n", {std::string(100, 'z')}},
        {"shorter than one record", "10.0.0.1\n", {}},
        {"empty file", "", {}},
    };
    // LF and CR LF ends are both accepted, empty records are dropped, text stops at the first zero
    // byte, a full 100 bytes without a zero is kept whole, and input shorter than one record gives
    // no server.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseServerList(c.bytes), c.servers);
    }
    std::vector<std::string> twelve;
    for (int i = 0; i < 12; i++)
        twelve.push_back("host" + std::to_string(i));
    // Of twelve servers written, only the first ten come back.
    const std::vector<std::string> loaded = ParseServerList(FormatServerList(twelve));
    ASSERT_EQ(loaded.size(), 10u);
    EXPECT_EQ(loaded.front(), "host0");
    EXPECT_EQ(loaded.back(), "host9");
}

TEST(ReplaceFile, WritesWholeFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("ComSettings.cfg").toStdString();
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, "old contents that are longer\n", &error)) << error;
    ASSERT_TRUE(ReplaceFileContents(path, "new\n", &error)) << error;
    // The shorter second write must leave no tail of the first, and no second file may remain
    // beside the target.
    EXPECT_EQ(ReadAll(QString::fromStdString(path)), "new\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ComSettings.cfg"});
}

// Several at once: one that cannot be written fails alone, the others are written whole.
TEST(ReplaceFile, SeveralAtOnceFailOnlyWhereTheyCannotBeWritten)
{
    QTemporaryDir dir;
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(dir.filePath("b.ini").toStdString(), "old\n", &error));
    // Each FileReplacement holds a path, its new contents and an error that ReplaceFilesContents
    // fills per file; the failing middle entry does not stop the third, and its error names its
    // path.
    std::vector<FileReplacement> files{{dir.filePath("a.ini").toStdString(), "first\n", {}},
                                       {dir.filePath("no-such-dir/x.ini").toStdString(), "x", {}},
                                       {dir.filePath("b.ini").toStdString(), "second\n", {}}};
    ReplaceFilesContents(files);
    EXPECT_EQ(files[0].error, "");
    EXPECT_NE(files[1].error.find("no-such-dir/x.ini"), std::string::npos) << files[1].error;
    EXPECT_EQ(files[2].error, "");
    EXPECT_EQ(ReadAll(dir.filePath("a.ini")), "first\n");
    EXPECT_EQ(ReadAll(dir.filePath("b.ini")), "second\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"a.ini", "b.ini"}));
}

TEST(ReplaceFile, FailedWriteKeepsOldFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("IPComboBox.cfg").toStdString();
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(path, "old\n", &error));

    // A path in a missing folder fails, and the error text names the path.
    EXPECT_FALSE(ReplaceFileContents(dir.filePath("no-such-dir/x.cfg").toStdString(), "x", &error));
    EXPECT_NE(error.find("no-such-dir/x.cfg"), std::string::npos) << error;

    // A full disk: writes beyond 16 bytes fail (root ignores permissions, not this limit).
    rlimit old{};
    // RLIMIT_FSIZE of 16 bytes makes larger writes fail; going past it raises SIGXFSZ, which by
    // default ends the process, so the signal is ignored and the write reports an error instead.
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 16;
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    error.clear();
    const bool ok = ReplaceFileContents(path, std::string(5000, 'n'), &error);
    // Limit and handler are restored right after the call, so nothing else runs under the 16-byte
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.empty());
    // The 5000-byte write fails, the old contents stay, and no extra file is left beside them.
    EXPECT_EQ(ReadAll(QString::fromStdString(path)), "old\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"IPComboBox.cfg"});
}
