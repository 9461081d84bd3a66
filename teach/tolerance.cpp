#include "teach/tolerance.h"

#include <cmath>

#include "app/startup.h"
#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/panelvalues.h"
#include "platform/events.h"
#include "platform/ui.h"
#include "uir_ids.h"

namespace {

// Slightly below 1/3 on purpose: the sensor's table has perfect cubes one below their root
// (64 -> 3999); an exact cube root would not match it.
const double thirdRootExponent = 0.3333333333333333;
const double thirdRootStep = 16.0;      // table entry i is the root of 16 * i
const double thirdRootStartWait = 0.2;  // the sensor needs it after the start frame

bool Is3D(int mode)
{
    return mode >= 2;
}

} // namespace

bool ReorderTeachTable(int oldMode, int newMode)
{
    bool to3D = !Is3D(oldMode) && Is3D(newMode);
    bool to2D = Is3D(oldMode) && !Is3D(newMode);
    if (!to3D && !to2D)
        return false;
    for (int r = 0; r < anzVec; r++) {
        uint16_t *w = &paraTeachTable[anzTeachValues * r];
        if (to3D) {
            // INT moves left, the colour tolerance becomes TOL; ITO has no place in 3-D.
            w[4] = w[2];
            w[2] = w[3];
            w[3] = w[4];
            w[4] = 1;
        } else {
            // TOL serves as both tolerances again.
            w[4] = w[3];
            w[3] = w[2];
            w[2] = w[4];
        }
    }
    return true;
}

void SortTableTolerance()
{
    int oldMode = paraCalcmode;
    GetPanelValues();
    if (!ReorderTeachTable(oldMode, paraCalcmode))
        return;
    for (int r = 0; r < anzVec; r++)
        for (int c = 0; c < anzTeachValues; c++)
            SetTableCellVal(ttpanel, TTP_CTT, c + 1, r + 1, paraTeachTable[anzTeachValues * r + c]);
}

void Calc3rdRoot()
{
    double x = 0.0;
    for (int i = 0; i < anz3rdRoot; i++) {
        double v = 1000.0 * std::pow(x, thirdRootExponent);
        data3rdRoot[i] = static_cast<uint16_t>(v);
        x += thirdRootStep;
    }
}

void Send3rdRoot()
{
    Calc3rdRoot();
    FlushLink();
    order = CMD_3RDROOT_START;
    FillTxBuf(order, 0, addr3rdRoot, 0);
    SendFrame();
    CheckEcho(2);
    if (!comecho)
        return;
    DelayNoEvents(thirdRootStartWait);

    order = CMD_3RDROOT_BLOCK;
    for (int first = 0; first < anz3rdRoot; first += max3rdRootBlock) {
        int n = anz3rdRoot - first < max3rdRootBlock ? anz3rdRoot - first : max3rdRootBlock;
        FillTxBuf(order, static_cast<uint16_t>(first), static_cast<uint16_t>(addr3rdRoot + first),
                  static_cast<uint16_t>(n));
        SendFrame();
        CheckEcho(n + 4);
        if (!comecho)
            return;
    }
}
