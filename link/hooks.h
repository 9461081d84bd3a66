#pragma once
// What the link must show (link status, the connection panel after a time-out, the busy cursor,
// popups) reaches the one who runs it through these hooks: the window installs its panels, a
// program without a window its own. Unset hooks show nothing.

struct LinkHooks {
    void (*showStatus)(const char *text) = nullptr;          // both link status displays
    void (*showConnectionPanel)() = nullptr;                  // after a missing or bad answer
    void (*waitCursor)(int on) = nullptr;                     // around the TCP connect
    void (*message)(const char *title, const char *text) = nullptr; // a popup
    void (*connecting)(double seconds) = nullptr;             // while the TCP connect waits
    void (*lost)() = nullptr;                                 // the link broke, reconnecting is on
    void (*progress)(const char *text) = nullptr;            // what a long operation is doing, "" when done
};
extern LinkHooks linkHooks;

// Writes the text into both link status displays.
void ShowLinkStatus(const char *text);
// Switches the tab area to the connection panel.
void BringConnectionPanelToFront();
void LinkMessage(const char *title, const char *text);
void LinkWaitCursor(int on);
void LinkConnecting(double seconds);
// Shows `status` and tells the window the link broke.
void LinkLost(const char *status);
// What a long operation is doing now ("" when it is over), and "frame k of n" for a sequence
// (frame 0: the sequence is over).
void ShowLinkProgress(const char *text);
void ShowFrameProgress(int frame, int frames);
// After an exchange that worked: a failure still shown in the link status gives way to
// "<linkIdentity> OK", so the status never goes on saying "TIMEOUT" while frames flow.
void ShowLinkWorks();
// The sensor's identification as last read; shown with "OK".
extern char linkIdentity[40];

// What the link status shows now.
extern char linkStatusText[64];
extern bool linkStatusFailed; // it shows a time-out or bad answer
