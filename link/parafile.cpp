/*
 * Reads, writes and checks the parameter file, and replaces files through QSaveFile so that a
 * failed write leaves the old contents in place. Writing formats 247 words as right-aligned
 * decimal lines. Reading loads the whole file and parses it into a local array, copying into the
 * caller's words only when all 247 values are valid. ReplaceFilesContents writes every file before
 * committing any, and records each failure in that file's own error string.
 */
#include "link/parafile.h"
#include "link/packet.h"
#include "platform/excerpt.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <memory>

bool ReplaceFileContents(const std::string &path, const std::string &bytes, std::string *error)
{
    // A single file goes through the batch routine, so it gets the same unbuffered write and
    // commit.
    std::vector<FileReplacement> one{{path, bytes, {}}};
    ReplaceFilesContents(one);
    *error = one[0].error;
    return error->empty();
}

void ReplaceFilesContents(std::vector<FileReplacement> &files)
{
    // Every QSaveFile stays open until the commit loop, so saves[i] matches files[i], and a file
    // that already failed is skipped there.
    std::vector<std::unique_ptr<QSaveFile>> saves;
    auto failed = [](FileReplacement &r, QSaveFile &f) {
        r.error = "\"" + r.path + "\" could not be written: " + f.errorString().toStdString() + ".";
        f.cancelWriting();
    };
    for (FileReplacement &r : files) {
        auto f = std::make_unique<QSaveFile>(QString::fromStdString(r.path));
        // Unbuffered: a buffered short write (disk full) can go unnoticed at commit, and the
        // truncated file would replace the old one.
        if (f->open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
            f->write(r.bytes.data(), qint64(r.bytes.size())) == qint64(r.bytes.size())) {
#ifdef __linux__
            // Started now for every file, so each commit below finds its data on the way.
            sync_file_range(f->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
        } else {
            failed(r, *f);
        }
        saves.push_back(std::move(f));
    }
    // Commits start only after every file has been written. A commit that fails records its reason
    // in that file's entry and leaves the others as they are.
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].error.empty() && !saves[i]->commit())
            failed(files[i], *saves[i]);
}

bool ReadFileContents(const std::string &path, std::string *bytes, std::string *error)
{
    QFile f(QString::fromStdString(path));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray all = f.readAll();
        // readAll can stop early on a read error, so the error state is checked before the bytes
        // are accepted.
        if (f.error() == QFileDevice::NoError) {
            *bytes = all.toStdString();
            return true;
        }
    }
    *error = " The file cannot be read: " + f.errorString().toStdString() + ".";
    return false;
}

std::string FormatParaFile(const uint16_t *words)
{
    std::string text;
    // Each line is exactly 11 characters: the value right-aligned in ten, then the newline. For
    // example, 65535 becomes five spaces, 65535 and a newline.
    text.reserve(anzpara * 11);
    char line[16];
    for (int k = 0; k < anzpara; ++k) {
        std::snprintf(line, sizeof line, "%10u\n", unsigned(words[k]));
        text += line;
    }
    return text;
}

namespace {

// What keeps a token from being a word of the file, or null when it is one: decimal digits,
// leading zeros and a plus sign allowed ("+7" and "0000000007" are 7).
const char *ParaValueFault(const std::string &token, uint16_t *value)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // A minus sign is accepted so that "-0" or "-000" reads as 0; "-5" is refused below as
    // negative.
    const size_t sign = token[0] == '+' || token[0] == '-' ? 1 : 0;
    const bool digitsOnly = sign < token.size() && std::all_of(token.begin() + sign, token.end(), isDigit);
    if (!digitsOnly)
        return token.find_first_of(".,") != std::string::npos ? "is not a whole number" : "is not a number";
    // Leading zeros are stripped, so "+0007" leaves "7"; all zeros leave an empty string, which
    // counts as 0.
    const size_t first = std::min(token.find_first_not_of('0', sign), token.size());
    const std::string digits = token.substr(first);
    const bool zero = digits.empty();
    if (token[0] == '-' && !zero)
        return "is negative; values go from 0 to 65535";
    // More than five digits are refused before stoul is called, so a very long digit string never
    // reaches it. "70000" has five digits and is refused by the value check.
    if (digits.size() > 5 || (!zero && std::stoul(digits) > 65535))
        return "is above 65535, the largest value a word can hold";
    *value = zero ? 0 : uint16_t(std::stoul(digits));
    return nullptr;
}

} // namespace

bool ParseParaFile(const std::string &text, uint16_t *words, std::string *error)
{
    // Values collect here, so a failure part way through leaves the caller's words untouched.
    uint16_t parsed[anzpara];
    int count = 0;
    int line = 1, lastLine = 0;
    size_t i = 0;
    // Parsing stops after the 247th value, so whatever follows it in the text is not examined.
    while (count < anzpara) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            // Only newlines in the white space between tokens advance the line number used in
            // messages.
            if (text[i] == '\n')
                ++line;
            ++i;
        }
        if (i == text.size())
            break;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string token = text.substr(i, end - i);
        uint16_t value = 0;
        const char *fault = ParaValueFault(token, &value);
        if (fault) {
            *error = " Line " + std::to_string(line) + ": \"" + Excerpt(token) + "\" " + fault + ".";
            return false;
        }
        parsed[count++] = value;
        lastLine = line;
        i = end;
    }
    if (count < anzpara) {
        *error = " The file holds only " + std::to_string(count) + " values" +
                 (count ? " (the last on line " + std::to_string(lastLine) + ")" : std::string()) + "; " +
                 std::to_string(anzpara) + " are needed.";
        return false;
    }
    std::copy(parsed, parsed + anzpara, words);
    return true;
}

bool ReadParaFile(const std::string &path, uint16_t *words, std::string *error)
{
    std::string bytes;
    return ReadFileContents(path, &bytes, error) && ParseParaFile(bytes, words, error);
}

bool WriteParaFile(const std::string &path, const uint16_t *words, std::string *error)
{
    return ReplaceFileContents(path, FormatParaFile(words), error);
}

