/*
 * Shapes the colour group and hold tables of PARAP2 and the group displays. InitColorGroups reads
 * the colour-groups switch into paraColorGroup and shows or hides the group display and the big
 * group panel to match. The group table callback records the active cell in activCell on each
 * event other than a value change or discard, so that a value change reads the cell just edited.
 * The reset buttons fill column 1 of a table with 0 or the chosen hold value.
 */
#include "panels/groups.h"

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/packet.h"
#include "panels/modes.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "uir_ids.h"

// Starts at column 1, row 1, so a value change that comes before any other table event reads the
// first cell.
TableCell activCell = {1, 1};

namespace {

// Under this output mode, group numbers above anzOut - 1 are not reported.
const int outmodeBinary = 1;

} // namespace

void InitColorGroups()
{
    paraColorGroup = static_cast<uint16_t>(GetCtrlInt(parapanel2, PARAP2_COLORGROUPS));
    // Values other than 0 and 1 leave the displays as they are.
    switch (paraColorGroup) {
    case 0:
        SetCtrlVisible(datapanel, DATAP_DISPGROUP, false);
        HidePanel(grpbigpanel);
        break;
    case 1:
        SetCtrlVisible(datapanel, DATAP_DISPGROUP, true);
        break;
    default:
        break;
    }
}

int CBF_EditColorGroups(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        InitColorGroups();
        InitMaxVecNo();
    }
    return InfoCallback(event, InfoEditColorGroups);
}

int CBF_EditGridGroups(int panel, int control, int event, void *, int, int)
{
    switch (event) {
    case EVENT_DISCARD:
        break;
    case EVENT_VAL_CHANGED: {
        // Reported, not refused: the value stays and is sent as it is.
        int group = GetTableCellInt(panel, control, activCell.col, activCell.row);
        if (paraOutmode != outmodeBinary && group > anzOut - 1)
            MessagePopup("INFO!", InfoGroupsOutmode);
        break;
    }
    // Every other event records the cell now active; the next EVENT_VAL_CHANGED reads that cell.
    default:
        GetActiveTableCell(panel, control, &activCell.col, &activCell.row);
        break;
    }
    return 0;
}

int CBF_ButtonResetGroupTable(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT)
        for (int r = 1; r <= anzVec; r++)
            SetTableCellVal(parapanel2, PARAP2_GRIDGROUPS, 1, r, 0);
    return InfoCallback(event, InfoButtonResetGroupTable);
}

int CBF_ButtonResetHoldTable(int, int, int event, void *, int, int)
{
    if (event == EVENT_COMMIT) {
        int v = GetCtrlInt(parapanel2, PARAP2_RESETHOLD);
        // Row 1 is the hold time for colour number 255, then one row per teach row.
        for (int r = 1; r <= anzVec + 1; r++)
            SetTableCellVal(parapanel2, PARAP2_GRIDHOLD, 1, r, v);
    }
    return InfoCallback(event, InfoButtonResetHoldTable);
}
