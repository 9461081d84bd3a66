/*
 * Formats one measurement as a TAB-separated line in the column order of recFileHeader. The date
 * is MM-DD-YYYY, built from std::tm's zero-based month and its years since 1900. Delta C is
 * printed signed, and the line ends in CR LF.
 */
#include "link/recordline.h"

#include <cstdio>

const char recFileHeader[] =
    "DATE\tTIME\tRED\tGREEN\tBLUE\tX s\tY i\tINT M\tCOLOR\tdelta C\tTEMP\t\r\n";

std::string RecordLine(const std::tm &when, uint16_t r, uint16_t g, uint16_t b, uint16_t x, uint16_t y,
                       uint16_t intensity, uint16_t col, int16_t deltaC, uint16_t temp)
{
    char line[128];
    std::snprintf(line, sizeof line, "%02d-%02d-%04d\t%02d:%02d:%02d\t%u\t%u\t%u\t%u\t%u\t%u\t%u\t%d\t%u\r\n",
                  when.tm_mon + 1, when.tm_mday, when.tm_year + 1900, when.tm_hour, when.tm_min, when.tm_sec,
                  unsigned(r), unsigned(g), unsigned(b), unsigned(x), unsigned(y), unsigned(intensity), unsigned(col),
                  int(deltaC), unsigned(temp));
    return line;
}
