// The parameter panels as the editing view of the parameter set: both whole-set moves, the
// memory selectors, and the PARAP1 fields that only reach the sensor with the next transfer.
#include <gtest/gtest.h>

#include "link/packet.h"
#include "linkui/transfer.h"
#include "panels/panelvalues.h"
#include "support/program_panels.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"

namespace {

// Holding a ProgramPanels brings up the program's real panels for every test. SetUp stops the test
// at once if start-up failed, because every check below reads live controls and the program's own
// parameter globals.
class PanelValues : public ::testing::Test {
protected:
    ProgramPanels program;
    void SetUp() override { ASSERT_TRUE(program.started); }
};

} // namespace

// FillParaFieldsDistinct gives the fields separate values, so a field that landed in the wrong
// control or cell would show as a mismatch instead of passing by coincidence.
TEST_F(PanelValues, SetPanelValuesPutsEachFieldInItsOwnControlOrCell)
{
    FillParaFieldsDistinct();
    SetPanelValues();
    // Each row names one field, the place where it must appear and the value it was given.
    struct Cell {
        const char *what;
        // The two grids are offset from each other. In the hold grid, row 1 is the colour-255 hold
        // and teach rows 0..30 start at row 2. In the group grid, teach rows start at row 1. So
        // teach row 30 is hold row 32 but group row 31.
        int panel, control, col, row; // row 0: the control's value
        int expected;
    } cells[] = {
        {"POWER", parapanel1, PARAP1_POWER, 0, 0, 777},
        {"GAIN", parapanel1, PARAP1_GAIN, 0, 0, 6},
        {"TRIGGER", parapanel1, PARAP1_TRIGGER, 0, 0, 1},
        {"EXTEACH", parapanel1, PARAP1_EXTEACH, 0, 0, 2},
        {"DYN WIN HI", parapanel1, PARAP1_DYNWINHI, 0, 0, 3999},
        {"colour groups", parapanel2, PARAP2_COLORGROUPS, 0, 0, 1},
        {"hold row 1 is colour 255", parapanel2, PARAP2_GRIDHOLD, 1, 1, 4321},
        {"hold row 2 is teach row 0", parapanel2, PARAP2_GRIDHOLD, 1, 2, 200},
        {"hold row 32 is teach row 30", parapanel2, PARAP2_GRIDHOLD, 1, 32, 230},
        {"group row 1 is teach row 0", parapanel2, PARAP2_GRIDGROUPS, 1, 1, 100},
        {"group row 31 is teach row 30", parapanel2, PARAP2_GRIDGROUPS, 1, 31, 130},
        {"teach cell (1, 1)", ttpanel, TTP_CTT, 1, 1, 1000},
        {"teach cell (3, 2)", ttpanel, TTP_CTT, 3, 2, 3001},
        {"teach cell (5, 31)", ttpanel, TTP_CTT, 5, 31, 65535},
    };
    for (const Cell &c : cells) {
        // A row of 0 selects the control's own value and any other row selects a table cell, so
        // one loop covers both kinds of control.
        const int shown = c.row ? GetTableCellInt(c.panel, c.control, c.col, c.row) : GetCtrlInt(c.panel, c.control);
        EXPECT_EQ(shown, c.expected) << c.what;
    }
    // PARAP1_HOLD belongs to no field.
    const int hold = GetCtrlInt(parapanel1, PARAP1_HOLD);
    // paraHold255 is the value shown in hold-grid row 1 (4321 above). Changing it and redrawing
    // must leave PARAP1_HOLD as it was, because SetPanelValues writes no field into that control.
    paraHold255 = uint16_t(hold + 1);
    SetPanelValues();
    EXPECT_EQ(GetCtrlInt(parapanel1, PARAP1_HOLD), hold);
}

TEST_F(PanelValues, GetPanelValuesReadsBackExactlyWhatSetPanelValuesWrote)
{
    FillParaFieldsDistinct();
    const std::vector<uint16_t> written = ParaFields();
    SetPanelValues();
    // The three buffers are zeroed between the write and the read-back. A cell that GetPanelValues
    // failed to read would then stay 0 and break the equality with the copy taken before.
    std::fill(paraGroupBuf, paraGroupBuf + anzVec, uint16_t(0));
    std::fill(paraHoldBuf, paraHoldBuf + anzVec, uint16_t(0));
    std::fill(paraTeachTable, paraTeachTable + anzVec * anzTeachValues, uint16_t(0));
    // Only these four scalars are reset. The other scalar fields in ParaFields keep their filled
    // values through the read.
    paraPower = paraHold255 = paraGain = paraTrigger = 0;
    GetPanelValues();
    EXPECT_EQ(ParaFields(), written);
}

