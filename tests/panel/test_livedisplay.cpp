// Every data record on the data panel, the big colour and group panels and the calibration
// panel's raw values; the big panels open and close by mouse.
#include <gtest/gtest.h>

#include "calib/calibdisplay.h"
#include "display/livedisplay.h"
#include "link/packet.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "platform/ui.h"
#include "support/live_heap.h"
#include "support/program_panels.h"
#include <QWidget>
#include "uir_ids.h"

namespace {

class LiveDisplay : public ::testing::Test {
protected:
    ProgramPanels program;
    // Asserting startup here makes every test fail early rather than read panels that were never
    // loaded.
    void SetUp() override { ASSERT_TRUE(program.started); }
};

int Led(int control)
{
    return GetCtrlInt(datapanel, control);
}

} // namespace

TEST_F(LiveDisplay, EveryDisplayShowsItsFieldAsReceived)
{
    dataR = 4095, dataG = 2048, dataB = 15, dataX = 1200, dataY = 3400, dataINT = 999;
    // 0xFFFF converts to -1 in the signed field, the value the delta display must show.
    dataDeltaC = int16_t(0xFFFF);
    dataCOL = 255, dataTemp = 38, dataGroup = 12, dataTrigger = 1;
    SetPanelData();
    const struct {
        int panel, control, expected;
    } shown[] = {
        {datapanel, DATAP_DISPRED, 4095},   {datapanel, DATAP_DISPGREEN, 2048}, {datapanel, DATAP_DISPBLUE, 15},
        {datapanel, DATAP_RGB_RED, 4095},   {datapanel, DATAP_RGB_GREEN, 2048}, {datapanel, DATAP_RGB_BLUE, 15},
        {datapanel, DATAP_DISPX, 1200},     {datapanel, DATAP_DISPY, 3400},     {datapanel, DATAP_DISPINT, 999},
        {datapanel, DATAP_DISPDELTAC, -1},  {datapanel, DATAP_DISPCOL, 255},    {datapanel, DATAP_DISPTEMP, 38},
        {datapanel, DATAP_DISPGROUP, 12},   {datapanel, DATAP_TRIGGER, 1},      {colbigpanel, COLBIGP_COL, 255},
        {grpbigpanel, GRPBIGP_GROUP, 12},   {teachpanel1, TEACHP1_LIVER, 4095}, {teachpanel1, TEACHP1_LIVEG, 2048},
        {teachpanel1, TEACHP1_LIVEB, 15},
    };
    for (const auto &s : shown)
        EXPECT_EQ(GetCtrlInt(s.panel, s.control), s.expected) << CtrlName(s.panel, s.control);
    // The quotients 255, 128 and 0 go to the red, green and blue bytes from high to low.
    EXPECT_EQ(rgbcolor, 0xFF8000); // 4095/16, 2048/16, 15/16
    EXPECT_EQ(GetCtrlColor(datapanel, DATAP_COLORBOX, COLOR_FRAME), 0xFF8000);
}

TEST_F(LiveDisplay, ColourOfTheRecordDividesBySixteenAndClampsAbove4095)
{
    // 16, 32 and 48 divide to 1, 2 and 3; in the last case 4096/16 would be 256, and the expected
    // 0xFFFFFF shows each channel is held at 255 rather than wrapping to 0.
    const struct {
        int r, g, b, rgb;
    } cases[] = {
        {4095, 0, 15, 0xFF0000}, {16, 32, 48, 0x010203}, {0, 0, 0, 0x000000},
        {4096, 65535, 4111, 0xFFFFFF}, // above 12 bits: 255, not wrapped into another colour
    };
    for (const auto &c : cases)
        EXPECT_EQ(RgbFromData(c.r, c.g, c.b), c.rgb) << c.r << " " << c.g << " " << c.b;
}

TEST_F(LiveDisplay, OutputLedsShowTheColourNumberOnlyInEvaluationModeCol5)
{
    // Ordered from the 16 bit down to the 1 bit, matching the columns of on[].
    const int leds[] = {DATAP_OUT16, DATAP_OUT8, DATAP_OUT4, DATAP_OUT2, DATAP_OUT1};
    // Cases run in order and some depend on the LEDs left by the one before: 21 is binary 10101,
    // lighting OUT16, OUT4 and OUT1, and 6 is 00110, lighting OUT4 and OUT2, a pattern the final
    // mode-0 case must find unchanged.
    const struct {
        int evalmode, col;
        int on[5]; // OUT16, OUT8, OUT4, OUT2, OUT1
    } cases[] = {
        {3, 21, {1, 0, 1, 0, 1}},
        {3, 255, {1, 1, 1, 1, 1}},
        {3, 31, {1, 1, 1, 1, 1}},
        {3, 0, {0, 0, 0, 0, 0}},
        {1, 21, {0, 0, 0, 0, 0}}, // other modes leave the LEDs as they were (all off from the case before)
        {3, 6, {0, 0, 1, 1, 0}},
        {0, 255, {0, 0, 1, 1, 0}},
    };
    for (const auto &c : cases) {
        paraEvalmode = uint16_t(c.evalmode);
        dataCOL = uint16_t(c.col);
        SetPanelData();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Led(leds[i]), c.on[i]) << "mode " << c.evalmode << " colour " << c.col << " "
                                             << CtrlName(datapanel, leds[i]);
    }
    // The colour display still follows the last record, even though mode 0 left the LEDs alone.
    EXPECT_EQ(GetCtrlInt(datapanel, DATAP_DISPCOL), 255);
}

