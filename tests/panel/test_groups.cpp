// Colour groups and hold tables on PARAP2: the group display, the group-number check as the
// operator edits the table, and both reset buttons.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/packet.h"
#include "panels/groups.h"
#include "panels/navigation.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "support/program_fixture.h"
#include "uir_ids.h"

namespace {

class Groups : public ProgramTest {
protected:
    // The base SetUp runs first; the tab is shown afterwards on the started program.
    void SetUp() override
    {
        ProgramTest::SetUp();
        ShowChildPanelTab(4);
    }
};

QTableWidget *GroupTable()
{
    // Finds the QTableWidget at the control's position on PARAP2. It returns nullptr when none is
    // there.
    auto *surface = static_cast<QWidget *>(PanelWidget(parapanel2));
    int top = 0, left = 0;
    GetCtrlPos(parapanel2, PARAP2_GRIDGROUPS, &top, &left);
    for (QTableWidget *t : surface->findChildren<QTableWidget *>())
        if (t->pos() == QPoint(left, top))
            return t;
    return nullptr;
}

// Types a group number into the group table as the operator does: click the cell, edit, Enter.
void TypeGroup(int row, int value)
{
    QTableWidget *t = GroupTable();
    ASSERT_TRUE(t);
    // Making the main window active lets the click and the editor receive focus.
    QApplication::setActiveWindow(static_cast<QWidget *>(PanelWidget(mainpanel)));
    // Qt rows count from 0 while the table's rows count from 1. Scrolling first makes sure the
    // click lands on the cell.
    t->scrollToItem(t->item(row - 1, 0));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row - 1, 0)).center());
    t->editItem(t->item(row - 1, 0));
    // The group editor is expected to be a spin box, found as the focus widget after editItem.
    auto *editor = qobject_cast<QAbstractSpinBox *>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    // Selecting all makes the typed digits replace the old value instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, QString::number(value));
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the commit and its check run before the stored value is read. The ASSERTs make callers
    // wrap this in ASSERT_NO_FATAL_FAILURE.
    QCoreApplication::processEvents();
    ASSERT_EQ(GetTableCellInt(parapanel2, PARAP2_GRIDGROUPS, 1, row), value);
}

TEST_F(Groups, GroupNumberTheOutputModeCannotShowIsReported)
{
    struct Case {
        int outmode, row, group;
        bool warned;
    };
    // Output mode 0 with group 5 and mode 2 with group 5 warn; mode 0 with group 4 and mode 1 with
    // group 30 do not.
    const Case cases[] = {{0, 3, 5, true}, {2, 31, 5, true}, {0, 12, 4, false}, {1, 20, 30, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "outmode " << c.outmode << " group " << c.group);
        PopupSeamClear();
        paraOutmode = static_cast<uint16_t>(c.outmode);
        ASSERT_NO_FATAL_FAILURE(TypeGroup(c.row, c.group));
        // The edited cell becomes the remembered cell, row and column 1.
        EXPECT_EQ(activCell.row, c.row);
        EXPECT_EQ(activCell.col, 1);
        const auto &shown = PopupSeamRecords();
        if (c.warned) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].title, "INFO!");
            EXPECT_EQ(shown[0].text, InfoGroupsOutmode);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Even after a warning the typed group is kept in the table.
        EXPECT_EQ(GetTableCellInt(parapanel2, PARAP2_GRIDGROUPS, 1, c.row), c.group) << "the value stays";
    }
}

TEST_F(Groups, RightClickAndDiscardOnTheGroupTableShowNothing)
{
    paraOutmode = 0;
    SetTableCellVal(parapanel2, PARAP2_GRIDGROUPS, 1, 8, 9);
    activCell = {1, 8};
    // A discard leaves the remembered cell at row 8.
    CallCtrlCallback(parapanel2, PARAP2_GRIDGROUPS, EVENT_DISCARD);
    EXPECT_EQ(activCell.row, 8);
    SetActiveTableCell(parapanel2, PARAP2_GRIDGROUPS, 1, 2);
    // A right click at row 2 moves the remembered cell but shows no popup.
    CallCtrlCallback(parapanel2, PARAP2_GRIDGROUPS, EVENT_RIGHT_CLICK, 2, 1);
    EXPECT_TRUE(PopupSeamRecords().empty());
    EXPECT_EQ(activCell.row, 2) << "a right click moves the remembered cell";
}

