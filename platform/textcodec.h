#pragma once
// Texts in files written on Windows: UTF-8 or Windows-1252. The program works in UTF-8; a file
// that is not valid UTF-8 is read as Windows-1252 and written back the same way, so an unchanged
// text goes back byte for byte.
#include <string>

// The file's text in UTF-8; *cp1252 tells whether the bytes were taken as Windows-1252.
std::string DecodeFileText(const std::string &bytes, bool *cp1252);
std::string DecodeCp1252(const std::string &bytes);
// The UTF-8 text as file bytes: Windows-1252 when asked for and every character has a byte
// there, else UTF-8 (nothing is lost either way).
std::string EncodeFileText(const std::string &utf8, bool cp1252);
