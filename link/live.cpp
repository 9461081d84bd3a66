#include "link/live.h"

#include "app/infotexts.h"
#include "calib/calibdisplay.h"
#include "display/livedisplay.h"
#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "panels/panelvalues.h"
#include "platform/events.h"
#include "uir_ids.h"

void ShowDataFrame()
{
    GetRxBufData();
    CopyDatatoVars();
    SetPanelCalibData();
    SetPanelData();
    // ShowGraph follows here once the graphs exist
}

// The pause between data frames, processing events all the while: STOP is seen here, and the
// displays repaint within the pause instead of adding their time to every frame. Event waits end
// on whole milliseconds and often late, so the last one to two milliseconds are slept.
static void PauseBetweenFrames()
{
    const double end = Timer() + framePause;
    ProcessSystemEvents();
    for (int ms = int((end - Timer()) * 1000); ms >= 2; ms = int((end - Timer()) * 1000))
        WaitForEvents((ms - 1.5) / 1000);
    DelayNoEvents(end - Timer());
}

void GetData()
{
    FlushLink();
    poll = 1;
    while (poll == 1) {
        order = CMD_GET_DATA;
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead != 0)
            SetPopupTimeout();
        else
            ShowDataFrame();
        PauseBetweenFrames();
    }
}

int CBF_ButtonGo(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        SetButtonsDimmed(1);
        GetPanelValues();
        // InitGraphs follows here once the graphs exist
        GetData();
        SetButtonsDimmed(0);
    }
    return InfoCallback(event, InfoButtonGo);
}

int CBF_ButtonStop(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        poll = 0;
    return InfoCallback(event, InfoButtonStop);
}
