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

void GetData()
{
    FlushLink();
    poll = 1;
    while (poll == 1) {
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        GetDataFrame();
        if (bytesToRead != 0)
            SetPopupTimeout();
        else
            ShowDataFrame();
        ProcessSystemEvents(); // STOP is seen here
        SleepMs(10);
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
