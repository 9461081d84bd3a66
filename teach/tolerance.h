#pragma once
// Teach-table column order per calculation mode, and the third-root table of the sensor.

// Call on the commit of PARAP1_CALCMODE before anything else reads the control: the mode still
// held in paraCalcmode is taken as the old one.
void SortTableTolerance();

void Calc3rdRoot(); // fills data3rdRoot
void Send3rdRoot(); // outcome in comecho
