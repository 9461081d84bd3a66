/*
 * White-light calibration averages raw R, G and B over calibFrames polled frames, turns the means
 * into three calibration factors, and sends them with the third-root table to the sensor. CalcCF
 * gathers the means in meanR, meanG, meanB and meanD and hands them to SetCF, which checks them
 * through ComputeCF and fills the boxes. SendCF then writes whatever the boxes hold. calibPassed
 * links SetCF's success message to the send-failure warning in the CALC CF button's sequence.
 * GetCF reads factors and offsets back from the sensor.
 */
#include "calib/whitelight.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "calib/calibdisplay.h"
#include "calib/offsets.h"
#include "link/frame.h"
#include "link/hooks.h"
#include "link/ops.h"
#include "linkui/live.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "teach/tolerance.h"
#include "uir_ids.h"

uint16_t setvalue;
uint16_t maxdelta;
uint16_t meanR, meanG, meanB, meanD;

namespace {

const char confirmCalcTitle[] = "CONFIRM CALCULATION!";
const char confirmCalcText[] = " Are you sure, that you have selected \n the right calibration parameters? ";
const char calcDeclinedText[] = "Please insert the right values and press \n CALCULATE CALIBRATION FACTORS again.";
const char deltaTooHighText[] = " The maximum delta of the raw data values RED,GREEN and BLUE is to high. \n"
                                " Calibration is not possible. \n"
                                " Verify, that the sensor shines on a WHITE target! \n"
                                " Increase MAXIMUM DELTA OF RAW DATAS! ";
const char outOfRangeText[] = " One of the calibration factor is out of range. \n"
                              " Calibration is not possible. \n"
                              " Verify, that the senor shines on a WHITE target! \n"
                              " Choose a proper POWER value. ";
const char passedTitle[] = "CALIBRATION PASSED!";
const char passedText[] = " Calibration successful! \n"
                          " Calibration factors were sent to the EEPROM of the sensor. \n"
                          " GO mode will be activated. ";

const char sendFailedText[] = " The calibration factors could not be sent to the sensor! \n"
                              " The sensor still works with its old factors. \n"
                              " Check the connection and send the factors again. ";

const int cfBoxes[3] = {CALIBP1_CFR, CALIBP1_CFG, CALIBP1_CFB};

bool calibPassed; // the last SetCF told the operator the factors were sent

} // namespace

// Each factor is set * 1024 / mean, so a mean equal to set gives 1024; for example set 2000 and
// mean 1000 give 2048. A zero mean is treated as 1. Returns CF_DELTA_TOO_HIGH before any division
// when the averaged spread exceeds maxDelta, and fills cf only once all three factors lie in
// cfMin..cfMax, so a failure leaves cf untouched.
int ComputeCF(uint32_t set, uint32_t maxDelta, const uint16_t mean[3], uint16_t meanDelta, uint16_t cf[3])
{
    if (meanDelta > maxDelta)
        return CF_DELTA_TOO_HIGH;
    uint32_t factor[3];
    for (int c = 0; c < 3; c++) {
        // set is 32 bits wide, so set * 1024 fits even for 65535 (67 107 840).
        factor[c] = set * 1024 / (mean[c] < 1 ? 1u : mean[c]);
        // Checked before it is cut to 16 bits: a factor 64 times too large must not wrap into range.
        if (factor[c] < cfMin || factor[c] > cfMax)
            return CF_OUT_OF_RANGE;
    }
    for (int c = 0; c < 3; c++)
        cf[c] = static_cast<uint16_t>(factor[c]);
    return CF_PASSED;
}

void GetCalibData()
{
    // The same polling and display chain as GO.
    GetData();
}

void CalcCF()
{
    sensor::poll = 0;
    calibPassed = false;
    FlushLink();
    if (!ConfirmPopup(confirmCalcTitle, confirmCalcText)) {
        MessagePopup("INFO!", calcDeclinedText);
        return;
    }
    uint32_t sumR = 0, sumG = 0, sumB = 0, sumD = 0;
    int blink = 0;
    for (int i = 0; i < calibFrames; i++) {
        ShowFrameProgress(i + 1, calibFrames);
        // The button flips colour every calibBlinkFrames frames, starting with BUTTON_RUNNING on
        // frame 0.
        if (i % calibBlinkFrames == 0)
            SetCtrlColor(calibpanel1, CALIBP1_CALCCF, COLOR_BUTTON, blink++ % 2 == 0 ? BUTTON_RUNNING : BUTTON_IDLE);
        order = CMD_GET_DATA;
        FillTxBuf(CMD_GET_DATA, 0, 0, 0);
        GetDataFrame();
        // The deadline is taken right after the exchange, so each request follows the previous
        // answer by at least framePause.
        const double pauseEnd = Timer() + framePause;
        if (bytesToRead != 0) {
            // Missing frames would pull the means down and give factors that pass the check yet
            // are wrong, so an incomplete measurement calculates nothing.
            SetPopupTimeout();
            SetCtrlColor(calibpanel1, CALIBP1_CALCCF, COLOR_BUTTON, BUTTON_IDLE);
            ShowFrameProgress(0, 0);
            return;
        }
        GetRxBufData();
        CopyDatatoVars();
        SetPanelCalibData();
        sumR += dataRawR;
        sumG += dataRawG;
        sumB += dataRawB;
        sumD += deltaraw;
        PauseUntil(pauseEnd);
    }
    ShowFrameProgress(0, 0);
    // Integer means truncate; for example a sum of 10 005 over 10 frames gives 1000.
    meanR = static_cast<uint16_t>(sumR / calibFrames);
    meanG = static_cast<uint16_t>(sumG / calibFrames);
    meanB = static_cast<uint16_t>(sumB / calibFrames);
    meanD = static_cast<uint16_t>(sumD / calibFrames);
    SetCF();
}

