// Callbacks with actions, as stubs that already show their info text on a right click.
// Each stub is removed when its real callback lands in its own folder.
#include "app/infotexts.h"
#include "uir_ids.h"

// MAINP
// PARAP1
// TTP
int CBF_ButtonApplyFromAll(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonApplyFromAll);
}

int CBF_ButtonResetTable(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonResetTable);
}

int CBF_ButtonTeachDataTo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTeachDataTo);
}

int CBF_EditNo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditNo);
}

int CBF_GridCtt(int, int, int, void *, int, int)
{
    return 0;
}

// DATAP
// TAP
int CBF_ButtonGetArray(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGetArray, "Info");
}

int CBF_ButtonSaveArray(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSaveArray, "Info");
}

int CBF_ButtonSetRowColor(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSetRowColor, "Info");
}

int CBF_ButtonSetStartupArray(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSetStartupArray, "Info");
}

int CBF_EditColorNumericRow(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditColorNumRow, "Info");
}

int CBF_EditRow(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditRow, "Info");
}

int CBF_EditSetColor(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditSetColor, "Info");
}

// INTERFACEP
// RECP
// CALIBP1
int CBF_ButtonCalcCF(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonCalcCF);
}

int CBF_ButtonGetCF(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGetCF);
}

int CBF_ButtonSendCF(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSendCF);
}

// CALIBP2
int CBF_ButtonCalcOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonCalcOffset);
}

int CBF_ButtonGetOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGetOffset);
}

int CBF_ButtonSendOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSendOffset);
}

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
