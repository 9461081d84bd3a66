#include "panels/panelvalues.h"

#include <cstdint>

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/packet.h"
#include "linkui/transfer.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "teach/teachpanel1.h"
#include "teach/tolerance.h"
#include "uir_ids.h"

namespace {

// One control value or table cell and the field it carries, one to one: no scaling, no clamping.
struct Binding {
    const int *panel;
    int control;
    int col, row; // row 0: the control's own value
    uint16_t *field;
};

void Move(const Binding &b, bool toPanel)
{
    if (b.row == 0) {
        if (toPanel)
            SetCtrlVal(*b.panel, b.control, int(*b.field));
        else
            *b.field = uint16_t(GetCtrlInt(*b.panel, b.control));
    } else {
        if (toPanel)
            SetTableCellVal(*b.panel, b.control, b.col, b.row, int(*b.field));
        else
            *b.field = uint16_t(GetTableCellInt(*b.panel, b.control, b.col, b.row));
    }
}

// Both directions walk the same list, so reading and writing can never drift apart.
void TransferPanelValues(bool toPanel)
{
    const Binding scalars[] = {
        {&parapanel1, PARAP1_POWER, 0, 0, &paraPower},
        {&parapanel1, PARAP1_PMODE, 0, 0, &paraPmode},
        {&parapanel1, PARAP1_AVERAGE, 0, 0, &paraAverage},
        {&parapanel1, PARAP1_EVALMODE, 0, 0, &paraEvalmode},
        {&parapanel2, PARAP2_GRIDHOLD, 1, 1, &paraHold255}, // hold row 1: colour number 255
        {&parapanel1, PARAP1_INTLIM, 0, 0, &paraIntlim},
        {&parapanel1, PARAP1_MAXCOLNO, 0, 0, &paraMaxVecNo},
        {&parapanel1, PARAP1_OUTMODE, 0, 0, &paraOutmode},
        {&parapanel1, PARAP1_TRIGGER, 0, 0, &paraTrigger},
        {&parapanel1, PARAP1_EXTEACH, 0, 0, &paraExteach},
        {&parapanel1, PARAP1_CALCMODE, 0, 0, &paraCalcmode},
        {&parapanel1, PARAP1_DYNWINLO, 0, 0, &paraDynWinLo},
        {&parapanel1, PARAP1_DYNWINHI, 0, 0, &paraDynWinHi},
        {&parapanel2, PARAP2_COLORGROUPS, 0, 0, &paraColorGroup},
        {&parapanel1, PARAP1_LEDMODE, 0, 0, &paraLedmode},
        {&parapanel1, PARAP1_GAIN, 0, 0, &paraGain},
        {&parapanel1, PARAP1_INTEGRAL, 0, 0, &paraIntegral},
    };
    for (const Binding &b : scalars)
        Move(b, toPanel);
    // The hold table has the extra row for colour number 255 on top, so teach row r - 1 sits in
    // hold row r + 1 but in group and teach-table row r.
    for (int r = 1; r <= anzVec; ++r) {
        Move({&parapanel2, PARAP2_GRIDGROUPS, 1, r, &paraGroupBuf[r - 1]}, toPanel);
        Move({&parapanel2, PARAP2_GRIDHOLD, 1, r + 1, &paraHoldBuf[r - 1]}, toPanel);
        for (int c = 1; c <= 5; ++c)
            Move({&ttpanel, TTP_CTT, c, r, &paraTeachTable[5 * (r - 1) + c - 1]}, toPanel);
    }
}

} // namespace

void GetPanelValues()
{
    TransferPanelValues(false);
}

void SetPanelValues()
{
    TransferPanelValues(true);
}

// ---- PARAP1 callbacks -------------------------------------------------------------------------

// A committed mode re-shapes the panels (nothing is sent); a right click shows the info text.
static int ShapeOnCommit(int event, const char *info, void (*shape)(), void (*then)() = nullptr)
{
    if (event == EVENT_COMMIT) {
        shape();
        if (then)
            then();
    }
    return InfoCallback(event, info);
}

int CBF_Evalmode(int, int, int event, void *, int, int)
{
    return ShapeOnCommit(event, InfoEditEvalmode, InitEvalMode, InitTeachPanel);
}

// A new calculation mode goes to the sensor's RAM at once, whatever target was chosen before.
int CBF_Calcmode(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        SelectTarget(RAM);
        SetButtonsDimmed(1);
        SortTableTolerance();
        SendPara();
        InitCalcMode();
        InitEvalMode();
        InitTeachPanel();
        SetButtonsDimmed(0);
    }
    return InfoCallback(event, InfoEditCalcMode);
}

int CBF_EditTrigger(int, int, int event, void *, int, int)
{
    return ShapeOnCommit(event, InfoEditTrigger, InitTrigger);
}

int CBF_EditExteach(int, int, int event, void *, int, int)
{
    return ShapeOnCommit(event, InfoEditExteach, InitExteach, InitPowerMode);
}

int CBF_EditMaxcolNo(int, int, int event, void *, int, int)
{
    return ShapeOnCommit(event, InfoEditMaxcolNo, InitMaxVecNo);
}

int CBF_EditOutmode(int, int, int event, void *, int, int)
{
    return ShapeOnCommit(event, InfoEditOutmode, InitMaxVecNo);
}

int CBF_EditPmode(int, int, int event, void *, int, int)
{
    return ShapeOnCommit(event, InfoEditPmod, InitPowerMode);
}

int CBF_EditLedMode(int, int, int event, void *, int, int)
{
    return ShapeOnCommit(event, InfoEditLedMode, InitPowerMode);
}
