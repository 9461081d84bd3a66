// Interim link status hooks: they record what the link asked to show. Writing the panels'
// controls is added once the panel handles exist.
#include "link/linkui.h"

#include <cstdio>

char linkStatusText[64];
int linkStatusCount;
int connectionPanelShownCount;

void ShowLinkStatus(const char *text)
{
    std::snprintf(linkStatusText, sizeof linkStatusText, "%s", text);
    linkStatusCount++;
}

void BringConnectionPanelToFront()
{
    connectionPanelShownCount++;
}
