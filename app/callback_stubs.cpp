// Callbacks with actions, as stubs that already show their info text on a right click.
// Each stub is removed when its real callback lands in its own folder.
#include "app/infotexts.h"
#include "uir_ids.h"

// MAINP
// PARAP1
// TTP
// DATAP
// TAP
// INTERFACEP
// RECP
// CALIBP1
// CALIBP2
// GRAPHP
// TEACHP1
int CBF_ButtonTP1Capture(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1Capture);
}

int CBF_ButtonTP1ResetTable(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1ResetTable);
}

int CBF_ButtonTP1Teach(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1TeachToTable);
}

int CBF_ButtonTP1Undo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1Undo);
}

int CBF_GridTP1Values(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGridTP1Values);
}

// TEACHP2
int CBF_ButtonTP2Reset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP2Reset);
}

int CBF_ButtonTP2Start(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP2Start);
}

int CBF_ButtonTP2Teach(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP2TeachToTable);
}

int CBF_GraphXIntTP2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraphTP2);
}

int CBF_GraphXYTP2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraphTP2);
}

int CBF_GraphYIntTP2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraphTP2);
}

// COLBIGP
// GRPBIGP
// P3SIDESVIEW
// PASSWORDP
