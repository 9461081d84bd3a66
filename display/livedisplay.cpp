#include "display/livedisplay.h"

#include <algorithm>

#include "app/infotexts.h"
#include "app/startup.h"
#include "display/graphs.h"
#include "link/packet.h"
#include "panels/modes.h"
#include "uir_ids.h"

int rgbcolor = 0;

int RgbFromData(int r, int g, int b)
{
    auto component = [](int v) { return std::min(v / 16, 255); };
    return component(r) << 16 | component(g) << 8 | component(b);
}

// Evaluation mode COL5: the colour number as five output LEDs, by successive subtraction, so
// 31 and above (the failure state 255 too) light all five.
static void ShowOutputLeds(int v)
{
    static const struct {
        int control, weight;
    } leds[] = {{DATAP_OUT16, 16}, {DATAP_OUT8, 8}, {DATAP_OUT4, 4}, {DATAP_OUT2, 2}, {DATAP_OUT1, 1}};
    for (const auto &led : leds) {
        const bool on = v >= led.weight;
        if (on)
            v -= led.weight;
        SetCtrlVal(datapanel, led.control, on ? 1 : 0);
    }
}

void SetPanelData()
{
    SetCtrlVal(datapanel, DATAP_DISPRED, int(dataR));
    SetCtrlVal(datapanel, DATAP_DISPGREEN, int(dataG));
    SetCtrlVal(datapanel, DATAP_DISPBLUE, int(dataB));
    SetCtrlVal(datapanel, DATAP_RGB_RED, int(dataR));
    SetCtrlVal(datapanel, DATAP_RGB_GREEN, int(dataG));
    SetCtrlVal(datapanel, DATAP_RGB_BLUE, int(dataB));
    SetCtrlVal(datapanel, DATAP_DISPX, int(dataX));
    SetCtrlVal(datapanel, DATAP_DISPY, int(dataY));
    SetCtrlVal(datapanel, DATAP_DISPINT, int(dataINT));
    SetCtrlVal(datapanel, DATAP_DISPDELTAC, int(dataDeltaC)); // signed: no colour shows -1
    SetCtrlVal(datapanel, DATAP_DISPCOL, int(dataCOL));
    SetCtrlVal(datapanel, DATAP_DISPTEMP, int(dataTemp));
    SetCtrlVal(datapanel, DATAP_DISPGROUP, int(dataGroup));
    SetCtrlVal(datapanel, DATAP_TRIGGER, int(dataTrigger));
    // The big panels follow every frame, shown or not.
    SetCtrlVal(colbigpanel, COLBIGP_COL, int(dataCOL));
    SetCtrlVal(grpbigpanel, GRPBIGP_GROUP, int(dataGroup));
    SetCtrlVal(teachpanel1, TEACHP1_LIVER, int(dataR));
    SetCtrlVal(teachpanel1, TEACHP1_LIVEG, int(dataG));
    SetCtrlVal(teachpanel1, TEACHP1_LIVEB, int(dataB));
    rgbcolor = RgbFromData(dataR, dataG, dataB);
    SetCtrlColor(datapanel, DATAP_COLORBOX, COLOR_FRAME, rgbcolor);
    if (paraEvalmode == 3)
        ShowOutputLeds(dataCOL);
    InitGraphBuffers();
}

// ---- callbacks --------------------------------------------------------------------------------

int CBF_SelectSource(int, int, int event, void *, int, int)
{
    return OnCommit(event, DispVis, InfoSelectSource);
}

// A double click on the small display opens its big one.
static int OpenBigDisplay(int bigPanel, int event, const char *info)
{
    if (event == EVENT_LEFT_DOUBLE_CLICK)
        DisplayPanel(bigPanel);
    return InfoCallback(event, info);
}

int CBF_DispCOL(int, int, int event, void *, int, int)
{
    return OpenBigDisplay(colbigpanel, event, InfoDispCOL);
}

int CBF_DispGroup(int, int, int event, void *, int, int)
{
    return OpenBigDisplay(grpbigpanel, event, InfoDispGroup);
}

// A right click or the close box hides a big display; it keeps receiving values.
static int CloseBigDisplay(int panel, int event)
{
    if (event == EVENT_RIGHT_CLICK || event == EVENT_CLOSE)
        HidePanel(panel);
    return 0;
}

int CBF_COLBIGP(int panel, int event, void *, int, int)
{
    return CloseBigDisplay(panel, event);
}

int CBF_GRPBIGP(int panel, int event, void *, int, int)
{
    return CloseBigDisplay(panel, event);
}
