/*
 * Sends operator messages, yes/no questions and file choices either to modal Qt dialogs or, when
 * scripted or when no widget application exists, to a record list and queued answers. Headless()
 * decides this on each call. In that mode every call appends a PopupRecord, a confirm takes the
 * front of confirmAnswers and a file choice takes the front of fileAnswers. The seam functions
 * fill, read and clear these shared containers.
 */
#include "platform/popup.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <deque>

namespace {

// Set only by PopupSeamEnable; Headless() is also true without it, but only this flag keeps
// unscripted messages off stderr.
bool scripted = false;
std::deque<int> confirmAnswers;
std::deque<std::string> fileAnswers;
std::vector<PopupRecord> records;

// Without a widget application no window can open: behave as scripted rather than crash.
bool Headless()
{
    // An instance that is only a QCoreApplication or QGuiApplication fails this cast, so it counts
    // as headless too.
    return scripted || !qobject_cast<QApplication *>(QCoreApplication::instance());
}

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

} // namespace

void MessagePopup(const std::string &title, const std::string &text)
{
    if (Headless()) {
        records.push_back({"message", title, text});
        if (!scripted)
            std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, Q(title), Q(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

int ConfirmPopup(const std::string &title, const std::string &text)
{
    if (Headless()) {
        records.push_back({"confirm", title, text});
        // An empty queue answers yes, and any nonzero scripted answer becomes 1, e.g. 7 returns 1.
        if (confirmAnswers.empty())
            return 1;
        const int answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer ? 1 : 0;
    }
    QMessageBox box(QMessageBox::Question, Q(title), Q(text), QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    return box.exec() == QMessageBox::Yes ? 1 : 0;
}

int FileSelectPopup(const FileSelectOptions &opts, std::string *path)
{
    QString chosen;
    if (Headless()) {
        // The record's text field carries the proposed file name, not a message.
        records.push_back({"file", opts.title, opts.defaultName});
        if (!fileAnswers.empty()) {
            chosen = Q(fileAnswers.front());
            fileAnswers.pop_front();
        }
    } else {
        QFileDialog dialog(QApplication::activeWindow(), Q(opts.title));
        QFileInfo start(Q(opts.startPath));
        // A directory opens as itself; a file path opens its containing directory, e.g.
        // /data/a.ini opens /data.
        dialog.setDirectory(start.isDir() ? start.absoluteFilePath() : start.absolutePath());
        if (!opts.defaultName.empty())
            dialog.selectFile(Q(opts.defaultName));
        if (!opts.filter.empty())
            dialog.setNameFilter(Q(opts.filter));
        // AcceptOpen with AnyFile also accepts a name that does not exist yet; the return value
        // tells the two cases apart.
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setLabelText(QFileDialog::Accept, Q(opts.buttonLabel));
        dialog.setOption(QFileDialog::ReadOnly, !opts.allowMakeDir);
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    // Cancel, an empty answer queue and a scripted "" all end here, and *path is left untouched.
    if (chosen.isEmpty())
        return FILE_NONE;
    if (path)
        *path = chosen.toStdString();
    return QFileInfo::exists(chosen) ? FILE_EXISTING : FILE_NEW;
}

void PopupSeamEnable(bool on)
{
    scripted = on;
}

bool PopupSeamEnabled()
{
    return scripted;
}

void PopupSeamPushConfirm(int answer)
{
    confirmAnswers.push_back(answer);
}

void PopupSeamPushFile(const std::string &path)
{
    fileAnswers.push_back(path);
}

const std::vector<PopupRecord> &PopupSeamRecords()
{
    return records;
}

void PopupSeamClear()
{
    // The scripted flag is kept; only records and pending answers go.
    records.clear();
    confirmAnswers.clear();
    fileAnswers.clear();
}

void SetWaitCursor(int on)
{
    static bool shown = false;
    // The flag makes repeated on or off calls no-ops, so each override cursor that is set is
    // restored exactly once.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || shown == (on != 0))
        return;
    shown = on != 0;
    if (shown)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
