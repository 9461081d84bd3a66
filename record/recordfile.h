#pragma once
// The record file: a header line naming the columns, then one TAB-separated line per data
// record, every line ended by CR LF. Lines are appended one at a time, the file opened and
// closed for each, so another program may read it while a recording runs.
#include <cstdint>
#include <ctime>
#include <string>

#include "link/recordline.h"

inline constexpr const char *REC_FILE_FILTER = "*.dat";
inline constexpr const char *REC_FILE_TITLE = "FILENAME!";


// Lines ToFile could not write since the count was last set to 0 (file locked, folder gone,
// no file chosen). A recording reports them at its end.
extern int recLinesFailed;


// The warning shown before a file is written, padded with `spaces` blanks as each caller lays it out.
std::string NotOpenWarning(int spaces);

// Lets the operator choose the record file and starts it afresh with the header.
void SelRecFile();
// Replaces the contents of recFileName with the header line; a failure is shown to the operator.
void WriteFileHeader();
// Appends the current data record, stamped with the computer's clock, to recFileName. A line
// that cannot be written is counted in recLinesFailed, without a message.
void ToFile();
