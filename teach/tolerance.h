#pragma once
// Teach-table column order per calculation mode, and the third-root table of the sensor.
#include <cstdint>

#include "link/ops.h" // Calc3rdRoot

// Moves the columns of every row of paraTeachTable from the layout of calculation mode oldMode
// to that of newMode. Only a change between the 2-D modes (0, 1) and the 3-D modes (2, 3) moves
// anything; returns whether it did.
bool ReorderTeachTable(int oldMode, int newMode);

// Call on the commit of PARAP1_CALCMODE before anything else reads the control: the mode still
// held in paraCalcmode is taken as the old one.
void SortTableTolerance();

void Send3rdRoot(); // outcome in comecho
