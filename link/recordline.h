#pragma once
// A data record in the record file's layout: TAB-separated, CR LF at the end of every line.
#include <cstdint>
#include <ctime>
#include <string>

// The header line, CR LF included.
extern const char recFileHeader[];

// One record line, CR LF included: date MM-DD-YYYY and time HH:MM:SS of `when`, then the values.
std::string RecordLine(const std::tm &when, uint16_t r, uint16_t g, uint16_t b, uint16_t x, uint16_t y,
                       uint16_t intensity, uint16_t col, int16_t deltaC, uint16_t temp);
