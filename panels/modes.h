#pragma once
// Panel shaping by the operating modes. Each routine reads the controls it depends on at the
// moment it runs, stores them into their para fields, and changes attributes only: nothing is
// sent to the sensor, and forced values never run the forced control's callback.
#include <cstdint>

extern uint16_t source; // DATAP_SOURCE as last read by DispVis

void InitPanelCtrlAttr(); // all of the below, after a whole parameter set was loaded
void InitPowerMode();
void InitEvalMode();
void InitCalcMode();
void InitExteach();
void InitTrigger();
void InitMaxVecNo();
void SetDispNames();
void DispVis();
