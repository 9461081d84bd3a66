#pragma once
// Operator popups: the one path for every message to the operator.
// A test seam replaces the modal windows with scripted answers and a record of what was shown,
// so no test ever blocks on a dialog.
#include <string>
#include <vector>

// Busy cursor over the whole application while on.
void SetWaitCursor(int on);

void MessagePopup(const std::string &title, const std::string &text);

// Yes/no question; returns 1 for yes, 0 for no.
int ConfirmPopup(const std::string &title, const std::string &text);

enum FileSelectResult { FILE_NONE = 0, FILE_EXISTING = 1, FILE_NEW = 2 };

struct FileSelectOptions {
    std::string startPath;   // directory or file the dialog opens at
    std::string defaultName; // proposed file name
    std::string filter;      // e.g. "*.ini"
    std::string title;
    std::string buttonLabel = "OK";
    bool allowCancel = true;
    bool allowMakeDir = true;
};

// Returns FILE_NONE on cancel, FILE_EXISTING or FILE_NEW with the chosen path in *path.
int FileSelectPopup(const FileSelectOptions &opts, std::string *path);

// ---- test seam -------------------------------------------------------------------------------
struct PopupRecord {
    std::string kind;  // "message", "confirm", "file"
    std::string title;
    std::string text;  // message/question text, or the file dialog's default name
};

// While scripted, no window opens: messages are recorded, confirms take the next scripted answer
// (default yes), file dialogs the next scripted path ("" = cancel; default cancel).
void PopupSeamEnable(bool scripted);
bool PopupSeamEnabled();
void PopupSeamPushConfirm(int answer);
void PopupSeamPushFile(const std::string &path);
const std::vector<PopupRecord> &PopupSeamRecords();
void PopupSeamClear(); // forgets records and unused scripted answers
