#include "linkui/live.h"

#include "app/infotexts.h"
#include "calib/calibdisplay.h"
#include "display/graphs.h"
#include "display/livedisplay.h"
#include "link/frame.h"
#include "link/packet.h"
#include "link/hooks.h"
#include "link/transport.h"
#include "linkui/connect.h"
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
    ShowGraph();
}

// The pause between data frames, counted from the answer: the displays are updated and repainted
// within it instead of adding their time to every frame, and events are processed all the while,
// so STOP is seen here. Event waits end on whole milliseconds and often late, so the last one to
// two milliseconds are slept.
void PauseUntil(double end)
{
    ProcessSystemEvents();
    for (int ms = int((end - Timer()) * 1000); ms >= 2; ms = int((end - Timer()) * 1000))
        WaitForEvents((ms - 1.5) / 1000);
    DelayNoEvents(end - Timer());
}

void GetData()
{
    RunDataLoop(ShowDataFrame);
}

void RunDataLoop(void (*showFrame)())
{
    FlushLink();
    sensor::poll = 1;
    int reconnects = 0; // attempts since the sensor last answered
    while (sensor::poll == 1) {
        order = CMD_GET_DATA;
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        const double asked = Timer();
        GetDataFrame();
        if (bytesToRead != 0 && ReconnectLink(reconnects))
            continue;
        // From the answer's last byte: the events handled after it are already part of the pause.
        const bool answered = bytesToRead == 0 && mainLink.answeredAt >= asked;
        const double pauseEnd = (answered ? mainLink.answeredAt : Timer()) + framePause;
        if (bytesToRead != 0) {
            SetPopupTimeout();
        } else {
            if (reconnects > 0)
                ShowLinkStatus(version[0] ? version : "reconnected");
            reconnects = 0;
            showFrame();
        }
        PauseUntil(pauseEnd);
    }
}

void RunLoopFromPanels(void (*loop)())
{
    SetButtonsDimmed(1);
    GetPanelValues();
    InitGraphs();
    loop();
    SetButtonsDimmed(0);
}

int CBF_ButtonGo(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        RunLoopFromPanels(GetData);
    return InfoCallback(event, InfoButtonGo);
}

int CBF_ButtonStop(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        sensor::poll = 0;
    return InfoCallback(event, InfoButtonStop);
}
