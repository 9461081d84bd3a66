/*
 * Shows the latest frame's raw red, green and blue on calibration panel 1, as numbers and as bars,
 * and keeps their spread in deltaraw for the calibration sums.
 */
#include "calib/calibdisplay.h"

#include <algorithm>

#include "app/startup.h"
#include "link/packet.h"
#include "uir_ids.h"

uint16_t deltaraw = 0;

void SetPanelCalibData()
{
    const auto [minRaw, maxRaw] = std::minmax({dataRawR, dataRawG, dataRawB});
    // Never wraps, since the largest value is at least the smallest.
    deltaraw = uint16_t(maxRaw - minRaw);
    SetCtrlVal(calibpanel1, CALIBP1_RAWRED, int(dataRawR));
    SetCtrlVal(calibpanel1, CALIBP1_RAWGREEN, int(dataRawG));
    SetCtrlVal(calibpanel1, CALIBP1_RAWBLUE, int(dataRawB));
    SetCtrlVal(calibpanel1, CALIBP1_BARRED, int(dataRawR));
    SetCtrlVal(calibpanel1, CALIBP1_BARGREEN, int(dataRawG));
    SetCtrlVal(calibpanel1, CALIBP1_BARBLUE, int(dataRawB));
    SetCtrlVal(calibpanel1, CALIBP1_RAWDELTA, int(deltaraw));
}
