// What the link shows: the two link status displays and the connection panel. The calls are
// also recorded, so tests of the link can check them without panels.
#include "app/startup.h"
#include "link/linkui.h"
#include "panels/navigation.h"
#include "platform/ui.h"
#include "uir_ids.h"

#include <cstdio>

char linkStatusText[64];
int linkStatusCount;
int connectionPanelShownCount;

void ShowLinkStatus(const char *text)
{
    std::snprintf(linkStatusText, sizeof linkStatusText, "%s", text);
    linkStatusCount++;
    if (datapanel > 0)
        SetCtrlVal(datapanel, DATAP_STATUS, std::string(text));
    if (interfacepanel > 0)
        SetCtrlVal(interfacepanel, INTERFACEP_STATUS, std::string(text));
}

void BringConnectionPanelToFront()
{
    connectionPanelShownCount++;
    if (mainpanel > 0)
        ShowChildPanelTab(1);
}
