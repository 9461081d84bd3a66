/*
 * Runs the recorder panel: it shows the controls of the chosen mode, works out the total time of a
 * counted recording, and records in one of three ways. The interval loop requests one frame per
 * cycle; the triggered loop waits for frames the sensor sends by itself; a manual press writes the
 * current data record once. Every recording runs while sensor::poll is 1, and it ends when poll is
 * cleared by a STOP button, by a mode change or when the count is reached. The STOP callbacks can
 * run during a recording because the loops process events while they wait. recLinesFailed is set
 * to 0 before each recording and reported after it, and otcrec counts the values recorded in count
 * and manual modes.
 */
#include "record/recorder.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "display/graphpanel.h"
#include "display/graphs.h"
#include "display/livedisplay.h"
#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/rs232.h"
#include "record/recordfile.h"
#include "uir_ids.h"

#include <string>

uint16_t zeitint;
uint16_t anzwerte;
uint32_t otcrec;
static double recstart; // clock at the start of the current cycle

namespace {

inline constexpr int RUNNING_COLOR = 0xFF0000;
inline constexpr int IDLE_COLOR = 0xE0E0E0;
// Longest single wait for a frame the sensor sends by itself; STOP ends it at once.
inline constexpr double triggeredFrameWait = 60.0;

const char rightFileQuestion[] = "Are you sure, that you have selected the right file name?";

// One row per control. `shown` is indexed by the RECMODE value 0..3, so RECP_COUNTER, for example,
// appears in continuous (1) and triggered (3) mode only.
struct Visibility {
    int control;
    bool shown[4]; // by recording mode
};

const Visibility visibility[] = {
    {RECP_INTERVAL, {true, true, false, false}},
    {RECP_RECVAL, {true, false, false, false}},
    {RECP_RECTIME, {true, false, false, false}},
    {RECP_DAYS, {true, false, false, false}},
    {RECP_HOURS, {true, false, false, false}},
    {RECP_MINUTES, {true, false, false, false}},
    {RECP_SECONDS, {true, false, false, false}},
    {RECP_RECORDED, {true, false, true, false}},
    {RECP_COUNTER, {false, true, false, true}},
    {RECP_REMAINING, {true, false, false, false}},
    {RECP_STARTTRIG, {false, false, false, true}},
    {RECP_MANUAL, {false, false, true, false}},
    {RECP_START, {true, true, false, false}},
    {RECP_STOPTRIG, {false, false, false, true}},
    {RECP_STOP, {true, true, false, false}},
};

// The ring's values are used directly as RECMODE_COUNT..RECMODE_TRIGGERED.
int RecordMode()
{
    return GetCtrlInt(recpanel, RECP_MODE);
}

// The frame in szReadBuf, already unpacked into databuf, onto the displays and into the file.
void RecordDataFrame()
{
    CopyDatatoVars();
    SetPanelGraphData();
    SetPanelData();
    ShowGraph();
}

// Ends a recording: success only when every line reached the file.
void ReportSaved()
{
    if (recLinesFailed == 0) {
        MessagePopup("INFO!", "File has been saved!");
        return;
    }
    // With 1 failed line this reads " 1 line could not be written ...", and with 3 it reads " 3
    // lines ...".
    MessagePopup("ATTENTION!", " " + std::to_string(recLinesFailed) +
                                   (recLinesFailed == 1 ? " line" : " lines") +
                                   " could not be written to the record file! \n " + recFileName +
                                   " \n Make sure, that the file is not opened by any other program. ");
}

bool RecordingStopped()
{
    // Any value other than 1 counts as stopped, which is the same test the recording loops use.
    return sensor::poll != 1;
}

// One frame the sensor sent by itself: the link's answer wait, for as long as the recording runs.
bool WaitTriggeredFrame()
{
    ArmAnswer();
    // RecordingStopped is the wait's stop test, so STOP ends a wait of up to 60 s at once. The
    // result is true only when the whole frame has arrived, that is, when no bytes are left to
    // read.
    WaitUnaskedFrame(mainLink, triggeredFrameWait, RecordingStopped);
    return bytesToRead == 0;
}

} // namespace

void InitRecordPanel()
{
    const int mode = RecordMode();
    // A mode outside 0..3 hides every control in the table.
    for (const Visibility &v : visibility)
        SetCtrlVisible(recpanel, v.control, mode >= 0 && mode < 4 && v.shown[mode]);
}

