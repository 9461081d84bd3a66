#pragma once
// Panel shaping by the operating modes. Each routine reads the controls it depends on at the
// moment it runs, stores them into their para fields, and changes attributes only: nothing is
// sent to the sensor, and forced values never run the forced control's callback.
#include <cstdint>

extern uint16_t source; // DATAP_SOURCE as last read by DispVis
// While set, the routines below dim and shape but force no value: a set read from the sensor or
// a file is shown exactly as it is.
extern bool showingReadSet;

void InitPanelCtrlAttr(); // all of the below, after a whole parameter set was loaded
void InitPowerMode();
void InitEvalMode();
void InitCalcMode();
void InitExteach();
void InitTrigger();
void InitMaxVecNo();
void SetDispNames();
void DispVis();

// The X/Y family (calculation modes 0, 2) and the s/i family (1, 3): names, display colours and
// axis maxima.
struct FamilyLook {
    const char *names[3];    // X, Y, INT or s, i, M
    int xLabelBg, xTextBg;   // display of X or s
    int yLabelBg, yTextBg;   // display of Y or i
    double data1Y, data1X;   // DATAP_GRAPHDATA1 axis maxima: Y or i, X or s
    double intY, intBandX;   // DATAP_GRAPHINT y, DATAP_GRAPHINTBAND x: INT or M
};
const FamilyLook &FamilyLookOf(int calcmode);
// Labels and colours of a family's X, Y and INT displays on a panel.
void SetFamilyDisplays(int panel, int dispX, int dispY, int dispInt, const FamilyLook &look);
