#pragma once
// The branding header across the top of the main window: logo, program title, company lines.

inline constexpr const char *PROGRAM_TITLE = "TINCTOR-Kolvu V3.2";
inline constexpr int BRANDING_VARIANT_COUNT = 13;
inline constexpr int STARTUP_BRANDING_VARIANT = 5;

// Draws the header of variant 0..12 into MAINP; any other number draws nothing.
void ShowLogo(int variant);

// One new text on MAINP in text style 1 (grey on white), 2 (black on white) or 3 (white, no background).
void ShowInfoText1(const char *text, int left, int top, int pointSize);
void ShowInfoText2(const char *text, int left, int top, int pointSize);
void ShowInfoText3(const char *text, int left, int top, int pointSize);

// The family that stands in for the run-time's application font "NIApp".
const char *AppFontFamily();
