#pragma once
// Teach panel 1 (TEACHP1): up to 100 frames captured from the live loop, their mean and largest
// deviation, taught into a row of the teach table with tolerances chosen per tolerance.
#include <cstdint>

inline constexpr int anzCaptures = 100;    // rows of TEACHP1_VALUES
inline constexpr int anzCaptureValues = 6; // R, G, B, X, Y, INT per capture

// The last computed means; they keep their values when the captures are reset.
extern uint16_t meanr, meang, meanb, meanx, meany, meanint;

// Ring values of TEACHP1_CTOWITH and TEACHP1_ITOWITH.
enum { TOL_WITH_VALUE = 0, TOL_WITH_DELTA = 1, TOL_WITH_DELTA_PLUS_VALUE = 2, TOL_WITH_NO_CHANGE = 3 };

// ---- arithmetic, free of panels ----------------------------------------------------------------
// Column means over the first n captures, truncated; all zero when n is 0.
void MeanOfCaptures(const uint16_t captures[][anzCaptureValues], int n, uint16_t mean[anzCaptureValues]);

// Largest distance of a capture from the mean point (X/Y in the 2-D calculation modes 0 and 1,
// X/Y/INT in the 3-D modes) and largest intensity deviation, both truncated.
void MaxDeltaOfCaptures(const uint16_t captures[][anzCaptureValues], int n, uint16_t mx, uint16_t my,
                        uint16_t mint, int calcmode, uint16_t *dmax, uint16_t *imax);

// The tolerance a ring choice stands for: the fixed value, the deviation, their 16-bit sum, or
// the value now in the table.
uint16_t ToleranceByChoice(int choice, uint16_t value, uint16_t delta, uint16_t inTable);

// ---- the panel ---------------------------------------------------------------------------------
// Labels, visibility and dimming of both teach panels for paraCalcmode and PARAP1_EVALMODE.
void InitTeachPanel();
void CaptureFrame();
void UndoCapture();
void ResetTeachMeanPanelTable();
void CalcMeanValues();
void CalcMaxDelta();
void TeachToTable();

