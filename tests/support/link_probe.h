#pragma once
// Counts the link status writes and the switches to the connection panel, chained in front of the
// hooks installed so far (the window's, once the program has started): install after start-up.
#include "link/hooks.h"

inline int linkStatusCount = 0;
inline int connectionPanelShownCount = 0;

namespace linkprobe {
inline void (*nextStatus)(const char *) = nullptr;
inline void (*nextPanel)() = nullptr;
inline void Status(const char *text)
{
    ++linkStatusCount;
    if (nextStatus)
        nextStatus(text);
}
inline void Panel()
{
    ++connectionPanelShownCount;
    if (nextPanel)
        nextPanel();
}
} // namespace linkprobe

inline void InstallLinkProbe()
{
    if (linkHooks.showStatus != linkprobe::Status) {
        linkprobe::nextStatus = linkHooks.showStatus;
        linkHooks.showStatus = linkprobe::Status;
    }
    if (linkHooks.showConnectionPanel != linkprobe::Panel) {
        linkprobe::nextPanel = linkHooks.showConnectionPanel;
        linkHooks.showConnectionPanel = linkprobe::Panel;
    }
}
