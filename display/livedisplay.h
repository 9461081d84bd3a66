#pragma once
// The data panel DATAP, the big colour and group panels and the live fields of teach panel 1:
// every data record is shown at once.

// Colour of the latest data record, 0x00RRGGBB.
extern int rgbcolor;

// 12-bit R, G, B to a colour: each divided by 16; values above 4095 give 255 (clamped, so a
// bright red stays red instead of wrapping into another colour).
int RgbFromData(int r, int g, int b);

void SetPanelData();
