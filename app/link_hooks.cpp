// What the link shows in the window: the two link status displays, the connection panel, the
// busy cursor and popups.
#include "app/startup.h"
#include "link/hooks.h"
#include "linkui/connect.h"
#include "panels/navigation.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "uir_ids.h"

namespace {

void ShowStatusInPanels(const char *text)
{
    if (datapanel > 0)
        SetCtrlVal(datapanel, DATAP_STATUS, std::string(text));
    if (interfacepanel > 0)
        SetCtrlVal(interfacepanel, INTERFACEP_STATUS, std::string(text));
}

void ShowProgress(const char *text)
{
    if (datapanel > 0)
        SetCtrlVal(datapanel, DATAP_PROGRESS, std::string(text));
}

void ShowConnectionTab()
{
    if (mainpanel > 0)
        ShowChildPanelTab(TAB_INTERFACE);
}

void ShowPopup(const char *title, const char *text)
{
    MessagePopup(title, text);
}

// Whole seconds only: the status is rewritten once a second, not at every look.
void ShowConnecting(double seconds)
{
    const std::string text = "connecting \u2026 " + std::to_string(static_cast<int>(seconds)) + " s";
    if (interfacepanel <= 0 || GetCtrlString(interfacepanel, INTERFACEP_STATUS) != text)
        ShowStatusInPanels(text.c_str());
}

} // namespace

void InstallLinkHooks()
{
    linkHooks.showStatus = ShowStatusInPanels;
    linkHooks.showConnectionPanel = ShowConnectionTab;
    linkHooks.waitCursor = SetWaitCursor;
    linkHooks.message = ShowPopup;
    linkHooks.connecting = ShowConnecting;
    linkHooks.lost = ReconnectWhenIdle;
    linkHooks.progress = ShowProgress;
}
