#pragma once
// The colour teach table TTP_CTT as the operator edits it: teaching the current colour into a row,
// resetting the table and drawing every row's tolerance circle into the colour plane.
#include <cstdint>

inline constexpr int resetCellValue = 1; // every value cell after RESET TABLE

// Default tolerances of a taught row, by the operating modes selected on the panel.
struct TeachDefault {
    uint16_t tolerance;          // CTO, siTO or TOL
    uint16_t intensityTolerance; // ITO (mode 0) or MTO (mode 1); the 3-D modes have none
};
TeachDefault TeachDefaults(int evalmode, int pmode, int calcmode);

// Writes x and y into columns 1 and 2 of table row r + 1, then the intensity and the default
// tolerances for the modes now selected on PARAP1 (read into paraCalcmode, paraEvalmode,
// paraPmode). In the 3-D modes column 5 keeps its value. Nothing is rounded or clamped.
void WriteTeachRow(int r, uint16_t x, uint16_t y, uint16_t intensity);
// The auto-increment switch TTP_INC moves a row field (of TTP or a teach panel) on after TEACH.
void AdvanceTeachRowNo(int panel, int control, int r);

void TeachDataTo();  // the last measured colour into row TTP_NO
void ResetTable();   // every value cell to 1, the three row fields to 0, the graphs cleared
void ApplyFromAll(); // ends the live loop, redraws the graphs, adds every row's circle to the plane
