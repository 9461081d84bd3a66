#pragma once
// The part of a refused token or line a message quotes: a few dozen characters are enough to find
// it, while a megabyte-long one would freeze the window that lays the message out.
#include <string>

inline std::string Excerpt(const std::string &text, size_t most = 40)
{
    if (text.size() <= most)
        return text;
    size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 character
    return text.substr(0, cut) + "...";
}
