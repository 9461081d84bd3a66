/*
 * Keeps the teach-table row colours in sicolarr and mirrors each one into indicator cells on four
 * tables across three panels. It also moves colours and row specification texts between TAP and
 * table-attribute files. Loading reads and parses the whole file into a TableAttributes and
 * applies it only when every line is good, so a bad file changes nothing. Saving formats the
 * current colours and texts in the encoding of the file loaded last. sicolarr gets the built-in
 * colours during static initialisation and again at start-up before the start-up file is read.
 */
#include "teach/attributes.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/infotexts.h"
#include "app/startup.h"
#include "linkui/connect.h"
#include "link/packet.h"
#include "panels/navigation.h"
#include "platform/excerpt.h"
#include "platform/popup.h"
#include "platform/textcodec.h"
#include "platform/ui.h"
#include "uir_ids.h"

namespace {

// Fifteen colours repeat over all 45 entries: entry 17 gets builtInColors[2].
const int builtInColors[15] = {0xFF0000, 0x80FF00, 0x0000FF, 0x000000, 0xFF80C0, 0xFFFF00, 0x808000, 0x800080,
                               0x80FFFF, 0xFF0080, 0x400080, 0xFF00FF, 0x008000, 0x408080, 0x800000};

const char TAP_TITLE[] = "Info";
const char ATTENTION_TITLE[] = "ATTENTION!";
const char STARTUP_SAVED_TEXT[] = "File has been saved as \nstartup configuration file.";

void SetBuiltInColors()
{
    for (int k = 0; k < anzColors; ++k)
        sicolarr[k] = builtInColors[k % 15];
}

// Indicator column of the row tables; the hold table has the row of colour number 255 on top.
const int indicatorColumn = 2;
// Column on TTP_CTT; the other three tables use indicatorColumn.
const int ttpIndicatorColumn = 6;
const int specTextColumn = 1;

void PaintAllRows()
{
    // Paints only the 31 table rows, although sicolarr holds 45 entries.
    for (int r = 0; r < anzVec; ++r)
        SetRowIndicatorColor(r, sicolarr[r]);
}

std::string CutText(const std::string &text)
{
    // Cuts to maxSpecText QString units of the decoded text rather than bytes.
    return QString::fromStdString(text).left(maxSpecText).toStdString();
}

// The texts of the file loaded last came as Windows-1252: saved the same way.
bool tableTextsCp1252;

TableAttributes CurrentTableAttributes()
{
    // Texts come from table rows 1..31, because table cells count from 1.
    TableAttributes a;
    a.cp1252 = tableTextsCp1252;
    std::copy(sicolarr, sicolarr + anzColors, a.colors);
    for (int r = 0; r < anzVec; ++r)
        a.texts.push_back(GetTableCellString(tapanel, TAP_SPECTABLE, specTextColumn, r + 1));
    return a;
}

void ApplyTableAttributes(const TableAttributes &a)
{
    // Requires a.texts to hold at least anzVec entries, which ParseTableAttributes guarantees.
    std::copy(a.colors, a.colors + anzColors, sicolarr);
    tableTextsCp1252 = a.cp1252;
    for (int r = 0; r < anzVec; ++r)
        SetTableCellVal(tapanel, TAP_SPECTABLE, specTextColumn, r + 1, a.texts[r]);
}

bool ReadTableAttributes(const std::string &path, TableAttributes *a, std::string *error)
{
    std::string bytes;
    // Parsing runs only when the file was read.
    return ReadFileContents(path, &bytes, error) && ParseTableAttributes(bytes, a, error);
}

// Reads and applies the file, or tells the operator why not and changes nothing.
bool LoadTableAttributes(const std::string &path)
{
    TableAttributes a;
    std::string error;
    if (!ReadTableAttributes(path, &a, &error)) {
        MessagePopup(ATTENTION_TITLE, " The table attribute file \n " + path + " \n was not loaded. \n" + error +
                                          " \n No row colour and no row text was changed.");
        return false;
    }
    ApplyTableAttributes(a);
    return true;
}

bool WriteTableAttributes(const std::string &path)
{
    std::string error;
    if (ReplaceFileContents(path, FormatTableAttributes(CurrentTableAttributes()), &error))
        return true;
    MessagePopup(ATTENTION_TITLE, " The table attribute file could not be saved: \n " + error +
                                      " \n An older file of this name is unchanged.");
    return false;
}

bool ChooseTableAttributeFile(std::string *path)
{
    FileSelectOptions opts;
    opts.startPath = proj_dir;
    opts.defaultName = kAttrFileDefaultName;
    opts.filter = kAttrFileFilter;
    opts.title = kAttrFileDialogTitle;
    // Returns false when the dialog is cancelled.
    return FileSelectPopup(opts, path) != FILE_NONE;
}

// A colour line: one signed 32-bit number, blanks around it allowed.
bool ParseColorLine(const std::string &line, int32_t *value)
{
    // Accepts "  16711680 " and "-5", and rejects "", "+", "12a", hex and more than 10 digits. The
    // digit limit keeps strtoll in range, and the check below then rejects values such as
    // 4294967295.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos)
        return false;
    const size_t last = line.find_last_not_of(" \t");
    const std::string token = line.substr(first, last - first + 1);
    const size_t digits = (token[0] == '-' || token[0] == '+') ? 1 : 0;
    if (token.size() == digits || token.size() > digits + 10 ||
        !std::all_of(token.begin() + long(digits), token.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const long long v = std::strtoll(token.c_str(), nullptr, 10);
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    *value = int32_t(v);
    return true;
}

} // namespace

// Zero-initialised as a static; builtInColorsSet, defined after it in this file, fills it before
// main runs.
int32_t sicolarr[anzColors];

namespace {
// Before start-up too, so anything drawn early has its row colours.
[[maybe_unused]] const bool builtInColorsSet = (SetBuiltInColors(), true);
} // namespace

// ---- file format ------------------------------------------------------------------------------

std::string FormatTableAttributes(const TableAttributes &a)
{
    std::string text;
    char line[16];
    for (int k = 0; k < anzColors; ++k) {
        // "%10d" right-aligns each colour in 10 characters; -2147483648 takes 11 characters and
        // still fits the buffer.
        std::snprintf(line, sizeof line, "%10d\n", int(a.colors[k]));
        text += line;
    }
    for (int r = 0; r < anzVec; ++r) {
        // Rows missing from a.texts are written as empty lines, so the file always has 76 lines.
        std::string t = r < int(a.texts.size()) ? a.texts[r] : std::string();
        // A line break inside a text would shift every following line of the file.
        std::replace(t.begin(), t.end(), '\n', ' ');
        std::replace(t.begin(), t.end(), '\r', ' ');
        text += t + "\n";
    }
    return EncodeFileText(text, a.cp1252);
}

bool ParseTableAttributes(const std::string &bytes, TableAttributes *a, std::string *error)
{
    bool cp1252 = false;
    const std::string text = DecodeFileText(bytes, &cp1252);
    std::vector<std::string> lines;
    size_t pos = 0;
    // Reads at most 76 lines and ignores any beyond them. A last line without a newline still
    // counts, and a final newline adds no empty line: "a\nb\n" gives 2 lines.
    while (pos < text.size() && int(lines.size()) < attributeFileLines) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        pos = end + 1;
    }
    if (int(lines.size()) < attributeFileLines) {
        *error = " Line " + std::to_string(lines.size() + 1) + " is missing: the file has " +
                 std::to_string(lines.size()) + " lines, " + std::to_string(attributeFileLines) + " are needed (" +
                 std::to_string(anzColors) + " colour numbers, " + std::to_string(anzVec) + " row texts).";
        return false;
    }
    TableAttributes parsed;
    parsed.cp1252 = cp1252;
    for (int k = 0; k < anzColors; ++k) {
        if (!ParseColorLine(lines[k], &parsed.colors[k])) {
            *error = " Line " + std::to_string(k + 1) + ": \"" + Excerpt(lines[k]) + "\" is not a colour number.";
            return false;
        }
    }
    // Texts longer than 99 units are cut without a message.
    for (int r = 0; r < anzVec; ++r)
        parsed.texts.push_back(CutText(lines[anzColors + r]));
    *a = parsed;
    return true;
}

// ---- row colours --------------------------------------------------------------------------------

void SetRowIndicatorColor(int r, int c)
{
    // Out-of-range rows change neither the cells nor sicolarr.
    if (r < 0 || r >= anzVec)
        return;
    SetTableCellColor(ttpanel, TTP_CTT, ttpIndicatorColumn, r + 1, c);
    SetTableCellColor(tapanel, TAP_SPECTABLE, indicatorColumn, r + 1, c);
    SetTableCellColor(parapanel2, PARAP2_GRIDGROUPS, indicatorColumn, r + 1, c);
    // +2 because the hold table puts the row for colour 255 on top.
    SetTableCellColor(parapanel2, PARAP2_GRIDHOLD, indicatorColumn, r + 2, c);
    sicolarr[r] = c;
}

void SetRowColor()
{
    SetRowIndicatorColor(GetCtrlInt(tapanel, TAP_ROW), GetCtrlInt(tapanel, TAP_COLOR));
}

void SaveTableSettings()
{
    std::string path;
    if (ChooseTableAttributeFile(&path))
        WriteTableAttributes(path);
}

void GetTableSettings()
{
    std::string path;
    // Repaints only after a successful load; a failed one leaves the cells and sicolarr as they
    // were.
    if (ChooseTableAttributeFile(&path) && LoadTableAttributes(path))
        PaintAllRows();
}

void SetStartupArray()
{
    // The success popup shows only on success; WriteTableAttributes reports failures itself.
    if (WriteTableAttributes(colorArrayStartupFileName))
        MessagePopup("INFO!", STARTUP_SAVED_TEXT);
}

void GetStartupArray()
{
    // Reset first, so a missing or bad start-up file leaves the built-in colours; a bad file also
    // shows a popup and changes no text.
    SetBuiltInColors();
    if (QFileInfo::exists(QString::fromStdString(colorArrayStartupFileName)))
        LoadTableAttributes(colorArrayStartupFileName);
    PaintAllRows();
}

// ---- callbacks of TAP ---------------------------------------------------------------------------

int CBF_EditSetColor(int, int, int event, void *, int, int) { return OnCommit(event, InitSrcPanel, InfoEditSetColor, TAP_TITLE); }
// Each TAP callback passes its event to OnCommit together with an action, an info text and the
// panel title.
int CBF_EditRow(int, int, int event, void *, int, int) { return OnCommit(event, InitSrcPanel, InfoEditRow, TAP_TITLE); }
int CBF_EditColorNumericRow(int, int, int event, void *, int, int)
{
    return OnCommit(event, InitSrcPanel, InfoEditColorNumRow, TAP_TITLE);
}
int CBF_ButtonSetRowColor(int, int, int event, void *, int, int)
{
    return OnCommit(event, SetRowColor, InfoButtonSetRowColor, TAP_TITLE);
}
int CBF_ButtonSaveArray(int, int, int event, void *, int, int)
{
    return OnCommit(event, SaveTableSettings, InfoButtonSaveArray, TAP_TITLE);
}
int CBF_ButtonGetArray(int, int, int event, void *, int, int)
{
    return OnCommit(event, GetTableSettings, InfoButtonGetArray, TAP_TITLE);
}
int CBF_ButtonSetStartupArray(int, int, int event, void *, int, int)
{
    return OnCommit(event, SetStartupArray, InfoButtonSetStartupArray, TAP_TITLE);
}