TEST_F(LiveDisplay, BigDisplaysOpenByDoubleClickCloseByRightClickOrCloseBoxAndStayCurrent)
{
    const struct {
        int small, big, bigControl;
        uint16_t *field;
    } bigs[] = {
        {DATAP_DISPCOL, colbigpanel, COLBIGP_COL, &dataCOL},
        {DATAP_DISPGROUP, grpbigpanel, GRPBIGP_GROUP, &dataGroup},
    };
    for (const auto &b : bigs) {
        // Each big panel is opened and closed twice, once by right click and once by its close
        // box.
        for (int closing : {int(EVENT_RIGHT_CLICK), int(EVENT_CLOSE)}) {
            // Every round needs the big panel hidden at its start, so a close that failed in the
            // previous round stops the test here.
            ASSERT_FALSE(IsPanelVisible(b.big));
            CallCtrlCallback(datapanel, b.small, EVENT_LEFT_DOUBLE_CLICK);
            EXPECT_TRUE(IsPanelVisible(b.big)) << CtrlName(datapanel, b.small);
            CallPanelCallback(b.big, closing);
            EXPECT_FALSE(IsPanelVisible(b.big)) << CtrlName(datapanel, b.small) << " event " << closing;
            *b.field = uint16_t(7 + closing);
            // 7 + closing gives each round a different value, so the big panel, though hidden,
            // must have been updated by SetPanelData rather than keep the previous round's number.
            SetPanelData();
            EXPECT_EQ(GetCtrlInt(b.big, b.bigControl), 7 + closing);
        }
    }
    // Opening and closing the big panels must raise no popup.
    EXPECT_TRUE(PopupSeamRecords().empty());
}

TEST_F(LiveDisplay, SourceSelectionShowsTheDisplaysOfItsView)
{
    // The views are visited out of order so each one follows a different view.
    for (int view : {1, 0, 3, 2}) {
        SetCtrlVal(datapanel, DATAP_SOURCE, view);
        CallCtrlCallback(datapanel, DATAP_SOURCE, EVENT_COMMIT);
        EXPECT_EQ(source, view);
        EXPECT_EQ(IsCtrlVisible(datapanel, DATAP_RGB_RED), view == 0) << "view " << view;
        EXPECT_EQ(IsCtrlVisible(datapanel, DATAP_DISPX), view != 0) << "view " << view;
    }
}

TEST_F(LiveDisplay, CalibrationPanelShowsRawValuesAndTheirSpread)
{
    // The expected spread is the largest raw value minus the smallest: 4000 - 100 = 3900, equal
    // values give 0, and 65535 - 0 = 65535 still fits the 16-bit field.
    const struct {
        uint16_t r, g, b, delta;
    } cases[] = {{100, 4000, 2500, 3900}, {7, 7, 7, 0}, {65535, 0, 1, 65535}};
    for (const auto &c : cases) {
        dataRawR = c.r, dataRawG = c.g, dataRawB = c.b;
        SetPanelCalibData();
        EXPECT_EQ(deltaraw, c.delta);
        EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_RAWDELTA), c.delta);
        EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_RAWRED), c.r);
        EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_RAWGREEN), c.g);
        EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_RAWBLUE), c.b);
    }
    // Distinct values per channel show that each bar reads its own channel.
    dataRawR = 1000, dataRawG = 2000, dataRawB = 3000;
    SetPanelCalibData();
    EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_BARRED), 1000);
    EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_BARGREEN), 2000);
    EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_BARBLUE), 3000);
}

TEST_F(LiveDisplay, FramesShownOneAfterAnotherKeepNoMemory)
{
    // A long GO with the data panel in front: a new record every frame, every display repainted.
    ShowChildPanelDisp(1);
    DisplayPanel(mainpanel);
    // The main panel's widget is repainted directly so every frame is drawn, not only set.
    auto *window = static_cast<QWidget *>(PanelWidget(mainpanel));
    auto frames = [&](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            // Each channel stays below 4096 and the other fields vary every frame, so every
            // display gets a new value to draw.
            dataR = uint16_t(i % 4096), dataG = uint16_t(i * 7 % 4096), dataB = uint16_t(i * 13 % 4096);
            dataCOL = uint16_t(i % 31), dataTemp = uint16_t(20 + i % 20), dataDeltaC = int16_t(i % 50 - 25);
            SetPanelData();
            window->repaint();
        }
    };
    // The first 200 frames are not measured, so one-time allocations during warm-up are not
    // counted as growth.
    frames(0, 200); // caches and pools settle first
    const size_t before = LiveHeapBytes();
    frames(200, 1000);
    const size_t after = LiveHeapBytes();
    // Up to 256 KiB of growth over the 1000 measured frames is tolerated; anything above fails.
    EXPECT_LT(after, before + 256 * 1024) << "grew by " << (after - before) << " bytes over 1000 frames";
}