void SetCF()
{
    // The set value and allowed spread are read from the panel on each call, so SetCF can be rerun
    // on the same means after the operator edits them.
    setvalue = static_cast<uint16_t>(GetCtrlInt(calibpanel1, CALIBP1_SETVALUE));
    maxdelta = static_cast<uint16_t>(GetCtrlInt(calibpanel1, CALIBP1_MAXDELTA));
    const uint16_t mean[3] = {meanR, meanG, meanB};
    uint16_t cf[3];
    // Cleared first so a failed check never leaves an earlier success standing.
    calibPassed = false;
    // CF_PASSED falls through the switch to store and show the factors.
    switch (ComputeCF(setvalue, maxdelta, mean, meanD, cf)) {
    case CF_DELTA_TOO_HIGH:
        MessagePopup("ATTENTION!", deltaTooHighText);
        return;
    case CF_OUT_OF_RANGE:
        MessagePopup("ATTENTION!", outOfRangeText);
        return;
    }
    cfrot = cf[0];
    cfgruen = cf[1];
    cfblau = cf[2];
    for (int c = 0; c < 3; c++)
        SetCtrlVal(calibpanel1, cfBoxes[c], int(cf[c]));
    calibPassed = true;
    MessagePopup(passedTitle, passedText);
}


void SendCF()
{
    // Typed factors go out as they are: only calculated ones are range-checked.
    cfrot = static_cast<uint16_t>(GetCtrlInt(calibpanel1, CALIBP1_CFR));
    cfgruen = static_cast<uint16_t>(GetCtrlInt(calibpanel1, CALIBP1_CFG));
    cfblau = static_cast<uint16_t>(GetCtrlInt(calibpanel1, CALIBP1_CFB));
    const uint16_t cf[3] = {cfrot, cfgruen, cfblau};
    comecho = WriteCalibFactors(mainLink, cf).ok() ? 1 : 0;
}

void GetCF()
{
    sensor::poll = 0;
    uint16_t cf[3], offsets[3];
    // On a failed read nothing changes, the boxes included.
    if (!ReadCalibration(mainLink, cf, offsets).ok())
        return;
    GetRxBufPara(); // the answer also lands in the packet's receive area
    cfrot = cf[0];
    cfgruen = cf[1];
    cfblau = cf[2];
    redOffset = offsets[0];
    greenOffset = offsets[1];
    blueOffset = offsets[2];
    SetCtrlVal(calibpanel1, CALIBP1_CFR, int(cfrot));
    SetCtrlVal(calibpanel1, CALIBP1_CFG, int(cfgruen));
    SetCtrlVal(calibpanel1, CALIBP1_CFB, int(cfblau));
    // Offsets go only to the editable boxes, not to the measurement displays.
    ShowOffsets(false);
}

int CBF_ButtonCalcCF(int, int, int event, void *, int, int)
{
    // Measure and check, send the boxed factors, warn if the send failed after a pass, wait
    // calibSettleWait, send the third-root table only on a good send, wait again, then poll data
    // once as GO does.
    if (event == EVENT_COMMIT && ConfirmPopup("SEND POWER", InfoWhiteTarget))
        RunDimmed([] {
            CalcCF();
            // Whatever the measurement gave, the factors now in the boxes go out.
            SendCF();
            // The operator was just told the factors were sent: a failure must say otherwise.
            if (comecho == 0 && calibPassed)
                MessagePopup("ATTENTION!", sendFailedText);
            DelayNoEvents(calibSettleWait);
            if (comecho == 1)
                Send3rdRoot();
            DelayNoEvents(calibSettleWait);
            GetCalibData();
        });
    return InfoCallback(event, InfoButtonCalcCF);
}

int CBF_ButtonSendCF(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        RunDimmed(SendCF);
    return InfoCallback(event, InfoButtonSendCF);
}

int CBF_ButtonGetCF(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        RunDimmed(GetCF);
    return InfoCallback(event, InfoButtonGetCF);
}
