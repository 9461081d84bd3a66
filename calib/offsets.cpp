#include "calib/offsets.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "calib/whitelight.h"
#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/navigation.h"
#include "platform/popup.h"
#include "teach/tolerance.h"
#include "uir_ids.h"

void ShowOffsets(bool measured)
{
    SetCtrlVal(calibpanel2, CALIBP2_REDOFFSET, int(redOffset));
    SetCtrlVal(calibpanel2, CALIBP2_GREENOFFSET, int(greenOffset));
    SetCtrlVal(calibpanel2, CALIBP2_BLUEOFFSET, int(blueOffset));
    if (!measured)
        return;
    SetCtrlVal(calibpanel2, CALIBP2_DISPRED, int(redOffset));
    SetCtrlVal(calibpanel2, CALIBP2_DISPGREEN, int(greenOffset));
    SetCtrlVal(calibpanel2, CALIBP2_DISPBLUE, int(blueOffset));
}

void SendOffset()
{
    redOffset = static_cast<uint16_t>(GetCtrlInt(calibpanel2, CALIBP2_REDOFFSET));
    greenOffset = static_cast<uint16_t>(GetCtrlInt(calibpanel2, CALIBP2_GREENOFFSET));
    blueOffset = static_cast<uint16_t>(GetCtrlInt(calibpanel2, CALIBP2_BLUEOFFSET));
    WriteCalibFrame(CMD_WRITE_OFFSET, 2);
}

void CalcOffset()
{
    ReadCalibFrame(CMD_CALC_OFFSET);
    if (bytesToRead != 0)
        return;
    redOffset = pp[2];
    greenOffset = pp[3];
    blueOffset = pp[4];
    ShowOffsets(true);
}

int CBF_ButtonSendOffset(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        RunDimmed([] {
            SendOffset();
            if (comecho == 1)
                Send3rdRoot();
        });
    return InfoCallback(event, InfoButtonSendOffset);
}

int CBF_ButtonGetOffset(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        RunDimmed(GetCF);
    return InfoCallback(event, InfoButtonGetOffset);
}

int CBF_ButtonCalcOffset(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT && ConfirmPopup("CALCULATE OFFSET", InfoCalculateOffset))
        RunDimmed(CalcOffset);
    return InfoCallback(event, InfoButtonCalcOffset);
}