void CalcRecTime()
{
    zeitint = static_cast<uint16_t>(GetCtrlInt(recpanel, RECP_INTERVAL));
    anzwerte = static_cast<uint16_t>(GetCtrlInt(recpanel, RECP_RECVAL));
    SetCtrlVal(recpanel, RECP_RECORDED, 0);
    SetCtrlVal(recpanel, RECP_REMAINING, int(anzwerte));
    // Both factors are at most 65535, so the product fits in 32 bits. For example, 5 s × 1000
    // values = 5000 s, shown as 0 d, 1 h (5000/3600), 23 min (1400/60) and 20 s.
    uint32_t t = uint32_t(zeitint) * anzwerte;
    SetCtrlVal(recpanel, RECP_DAYS, int(t / 86400));
    t %= 86400;
    SetCtrlVal(recpanel, RECP_HOURS, int(t / 3600));
    t %= 3600;
    SetCtrlVal(recpanel, RECP_MINUTES, int(t / 60));
    SetCtrlVal(recpanel, RECP_SECONDS, int(t % 60));
}

void SlowDown()
{
    // The time is measured from the start of the cycle, so the request counts toward the interval.
    // With a 5 s interval and a request that took 1.2 s, the wait is 3.8 s. Events are processed
    // at least once even when the cycle overran, so a STOP press is still seen.
    tdiff = Timer() - recstart;
    ProcessSystemEvents();
    // WaitForEvents can return before the time is up whenever an event arrives, so the remaining
    // time is measured again on each pass.
    while (sensor::poll == 1 && tdiff < zeitint) {
        WaitForEvents(zeitint - tdiff);
        tdiff = Timer() - recstart;
    }
}

void RecordFrame()
{
    const int mode = RecordMode();
    // poll must be 1 before the loop. The STOP and mode callbacks clear it from inside SlowDown's
    // event processing.
    sensor::poll = 1;
    otcrec = 0;
    CalcRecTime();
    double counter = 0;
    SetCtrlVal(recpanel, RECP_COUNTER, counter);
    while (sensor::poll == 1) {
        // Each cycle's interval starts here, before the request, which keeps the cycles at the
        // interval and not at interval plus request time.
        recstart = Timer();
        order = CMD_GET_DATA;
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead == 0) {
            GetRxBufData();
            RecordDataFrame();
        } else {
            // On a time-out the displays keep the last good frame.
            SetPopupTimeout();
        }
        // Also after a time-out: the last line then repeats the last good frame at the current time.
        ToFile();
        if (mode == RECMODE_COUNT) {
            otcrec++;
            SetCtrlVal(recpanel, RECP_RECORDED, double(otcrec));
            // For example, anzwerte 10 and otcrec 3 show 7 remaining.
            SetCtrlVal(recpanel, RECP_REMAINING, int(uint16_t(anzwerte - otcrec)));
            if (otcrec >= anzwerte)
                sensor::poll = 0;
        } else {
            counter++;
            SetCtrlVal(recpanel, RECP_COUNTER, counter);
        }
        // SlowDown returns at once once poll has been cleared, so the loop ends without waiting
        // out the interval.
        SlowDown();
    }
}

void Record()
{
    // Declining leaves the panel and the file untouched.
    if (!ConfirmPopup("ATTENTION!", rightFileQuestion))
        return;
    MessagePopup("ATTENTION!", NotOpenWarning(34));
    // Interval, count and START are locked while the loop runs and are unlocked again after the
    // report.
    SetCtrlIndicator(recpanel, RECP_INTERVAL, true);
    SetCtrlIndicator(recpanel, RECP_RECVAL, true);
    SetCtrlIndicator(recpanel, RECP_START, true);
    SetCtrlColor(recpanel, RECP_START, COLOR_BUTTON, RUNNING_COLOR);
    // The count starts at 0 here, so the report covers only this recording.
    recLinesFailed = 0;
    RecordFrame();
    ReportSaved();
    SetCtrlIndicator(recpanel, RECP_INTERVAL, false);
    SetCtrlIndicator(recpanel, RECP_RECVAL, false);
    SetCtrlIndicator(recpanel, RECP_START, false);
    SetCtrlColor(recpanel, RECP_START, COLOR_BUTTON, IDLE_COLOR);
}

