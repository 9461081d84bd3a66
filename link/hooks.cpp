/*
 * Passes what the link must show to the hooks the host installs in linkHooks, and does nothing for
 * a hook left null. It also keeps a copy of the current status text and a failure flag, so that
 * ShowLinkWorks only rewrites a status that still shows a failure.
 */
#include "link/hooks.h"

#include <cstdio>

LinkHooks linkHooks;
char linkStatusText[64];
bool linkStatusFailed;
char linkIdentity[40];

void ShowLinkStatus(const char *text)
{
    std::snprintf(linkStatusText, sizeof linkStatusText, "%s", text);
    // Every status written here clears the failure flag. Nothing in this file sets it.
    linkStatusFailed = false;
    if (linkHooks.showStatus)
        linkHooks.showStatus(text);
}

void BringConnectionPanelToFront()
{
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

void ShowLinkWorks()
{
    if (!linkStatusFailed)
        return;
    char text[sizeof linkStatusText];
    // An empty identity gives just "OK"; otherwise the text is the identity, a space and "OK".
    std::snprintf(text, sizeof text, "%s%sOK", linkIdentity, linkIdentity[0] ? " " : "");
    ShowLinkStatus(text);
}

void ShowLinkProgress(const char *text)
{
    if (linkHooks.progress)
        linkHooks.progress(text);
}

void ShowFrameProgress(int frame, int frames)
{
    char text[32] = "";
    // Frame 0 leaves the text empty, which marks the sequence as over.
    if (frame > 0)
        std::snprintf(text, sizeof text, "frame %d of %d", frame, frames);
    ShowLinkProgress(text);
}
