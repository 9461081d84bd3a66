#include "record/recordfile.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "linkui/connect.h"
#include "link/packet.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "uir_ids.h"

#include <cstdio>
#include <unistd.h>

int recLinesFailed;

void WriteFileHeader()
{
    std::string error;
    if (!ReplaceFileContents(recFileName, recFileHeader, &error))
        MessagePopup("ATTENTION!", " The record file could not be written: \n " + error + " ");
}

void ToFile()
{
    const std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    const std::string line = RecordLine(when, dataR, dataG, dataB, dataX, dataY, dataINT, dataCOL, dataDeltaC, dataTemp);
    // Binary mode: the line ends stay CR LF on every system.
    std::FILE *f = recFileName.empty() ? nullptr : std::fopen(recFileName.c_str(), "ab");
    if (!f) {
        recLinesFailed++;
        return;
    }
    // Unbuffered, so a full disk shows in this fwrite and the line can be taken back before close.
    std::setvbuf(f, nullptr, _IONBF, 0);
    const off_t before = lseek(fileno(f), 0, SEEK_END);
    const bool written = std::fwrite(line.data(), 1, line.size(), f) == line.size();
    // A part of a line would glue the next line to it once there is space again.
    if (!written && before >= 0 && ftruncate(fileno(f), before) != 0) {
        // nothing more to do: the line counts as failed either way
    }
    if (std::fclose(f) != 0 || !written)
        recLinesFailed++;
}

std::string NotOpenWarning(int spaces)
{
    return " Make sure, that the file is not opened by any other program." + std::string(spaces, ' ') +
           "\n Otherwise it can not be saved.";
}

void SelRecFile()
{
    FileSelectOptions opts;
    opts.startPath = recFileName.empty() ? proj_dir : recFileName;
    opts.defaultName = RECORD_FILE_NAME;
    opts.filter = REC_FILE_FILTER;
    opts.title = REC_FILE_TITLE;
    std::string chosen;
    const int result = FileSelectPopup(opts, &chosen);
    if (result == FILE_NONE) {
        MessagePopup("ATTENTION!", "No filename was choosen! \nRecording will not be done! ");
        recFileName.clear();
        ResetTextBox(recpanel, RECP_RECFILE, "");
        return;
    }
    if (result == FILE_EXISTING) {
        // "No" keeps the file recorded to so far.
        if (!ConfirmPopup("ATTENTION!", "File already exist! \nDo you want to select existing file?"))
            return;
        MessagePopup("ATTENTION!", NotOpenWarning(36));
    }
    recFileName = chosen;
    ResetTextBox(recpanel, RECP_RECFILE, recFileName);
    WriteFileHeader();
}

int CBF_ButtonSelRecFile(int, int, int event, void *, int, int)
{
    return OnCommit(event, SelRecFile, InfoButtonSelRecFile);
}
