#pragma once
// What the link core must show, provided by app/ so the link stays free of panel code.

// Writes the text into both link status displays (DATAP_STATUS and INTERFACEP_STATUS).
void ShowLinkStatus(const char *text);
// Switches the tab area to the connection panel.
void BringConnectionPanelToFront();

// Recorded by the implementation (tests read them).
extern char linkStatusText[64];
extern int linkStatusCount;
extern int connectionPanelShownCount;