TEST_F(PanelValues, GetThenSetLeavesEveryControlUnchanged)
{
    FillParaFieldsDistinct();
    SetPanelValues();
    // The snapshot is taken after the first SetPanelValues. A get/set round trip through the
    // globals must then reproduce every control on every panel, and an empty diff means none
    // changed.
    const auto before = PanelSnapshot(AllPanels());
    GetPanelValues();
    SetPanelValues();
    EXPECT_EQ(SnapshotDiff(before, PanelSnapshot(AllPanels())), "");
}

// These values reach the sensor only with the next SEND: a commit changes nothing else and sends
// nothing.
TEST_F(PanelValues, CommittingAValueOnlyFieldSendsAndChangesNothing)
{
    SimProcess sim;
    // The simulated sensor logs what reaches it, so any transfer caused by a commit would show up
    // in its log. Its own failures are turned into test failures.
    sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
    ASSERT_TRUE(sim.Start(true, false)) << sim.error.toStdString();
    ASSERT_TRUE(ConnectTcp(sim.tcpPort));
    const struct {
        int control, value;
    } commits[] = {{PARAP1_GAIN, 7},  {PARAP1_AVERAGE, 64},  {PARAP1_INTEGRAL, 200},  {PARAP1_INTLIM, 300},
                   {PARAP1_DYNWINLO, 5}, {PARAP1_DYNWINHI, 4000}, {PARAP1_POWER, 123}, {PARAP1_HOLD, 9}};
    for (const auto &c : commits) {
        // The value is set before the snapshot is taken. The diff therefore measures only what the
        // commit callback changes, and the control must still hold the typed value afterwards.
        SetCtrlVal(parapanel1, c.control, c.value);
        const auto before = PanelSnapshot(AllPanels());
        CallCtrlCallback(parapanel1, c.control, EVENT_COMMIT);
        // This lets anything the commit queued run before the second snapshot, so a deferred
        // reaction would also be caught.
        ProcessSystemEvents();
        EXPECT_EQ(SnapshotDiff(before, PanelSnapshot(AllPanels())), "") << CtrlName(parapanel1, c.control);
        EXPECT_EQ(GetCtrlInt(parapanel1, c.control), c.value) << CtrlName(parapanel1, c.control);
    }
    // None of the commits raised a popup, and the empty simulator log shows that nothing was sent.
    EXPECT_TRUE(PopupSeamRecords().empty());
    EXPECT_TRUE(sim.Log().empty());
}

TEST_F(PanelValues, ExactlyOneMemorySelectorIsOnAndSwitchingOneOffSelectsRam)
{
    // Each step imitates one operator click and lists the expected target and the state of all
    // three selectors afterwards. For example, step 2 switches EEPROM off, which falls back to RAM
    // with the RAM selector on.
    struct Step {
        int control, value;
        uint16_t target;
        int ram, eeprom, file;
    } steps[] = {
        {MAINP_EEPROM, 1, EEPROM, 0, 1, 0},
        {MAINP_EEPROM, 0, RAM, 1, 0, 0},
        {MAINP_FILE, 1, DATFILE, 0, 0, 1},
        {MAINP_EEPROM, 1, EEPROM, 0, 1, 0},
        {MAINP_RAM, 1, RAM, 1, 0, 0},
        {MAINP_RAM, 0, RAM, 1, 0, 0}, // RAM cannot be switched off
        {MAINP_FILE, 1, DATFILE, 0, 0, 1},
        {MAINP_FILE, 0, RAM, 1, 0, 0},
    };
    // Steps are counted from 1 so that a failure names its row in the table.
    int n = 0;
    for (const Step &s : steps) {
        ++n;
        SetCtrlVal(mainpanel, s.control, s.value); // the operator's click, then its event
        // The callback runs after the value is set, as it would after a real click. It must
        // correct the selectors so that exactly one reads 1, even when the click tried to turn RAM
        // off.
        CallCtrlCallback(mainpanel, s.control, EVENT_VAL_CHANGED);
        EXPECT_EQ(target, s.target) << "step " << n;
        EXPECT_EQ(GetCtrlInt(mainpanel, MAINP_RAM), s.ram) << "step " << n;
        EXPECT_EQ(GetCtrlInt(mainpanel, MAINP_EEPROM), s.eeprom) << "step " << n;
        EXPECT_EQ(GetCtrlInt(mainpanel, MAINP_FILE), s.file) << "step " << n;
    }
}
