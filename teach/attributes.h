#pragma once
// Row attributes that live only on the PC: the indicator colour of every teach-table row and its
// specification text, edited on TAP and kept in table-attribute files.
#include <cstdint>
#include <string>
#include <vector>

inline constexpr int anzColors = 45;     // entries of sicolarr; 31..44 are kept but unused
inline constexpr int maxSpecText = 99;   // characters of one row specification text
inline constexpr int attributeFileLines = anzColors + 31;

inline constexpr const char *kAttrFileDefaultName = "TableAttributes.cfg";
inline constexpr const char *kAttrFileFilter = "*.cfg";
inline constexpr const char *kAttrFileDialogTitle = "TableAttributes";

// Row indicator colours 0xRRGGBB; entry r belongs to teach-table row r.
extern int32_t sicolarr[anzColors];

// Paints the four indicator cells of row r (0..30) in colour c and keeps c in sicolarr[r].
void SetRowIndicatorColor(int r, int c);

void SetRowColor();        // row TAP_ROW gets the colour TAP_COLOR
void SaveTableSettings();  // asks for a file and writes colours and texts to it
void GetTableSettings();   // asks for a file, reads it and applies it
void SetStartupArray();    // writes the start-up file in the program directory
// Start-up: the built-in colours, or the start-up file when there is one, onto the row cells.
void GetStartupArray();

// ---- the table-attribute file, free of panels -------------------------------------------------
struct TableAttributes {
    int32_t colors[anzColors];
    std::vector<std::string> texts; // 31 specification texts, row 0 first, in UTF-8
    bool cp1252 = false;            // the file holds them in Windows-1252
};
// 45 colour lines (a number right-aligned in 10 characters), then 31 text lines; LF line ends.
std::string FormatTableAttributes(const TableAttributes &a);
// Accepts LF and CR LF, UTF-8 and (when not valid UTF-8) Windows-1252. On failure returns
// false with a sentence naming the line in *error and
// leaves *a untouched.
bool ParseTableAttributes(const std::string &text, TableAttributes *a, std::string *error);
