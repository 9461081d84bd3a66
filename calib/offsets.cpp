/*
 * Moves the dark offsets between calibration panel 2, the shared redOffset, greenOffset and
 * blueOffset, and the sensor. SendOffset reads the boxes and writes them over mainLink, leaving 1
 * or 0 in comecho. CalcOffset has the sensor measure and shows the result without writing it. The
 * button callbacks run these dimmed.
 */
#include "calib/offsets.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "calib/whitelight.h"
#include "link/frame.h"
#include "link/ops.h"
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
    const uint16_t offsets[3] = {redOffset, greenOffset, blueOffset};
    // comecho is the only outcome callers see; SendOffsetAndRoot sends the third-root table only
    // when it is 1.
    comecho = WriteOffsets(mainLink, offsets).ok() ? 1 : 0;
}

void CalcOffset()
{
    uint16_t offsets[3];
    // On a failed measurement the globals and boxes keep their earlier values.
    if (!MeasureOffsets(mainLink, offsets).ok())
        return;
    GetRxBufPara(); // the answer also lands in the packet's receive area
    redOffset = offsets[0];
    greenOffset = offsets[1];
    blueOffset = offsets[2];
    ShowOffsets(true);
}

// The sensor's third-root table follows offsets it took.
static void SendOffsetAndRoot()
{
    SendOffset();
    if (comecho == 1)
        Send3rdRoot();
}

int CBF_ButtonSendOffset(int, int, int event, void *, int, int)
{
    return OnCommitDimmed(event, SendOffsetAndRoot, InfoButtonSendOffset);
}

int CBF_ButtonGetOffset(int, int, int event, void *, int, int)
{
    return OnCommitDimmed(event, GetCF, InfoButtonGetOffset);
}

int CBF_ButtonCalcOffset(int, int, int event, void *, int, int)
{
    // The measurement runs only after the operator confirms, while InfoCallback runs for every
    // event.
    if (event == EVENT_COMMIT && ConfirmPopup("CALCULATE OFFSET", InfoCalculateOffset))
        RunDimmed(CalcOffset);
    return InfoCallback(event, InfoButtonCalcOffset);
}