void TriggeredRecord()
{
    order = CMD_AUTO_SEND;
    // Word value 1 switches the sensor's own sending on. The flush drops old bytes so they are not
    // read as the first frame.
    FillTxBuf(CMD_AUTO_SEND, 1, 0, 0);
    FlushLink();
    SendFrame(tcpWriteTimeoutMs);
    double counter = 0;
    SetCtrlVal(recpanel, RECP_COUNTER, counter);
    sensor::poll = 1;
    while (sensor::poll == 1) {
        // On a time-out or a STOP, the loop only tests poll again.
        if (!WaitTriggeredFrame())
            continue;
        GetRxBufData();
        // A frame whose first word is not the answer mark is not recorded.
        if (databuf[0] != answerMark)
            continue;
        RecordDataFrame();
        ToFile();
        counter++;
        SetCtrlVal(recpanel, RECP_COUNTER, counter);
    }
    // Frames still on their way are not taken for the answer of a later request.
    bytesToRead = 0;
}

// A line that could not be written is reported at once and not counted.
void RecordManually()
{
    // This records what was last received, without sending a request.
    SetPanelGraphData();
    recLinesFailed = 0;
    ToFile();
    if (recLinesFailed) {
        ReportSaved();
        return;
    }
    // otcrec counts only lines that reached the file.
    otcrec++;
    SetCtrlVal(recpanel, RECP_RECORDED, double(otcrec));
}

// ---- callbacks -----------------------------------------------------------------------------

int CBF_EditSelectDataRec(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        // Any commit on the mode ring stops a running recording before the panel is rebuilt.
        sensor::poll = 0;
        const int mode = RecordMode();
        if (mode == RECMODE_MANUAL) {
            SetCtrlVal(recpanel, RECP_RECORDED, 0);
            otcrec = 0;
        }
        if (mode == RECMODE_COUNT)
            CalcRecTime();
        InitPanelGraph();
        InitRecordPanel();
    }
    return InfoCallback(event, InfoEditSelDataRec);
}

int CBF_EditInterval(int, int, int event, void *, int, int)
{
    return OnCommit(event, CalcRecTime, InfoEditInterval);
}

int CBF_EditRecVal(int, int, int event, void *, int, int)
{
    return OnCommit(event, CalcRecTime, InfoEditRecVal);
}

int CBF_ButtonStartRecord(int, int, int event, void *, int, int)
{
    // The graph is reset before every interval recording.
    return OnCommit(event, [] { RunDimmed([] { InitPanelGraph(); Record(); }); }, InfoButtonStartRecord);
}

static int StopRecording(int event)
{
    // This only clears the flag; the running loop ends at its next test of poll.
    if (event == EVENT_COMMIT)
        sensor::poll = 0;
    return InfoCallback(event, InfoButtonStopRecord);
}

int CBF_ButtonStopRecord(int, int, int event, void *, int, int) { return StopRecording(event); }
int CBF_ButtonStopTrigRec(int, int, int event, void *, int, int) { return StopRecording(event); }

int CBF_ButtonStartTrigRec(int, int, int event, void *, int, int)
{
    // A triggered recording dims the buttons for its whole run. StopAutoSend switches the sensor's
    // sending off before the report is shown.
    if (event == EVENT_COMMIT && ConfirmPopup("ATTENTION!", rightFileQuestion)) {
        SetButtonsDimmed(1);
        MessagePopup("ATTENTION!", NotOpenWarning(42));
        SetCtrlColor(recpanel, RECP_STARTTRIG, COLOR_BUTTON, RUNNING_COLOR);
        recLinesFailed = 0;
        TriggeredRecord();
        StopAutoSend();
        ReportSaved();
        SetCtrlColor(recpanel, RECP_STARTTRIG, COLOR_BUTTON, IDLE_COLOR);
        SetButtonsDimmed(0);
    }
    return InfoCallback(event, InfoButtonStartRecord);
}

int CBF_ButtonManualRecord(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        SetCtrlDimmed(recpanel, RECP_MANUAL, true);
        RecordManually();
        SetCtrlDimmed(recpanel, RECP_MANUAL, false);
    }
    return InfoCallback(event, InfoButtonManualRecord);
}

int CBF_RECP(int, int event, void *, int, int)
{
    // Closing the panel also switches the sensor's own sending off.
    if (event == EVENT_CLOSE)
        StopAutoSend();
    return 0;
}
