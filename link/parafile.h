#pragma once
// The parameter file (one decimal word per line) and whole-file reads and writes that never
// leave a half-written file behind.
#include <cstdint>
#include <string>
#include <vector>

// The parameter file: 247 lines, one decimal word each in a field 10 characters wide.
std::string FormatParaFile(const uint16_t *words);
// Reads 247 words separated by any white space into words[0..246]. On failure returns false
// with a sentence naming what is wrong and on which line in *error, and leaves words untouched.
bool ParseParaFile(const std::string &text, uint16_t *words, std::string *error);
// Replaces the file as a whole (temporary file renamed over the old one); false with the
// reason in *error, the old file then unchanged.
bool WriteParaFile(const std::string &path, const uint16_t *words, std::string *error);
bool ReadParaFile(const std::string &path, uint16_t *words, std::string *error);

// Replaces the file as a whole (temporary file renamed over it), so a failed write leaves the old
// file as it was. false with a sentence in *error on failure.
bool ReplaceFileContents(const std::string &path, const std::string &bytes, std::string *error);
// Several files replaced as ReplaceFileContents replaces one, their data sent to the disk
// together rather than one file after the other: `error` stays empty for each file written.
struct FileReplacement {
    std::string path, bytes, error;
};
void ReplaceFilesContents(std::vector<FileReplacement> &files);
// Reads the whole file; false with a sentence in *error when it cannot be read.
bool ReadFileContents(const std::string &path, std::string *bytes, std::string *error);
