/*
 * Refreshes the three-sided view on every frame. Square ranges for the three planes come from the
 * taught extents (radius from word 3) and the current X, Y and INT, so the planes share their X
 * and Y fits. The R, G, B strip takes its vertical range from rawbuf. Then the cursors move and
 * the history is replotted.
 */
#include "display/threesides.h"

#include "app/startup.h"
#include "display/graphs.h"
#include "link/packet.h"
#include "platform/ui.h"
#include "uir_ids.h"

namespace {
const int tolWord3D = 3; // TOL, the sphere radius
}

void ShowGraph3SidesView()
{
    AxisExtent ext[3];
    TaughtExtent(paraTeachTable, anzVec, tolWord3D, ext);
    const AxisView x = FitAxis(ext[0], dataX), y = FitAxis(ext[1], dataY), in = FitAxis(ext[2], dataINT);
    SetSquareRanges(p3sidesview, P3SIDESVIEW_XY, x, y);
    SetSquareRanges(p3sidesview, P3SIDESVIEW_XINT, x, in);
    SetSquareRanges(p3sidesview, P3SIDESVIEW_YINT, y, in);

    const AxisRange strip = StripRange(rawbuf, anzHistoryValues);
    SetAxisRange(p3sidesview, P3SIDESVIEW_RGB, AXIS_Y, strip.min, strip.max);

    SetGraphCursor(p3sidesview, P3SIDESVIEW_XY, 1, dataX, dataY);
    SetGraphCursor(p3sidesview, P3SIDESVIEW_XINT, 1, dataX, dataINT);
    SetGraphCursor(p3sidesview, P3SIDESVIEW_YINT, 1, dataY, dataINT);
    PlotHistory(p3sidesview, P3SIDESVIEW_RGB, rawbuf);
}
