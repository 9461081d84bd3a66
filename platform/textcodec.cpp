#include "platform/textcodec.h"

#include <QString>
#include <QList>
#include <QStringDecoder>

namespace {

// 0x80..0x9F; the other bytes are the code points of the same number. 0 = no character.
const char16_t high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                           0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                           0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsUtf8(const std::string &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
    return !utf8.hasError();
}

// Byte of c in Windows-1252, or -1.
int ByteOf(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int k = 0; k < 32; ++k)
        if (high[k] && high[k] == c)
            return 0x80 + k;
    return -1;
}

} // namespace

std::string DecodeFileText(const std::string &bytes, bool *cp1252)
{
    *cp1252 = !IsUtf8(bytes);
    return *cp1252 ? DecodeCp1252(bytes) : bytes;
}

std::string DecodeCp1252(const std::string &bytes)
{
    QString text;
    for (unsigned char b : bytes)
        text += b >= 0x80 && b < 0xA0 ? QChar(high[b - 0x80] ? high[b - 0x80] : b) : QChar(b);
    return text.toStdString();
}

std::string EncodeFileText(const std::string &utf8, bool cp1252)
{
    if (!cp1252)
        return utf8;
    std::string bytes;
    for (char32_t c : QString::fromStdString(utf8).toUcs4()) {
        // Undefined bytes (0x81, 0x8D, ...) were read as the control character of that number.
        const int b = c >= 0x80 && c < 0xA0 && !high[c - 0x80] ? int(c) : ByteOf(c);
        if (b < 0)
            return utf8;
        bytes += char(b);
    }
    return bytes;
}
