/*
 * Keeps the teach table's column layout in step with the calculation mode. When the mode crosses
 * between 2-D and 3-D, SortTableTolerance reorders every row of paraTeachTable and writes the
 * whole table back to the grid. Send3rdRoot sends the third-root table over the main link.
 */
#include "teach/tolerance.h"

#include <cmath>

#include "app/startup.h"
#include "link/frame.h"
#include "link/ops.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/panelvalues.h"
#include "platform/events.h"
#include "platform/ui.h"
#include "uir_ids.h"

namespace {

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
    // Example: the 2-D row X, Y, CTO 30, INT 500, ITO 20 becomes X, Y, 500, 30, 1. Going back
    // turns X, Y, 500, 30, 1 into X, Y, 30, 500, 30.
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
    // The old mode must be taken before GetPanelValues overwrites paraCalcmode.
    int oldMode = paraCalcmode;
    GetPanelValues();
    if (!ReorderTeachTable(oldMode, paraCalcmode))
        return;
    for (int r = 0; r < anzVec; r++)
        for (int c = 0; c < anzTeachValues; c++)
            SetTableCellVal(ttpanel, TTP_CTT, c + 1, r + 1, paraTeachTable[anzTeachValues * r + c]);
}

void Send3rdRoot()
{
    // comecho is 1 only when the send reports success.
    comecho = SendThirdRootTable(mainLink).ok() ? 1 : 0;
}
