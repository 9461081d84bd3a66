#pragma once
// Raw values of every data frame on the white-light calibration panel.
#include <cstdint>

// Spread of the latest record's raw values: largest minus smallest of R, G, B.
extern uint16_t deltaraw;

void SetPanelCalibData();
