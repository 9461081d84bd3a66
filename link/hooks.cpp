#include "link/hooks.h"

#include <cstdio>

LinkHooks linkHooks;
char linkStatusText[64];
int linkStatusCount;
int connectionPanelShownCount;

void ShowLinkStatus(const char *text)
{
    std::snprintf(linkStatusText, sizeof linkStatusText, "%s", text);
    linkStatusCount++;
    if (linkHooks.showStatus)
        linkHooks.showStatus(text);
}

void BringConnectionPanelToFront()
{
    connectionPanelShownCount++;
    if (linkHooks.showConnectionPanel)
        linkHooks.showConnectionPanel();
}

void LinkMessage(const char *title, const char *text)
{
    if (linkHooks.message)
        linkHooks.message(title, text);
}

void LinkWaitCursor(int on)
{
    if (linkHooks.waitCursor)
        linkHooks.waitCursor(on);
}

void LinkConnecting(double seconds)
{
    if (linkHooks.connecting)
        linkHooks.connecting(seconds);
}

void LinkLost(const char *status)
{
    ShowLinkStatus(status);
    if (linkHooks.lost)
        linkHooks.lost();
}