TEST_F(Groups, ColourGroupSwitchShowsTheGroupDisplayButOpensNoBigOne)
{
    SetCtrlVal(parapanel1, PARAP1_MAXCOLNO, 5);
    SetCtrlVal(parapanel1, PARAP1_OUTMODE, 1);
    // The big group panel is shown first so the test can check that switching groups off hides it
    // and switching on does not reopen it.
    DisplayPanel(grpbigpanel);
    SetCtrlVal(parapanel2, PARAP2_COLORGROUPS, 0);
    CallCtrlCallback(parapanel2, PARAP2_COLORGROUPS, EVENT_COMMIT);
    EXPECT_EQ(paraColorGroup, 0);
    EXPECT_FALSE(IsCtrlVisible(datapanel, DATAP_DISPGROUP));
    EXPECT_FALSE(IsPanelVisible(grpbigpanel));

    SetCtrlVal(parapanel2, PARAP2_COLORGROUPS, 1);
    CallCtrlCallback(parapanel2, PARAP2_COLORGROUPS, EVENT_COMMIT);
    EXPECT_EQ(paraColorGroup, 1);
    EXPECT_TRUE(IsCtrlVisible(datapanel, DATAP_DISPGROUP));
    EXPECT_FALSE(IsPanelVisible(grpbigpanel));
    EXPECT_TRUE(PopupSeamRecords().empty());

    // Switching groups on under DIRECT with a group above 4 anywhere warns and brings PARAP2 forward.
    SetCtrlVal(parapanel1, PARAP1_OUTMODE, 0);
    // Group 6 in row 30 exceeds what DIRECT can show. Tab 2 is brought forward first so the test
    // can see the warning bring PARAP2 back.
    SetTableCellVal(parapanel2, PARAP2_GRIDGROUPS, 1, 30, 6);
    ShowChildPanelTab(2);
    CallCtrlCallback(parapanel2, PARAP2_COLORGROUPS, EVENT_COMMIT);
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].text, InfoGroupsOutmode);
    EXPECT_TRUE(IsPanelVisible(parapanel2));
}

TEST_F(Groups, ResetButtonsFillTheirTables)
{
    for (int r = 1; r <= anzVec; r++)
        SetTableCellVal(parapanel2, PARAP2_GRIDGROUPS, 1, r, r);
    // The hold table has one more row than the group table.
    for (int r = 1; r <= anzVec + 1; r++)
        SetTableCellVal(parapanel2, PARAP2_GRIDHOLD, 1, r, 100 + r);
    SetCtrlVal(parapanel2, PARAP2_RESETHOLD, 20);

    // Every hold row takes PARAP2_RESETHOLD's value of 20; the group table is untouched.
    CallCtrlCallback(parapanel2, PARAP2_RESETHOLDTABLE, EVENT_COMMIT);
    for (int r = 1; r <= anzVec + 1; r++)
        ASSERT_EQ(GetTableCellInt(parapanel2, PARAP2_GRIDHOLD, 1, r), 20) << "hold row " << r;
    EXPECT_EQ(GetTableCellInt(parapanel2, PARAP2_GRIDGROUPS, 1, 7), 7) << "the group table stays";

    // Resetting the groups sets every row to 0 and leaves the hold table as it is.
    CallCtrlCallback(parapanel2, PARAP2_RESETGROUPTABLE, EVENT_COMMIT);
    for (int r = 1; r <= anzVec; r++)
        ASSERT_EQ(GetTableCellInt(parapanel2, PARAP2_GRIDGROUPS, 1, r), 0) << "group row " << r;
    EXPECT_EQ(GetTableCellInt(parapanel2, PARAP2_GRIDHOLD, 1, 1), 20);
    EXPECT_TRUE(PopupSeamRecords().empty());

    // A right click on the reset button shows its info text instead of resetting.
    CallCtrlCallback(parapanel2, PARAP2_RESETHOLDTABLE, EVENT_RIGHT_CLICK);
    ASSERT_EQ(PopupSeamRecords().size(), 1u);
    EXPECT_EQ(PopupSeamRecords()[0].text, InfoButtonResetHoldTable);
}

} // namespace
