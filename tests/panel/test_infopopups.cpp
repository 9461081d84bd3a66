// A right click on a control shows its info text once and does nothing else.
#include "app/startup.h"
#include "link/hooks.h"
#include "link/transport.h"
#include "support/program_fixture.h"
#include "uir_ids.h"
#include <set>

namespace {

// Stores the addresses of the panel handle globals, so each loop reads the handle values in force
// when the test runs rather than copies taken during static initialisation.
const int *const allPanels[] = {&mainpanel,   &parapanel1,  &parapanel2,  &ttpanel,     &datapanel,  &tapanel,
                                &interfacepanel, &recpanel, &calibpanel1, &calibpanel2, &graphpanel, &teachpanel1,
                                &teachpanel2, &colbigpanel, &grpbigpanel, &p3sidesview, &passwordpanel};

// Everything an operator could see change, panel by panel and control by control.
std::string UiState()
{
    // Includes the polling flag and the link status count, so a right click that started an
    // acquisition or talked to the link shows up as a difference, not only visible panel changes.
    std::string s = "sensor::poll=" + std::to_string(sensor::poll) + " status#" + std::to_string(linkStatusCount) + "\n";
    for (const int *panel : allPanels) {
        s += std::to_string(*panel) + (IsPanelVisible(*panel) ? " shown\n" : " hidden\n");
        for (int c : PanelControls(*panel))
            s += CtrlName(*panel, c) + (IsCtrlDimmed(*panel, c) ? " dim " : " - ") +
                 (IsCtrlVisible(*panel, c) ? "vis " : "hid ") + GetCtrlLabel(*panel, c) + " = " +
                 GetCtrlString(*panel, c) + " " + std::to_string(GetCtrlColor(*panel, c, COLOR_BUTTON)) + "\n";
    }
    return s;
}

class InfoPopups : public ProgramTest {};

TEST_F(InfoPopups, EveryControlShowsItsOwnInfoTextOnce)
{
    const std::set<std::string> silent = {"PARAP2_GRIDGROUPS", "TTP_CTT", "PASSWORDP_ENTERPW"};
    const std::set<std::string> tableAttrTitle = {"MAINP_TABLEATTR"}; // plus every control of TAP
    int checked = 0;
    for (const int *panel : allPanels) {
        for (int c : PanelControls(*panel)) {
            const std::string name = CtrlName(*panel, c);
            // Controls without a callback cannot react to the click and are neither tested nor
            // counted.
            if (CtrlCallbackName(*panel, c).empty())
                continue;
            const std::string before = UiState();
            // Cleared first so the records hold only what this one click showed.
            PopupSeamClear();
            CallCtrlCallback(*panel, c, EVENT_RIGHT_CLICK);
            const auto &shown = PopupSeamRecords();
            if (silent.count(name)) {
                EXPECT_TRUE(shown.empty()) << name;
            } else {
                // ASSERT ends the test here, so shown[0] below is never read from an empty record
                // list.
                ASSERT_EQ(shown.size(), 1u) << name;
                // Every control on TAP, and MAINP_TABLEATTR, expects the title Info; every other
                // control expects INFO!.
                const bool info = *panel == tapanel || tableAttrTitle.count(name);
                EXPECT_EQ(shown[0].kind, "message") << name;
                EXPECT_EQ(shown[0].title, info ? "Info" : "INFO!") << name;
                EXPECT_EQ(shown[0].text, CtrlInfoText(*panel, c)) << name;
                EXPECT_FALSE(shown[0].text.empty()) << name;
            }
            EXPECT_EQ(UiState(), before) << "a right click on " << name << " changed the panels";
            ++checked;
        }
    }
    // Guards against the loops passing while checking almost nothing, for example if the panels
    // listed no controls.
    EXPECT_GT(checked, 100);
}

} // namespace
