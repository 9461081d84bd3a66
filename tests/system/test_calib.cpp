// White-light correction and dark offsets against tinctor-sim over TCP/IP: the calibration
// sequence end to end, the checks and their popups, typed values sent unchecked, reading back,
// the sensor's offset measurement and the third-root transfer that follows an acknowledged send.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <string>

#include "calib/offsets.h"
#include "calib/whitelight.h"
#include "link/frame.h"
#include "link/hooks.h"
#include "link/packet.h"
#include "link/transport.h"
#include "platform/events.h"
#include "support/program_sim.h"
#include "support/sim_process.cpp"
#include "uir_ids.h"

namespace {

// The popup texts must match what the program shows character for character, spaces and " \n "
// breaks included, because Popup() builds whole expected records from them and they are compared
// as complete strings.
const char whiteTargetText[] = " Make sure, that the sensor shines on a WHITE target! \n Select a proper POWER value that "
                               "the RAW DATAS are within the dynamic range.  \n Repeat as long as the intensity for the "
                               "RAW DATAS is NOT OK.";
const char confirmCalcText[] = " Are you sure, that you have selected \n the right calibration parameters? ";
const char passedText[] = " Calibration successful! \n Calibration factors were sent to the EEPROM of the sensor. \n "
                          "GO mode will be activated. ";
const char outOfRangeText[] = " One of the calibration factor is out of range. \n Calibration is not possible. \n "
                              "Verify, that the senor shines on a WHITE target! \n Choose a proper POWER value. ";
const char deltaText[] = " The maximum delta of the raw data values RED,GREEN and BLUE is to high. \n Calibration is "
                         "not possible. \n Verify, that the sensor shines on a WHITE target! \n Increase MAXIMUM DELTA "
                         "OF RAW DATAS! ";
const char coveredText[] = " Make sure, that the receiver of the sensor is covered! \n Parameter LED MODE must be OFF!!!";

// Factor boxes, offset boxes and offset displays in red, green, blue order. SetTriple and
// GetTriple index them 0..2, and SimCalib reports its numbers in the same colour order.
const int cfBoxes[3] = {CALIBP1_CFR, CALIBP1_CFG, CALIBP1_CFB};
const int offsetBoxes[3] = {CALIBP2_REDOFFSET, CALIBP2_GREENOFFSET, CALIBP2_BLUEOFFSET};
const int offsetDisplays[3] = {CALIBP2_DISPRED, CALIBP2_DISPGREEN, CALIBP2_DISPBLUE};

using Triple = std::vector<int>;

// Writes v[0], v[1] and v[2] to the three controls, so v must hold at least three values.
void SetTriple(int panel, const int *controls, const Triple &v)
{
    for (int c = 0; c < 3; c++)
        SetCtrlVal(panel, controls[c], v[c]);
}

// Reads the three controls as integers, in the order given by `controls`.
Triple GetTriple(int panel, const int *controls)
{
    return {GetCtrlInt(panel, controls[0]), GetCtrlInt(panel, controls[1]), GetCtrlInt(panel, controls[2])};
}

// Runs the control's callback directly with a commit event and returns only when it has finished.
// A press that starts the live loop therefore needs a StopWhenLive, or another timer, to end that
// loop.
void Press(int panel, int control)
{
    CallCtrlCallback(panel, control, EVENT_COMMIT);
}

// The popups shown since the last clear, one "kind:title|text" line each.
std::string Popups()
{
    std::string out;
    // Every record ends in "\n", so an empty result means that no popup was shown.
    for (const PopupRecord &r : PopupSeamRecords())
        out += r.kind + ":" + r.title + "|" + r.text + "\n";
    return out;
}

// Has exactly the form of one Popups() line, so an expected sequence is built by concatenating
// these.
std::string Popup(const char *kind, const char *title, const char *text)
{
    return std::string(kind) + ":" + title + "|" + text + "\n";
}

// Presses STOP once the live loop of the calibration panel has shown a few frames. The
// measurement runs with `poll` cleared, so sensor::poll = 1 means the live loop is running.
struct StopWhenLive {
    // Fires every 20 ms, but only while the pressed callback processes events, as the measurement
    // and the live loop do.
    QTimer timer;
    int liveTicks = 0;
    // Set when CALC CF shows its running colour during the measurement, that is while poll is 0.
    bool sawRunningColour = false;
    // Set when SEND CF and GO are both dimmed at any tick.
    bool dimmedWhileRunning = false;

    StopWhenLive()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (sensor::poll == 0 && GetCtrlColor(calibpanel1, CALIBP1_CALCCF, COLOR_BUTTON) == BUTTON_RUNNING)
                sawRunningColour = true;
            if (IsCtrlDimmed(calibpanel1, CALIBP1_SENDCF) && IsCtrlDimmed(mainpanel, MAINP_GO))
                dimmedWhileRunning = true;
            // Only ticks with poll 1 are counted, so ticks during the measurement do not count.
            // STOP is pressed on the third live tick, which lets the live loop show a few frames
            // first.
            if (sensor::poll == 1 && ++liveTicks == 3)
                CallCtrlCallback(mainpanel, MAINP_STOP, EVENT_COMMIT);
        });
        timer.start(20);
    }
};

class Calib : public ProgramWithSim {
protected:
    void SetUp() override
    {
        ProgramWithSim::SetUp();
        if (HasFatalFailure())
            return;
        // Every test starts from set value 3300, maximum delta 500 and factors 1024 in the boxes.
        // The live-loop flag, the status text and the popup record are cleared, so an earlier test
        // leaves nothing in the expectations.
        sim.Control("target 4");
        SetCtrlVal(calibpanel1, CALIBP1_SETVALUE, 3300);
        SetCtrlVal(calibpanel1, CALIBP1_MAXDELTA, 500);
        SetTriple(calibpanel1, cfBoxes, {1024, 1024, 1024});
        sensor::poll = 0;
        linkStatusText[0] = '\0';
        PopupSeamClear();
    }

    // Command codes of the requests the sim received, in order.
    std::vector<int> Codes()
    {
        std::vector<int> codes;
        // Index 1 of each request, as Frames gives it, is the command code.
        for (const auto &w : Frames(false))
            codes.push_back(w[1]);
        return codes;
    }

    // "dump calib": factors red, green, blue, then offsets red, green, blue.
    Triple SimCalib()
    {
        Triple v;
        // Only the first reply line is used. SkipEmptyParts drops repeated spaces, so six numbers
        // give six elements and an empty reply gives an empty Triple.
        for (const QString &w : sim.Control("dump calib").value(0).split(' ', Qt::SkipEmptyParts))
            v.push_back(w.toInt());
        return v;
    }
};

// Codes expected after the factors are written: the third-root table in 20 frames.
std::vector<int> ThirdRootCodes()
{
    // One start frame and 19 block frames make 20 codes.
    std::vector<int> codes{CMD_3RDROOT_START};
    codes.insert(codes.end(), 19, CMD_3RDROOT_BLOCK);
    return codes;
}

// `first` followed by the third-root transfer, then only data requests of the live loop.
void ExpectSequence(const std::vector<int> &codes, const std::vector<int> &first)
{
    // The expected head is `first`, then the factor write, then the 20 third-root codes. With
    // `first` empty that is 21 codes. At least one request must follow, and each one after the
    // head must be a data request.
    std::vector<int> head = first;
    head.push_back(CMD_WRITE_CF);
    const std::vector<int> root = ThirdRootCodes();
    head.insert(head.end(), root.begin(), root.end());
    ASSERT_GT(codes.size(), head.size()) << "no live loop after the sequence";
    EXPECT_EQ(std::vector<int>(codes.begin(), codes.begin() + long(head.size())), head);
    for (size_t i = head.size(); i < codes.size(); i++)
        ASSERT_EQ(codes[i], CMD_GET_DATA) << "request " << i;
}

} // namespace

TEST_F(Calib, WhiteCalibrationMeasuresComputesSendsAndGoesLive)
{
    StopWhenLive stop;
    ProgressWatch progress;
    // Press returns after the whole sequence has run: measurement, popups, factor write,
    // third-root transfer, and the live loop that StopWhenLive ends.
    Press(calibpanel1, CALIBP1_CALCCF);
    progress.timer.stop();
    // These are the frame counts the progress text showed during the measurement. There must be at
    // least 20 of them, and they must never decrease.
    const std::vector<int> measured = progress.Frames(calibFrames);
    EXPECT_GE(measured.size(), 20u) << "the measurement shows its frame count";
    EXPECT_TRUE(std::is_sorted(measured.begin(), measured.end()));
    // The progress text is cleared once the sequence ends.
    EXPECT_EQ(GetCtrlString(datapanel, DATAP_PROGRESS), "");

    EXPECT_EQ(Popups(), Popup("confirm", "SEND POWER", whiteTargetText) +
                            Popup("confirm", "CONFIRM CALCULATION!", confirmCalcText) +
                            Popup("message", "CALIBRATION PASSED!", passedText));
    // The calibFrames data requests of the measurement come before the factor write.
    ExpectSequence(Codes(), std::vector<int>(calibFrames, CMD_GET_DATA));

    // Means over the raw values of the 100 data frames the sim sent.
    const auto answers = Frames(true);
    // The first calibFrames answers belong to the measurement; later ones belong to the live loop.
    ASSERT_GE(answers.size(), size_t(calibFrames));
    uint32_t sum[3] = {}, sumDelta = 0;
    for (int i = 0; i < calibFrames; i++) {
        const auto &w = answers[i];
        for (int c = 0; c < 3; c++)
            sum[c] += w[9 + c];
        // A frame's spread is its largest raw colour value minus its smallest. For example, 3000,
        // 2900 and 3100 give a spread of 200.
        sumDelta += std::max({w[9], w[10], w[11]}) - std::min({w[9], w[10], w[11]});
    }
    // The means are truncated by integer division. For example, a red sum of 300050 gives 3000.
    EXPECT_EQ(meanR, sum[0] / 100);
    EXPECT_EQ(meanG, sum[1] / 100);
    EXPECT_EQ(meanB, sum[2] / 100);
    EXPECT_EQ(meanD, sumDelta / 100);

    // Each factor is the set value × 1024 / mean, truncated. With meanR 3000 this is 3379200 /
    // 3000 = 1126.
    const Triple expect = {int(3300 * 1024 / meanR), int(3300 * 1024 / meanG), int(3300 * 1024 / meanB)};
    EXPECT_EQ(Triple({cfrot, cfgruen, cfblau}), expect);
    EXPECT_EQ(GetTriple(calibpanel1, cfBoxes), expect);
    const auto requests = Frames(false);
    // The request directly after the calibFrames data requests is the factor write, and its fields
    // 2..4 carry red, green and blue.
    const auto &cfFrame = requests[calibFrames];
    EXPECT_EQ(Triple({cfFrame[2], cfFrame[3], cfFrame[4]}), expect);
    // The sim stored the computed factors. Its offsets read 0, because nothing wrote them.
    EXPECT_EQ(SimCalib(), Triple({expect[0], expect[1], expect[2], 0, 0, 0}));

    EXPECT_TRUE(stop.sawRunningColour);
    EXPECT_TRUE(stop.dimmedWhileRunning);
    // After STOP the button is idle again, CALC CF and GO are usable, the loop flag is cleared and
    // the status text is empty.
    EXPECT_EQ(GetCtrlColor(calibpanel1, CALIBP1_CALCCF, COLOR_BUTTON), BUTTON_IDLE);
    EXPECT_FALSE(IsCtrlDimmed(calibpanel1, CALIBP1_CALCCF));
    EXPECT_FALSE(IsCtrlDimmed(mainpanel, MAINP_GO));
    EXPECT_EQ(sensor::poll, 0);
    EXPECT_STREQ(linkStatusText, "");
    // The live loop showed the raw values of its last frame.
    EXPECT_EQ(GetCtrlInt(calibpanel1, CALIBP1_RAWRED), answers.back()[9]);
}

// "CALIBRATION PASSED!" said the factors were sent: when sending them then fails, the operator hears so.
TEST_F(Calib, FactorsThatCouldNotBeSentAfterThePassedMessageAreReported)
{
    // Only the factor write's echo fails. The measurement and the checks succeed, so PASSED is
    // shown first and the failure is reported after it.
    sim.Control("fault echo code 30");
    StopWhenLive stop;
    Press(calibpanel1, CALIBP1_CALCCF);
    const std::string shown = Popups();
    const size_t passed = shown.find("CALIBRATION PASSED!");
    ASSERT_NE(passed, std::string::npos) << shown;
    const size_t failed = shown.find("The calibration factors could not be sent to the sensor!");
    ASSERT_NE(failed, std::string::npos) << shown;
    EXPECT_LT(passed, failed);
    // Searching backwards from the failure text finds an ATTENTION! title before it.
    EXPECT_NE(shown.rfind("ATTENTION!", failed), std::string::npos);
}

TEST_F(Calib, DecliningTheWhiteTargetSendsNothingDecliningTheCalculationSendsTheBoxes)
{
    // These values differ from SetUp's 1024, so the test can tell which values reached the sim.
    SetTriple(calibpanel1, cfBoxes, {1000, 1100, 1200});
    // Queues a 0 answer for the next confirm popup, which declines the white-target question.
    PopupSeamPushConfirm(0);
    Press(calibpanel1, CALIBP1_CALCCF);
    EXPECT_EQ(Popups(), Popup("confirm", "SEND POWER", whiteTargetText));
    // Declining the white target sends nothing at all.
    EXPECT_TRUE(Codes().empty());

    PopupSeamClear();
    // The answers are yes to the white target, then no to the calculation.
    PopupSeamPushConfirm(1);
    PopupSeamPushConfirm(0);
    StopWhenLive stop;
    Press(calibpanel1, CALIBP1_CALCCF);
    EXPECT_EQ(Popups(), Popup("confirm", "SEND POWER", whiteTargetText) +
                            Popup("confirm", "CONFIRM CALCULATION!", confirmCalcText) +
                            Popup("message", "INFO!",
                                  "Please insert the right values and press \n CALCULATE CALIBRATION FACTORS again."));
    // Declining the calculation skips the measurement. The first request is the factor write
    // carrying the typed boxes, followed by the third-root transfer and the live loop.
    ExpectSequence(Codes(), {});
    EXPECT_EQ(SimCalib(), Triple({1000, 1100, 1200, 0, 0, 0}));
}

TEST_F(Calib, MeasurementWithAMissingFrameCalculatesNothing)
{
    // The sim leaves one data request unanswered, and ShortenAnswerTimeout keeps the wait for it
    // short.
    sim.Control("fault noanswer code 5 at 50");
    ShortenAnswerTimeout();
    StopWhenLive stop;
    Press(calibpanel1, CALIBP1_CALCCF);

    EXPECT_EQ(Popups(), Popup("confirm", "SEND POWER", whiteTargetText) +
                            Popup("confirm", "CONFIRM CALCULATION!", confirmCalcText));
    // Without a complete measurement no factor is computed, so the boxes keep SetUp's 1024.
    EXPECT_EQ(GetTriple(calibpanel1, cfBoxes), Triple({1024, 1024, 1024}));
    // The boxes still go out, as after a declined calculation.
    ExpectSequence(Codes(), std::vector<int>(50, CMD_GET_DATA));
    // The button returns to idle even though the measurement broke off.
    EXPECT_EQ(GetCtrlColor(calibpanel1, CALIBP1_CALCCF, COLOR_BUTTON), BUTTON_IDLE);
}

TEST_F(Calib, ChecksOfTheMeansShowTheirPopupAndKeepTheFactors)
{
    // Each case sets the means directly and calls SetCF, the check-and-compute step alone, so no
    // frame is measured or sent.
    struct Case {
        const char *what;
        int set, maxDelta;
        uint16_t r, g, b, delta;
        const char *title, *text;
        Triple boxes;
    };
    // In "passed", 2000×1024/2000 = 1024, 2000×1024/1600 = 1280 and 2048000/2600 = 787.69,
    // truncated to 787. In "factor 731", red is 1000×1024/1400 = 731. In "spread too high", the
    // mean spread 501 exceeds the maximum of 500.
    const Case cases[] = {
        {"passed", 2000, 500, 2000, 1600, 2600, 500, "CALIBRATION PASSED!", passedText, {1024, 1280, 787}},
        {"factor 731", 1000, 500, 1400, 1000, 1000, 0, "ATTENTION!", outOfRangeText, {999, 998, 997}},
        {"spread too high", 2000, 500, 2000, 2000, 2000, 501, "ATTENTION!", deltaText, {999, 998, 997}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PopupSeamClear();
        SetTriple(calibpanel1, cfBoxes, {999, 998, 997});
        // Globals and boxes start at distinct values, so a refused case shows that neither was
        // overwritten.
        cfrot = 999, cfgruen = 998, cfblau = 997;
        SetCtrlVal(calibpanel1, CALIBP1_SETVALUE, c.set);
        SetCtrlVal(calibpanel1, CALIBP1_MAXDELTA, c.maxDelta);
        meanR = c.r, meanG = c.g, meanB = c.b, meanD = c.delta;
        SetCF();
        EXPECT_EQ(Popups(), Popup("message", c.title, c.text));
        EXPECT_EQ(GetTriple(calibpanel1, cfBoxes), c.boxes);
        EXPECT_EQ(Triple({cfrot, cfgruen, cfblau}), c.boxes);
        // SetCF copies the set value and maximum delta from the panel even when it refuses.
        EXPECT_EQ(setvalue, c.set);
        EXPECT_EQ(maxdelta, c.maxDelta);
    }
    // No request reached the sim in any of the three cases.
    EXPECT_TRUE(Codes().empty());
}

TEST_F(Calib, TypedFactorsAreSentUncheckedAndAFailedEchoIsATimeout)
{
    // The values 1 and 65535 go out as typed, without SetCF's checks.
    SetTriple(calibpanel1, cfBoxes, {2000, 1, 65535});
    Press(calibpanel1, CALIBP1_SENDCF);
    // comecho 1 means the sim echoed the write.
    EXPECT_EQ(comecho, 1);
    EXPECT_EQ(SimCalib(), Triple({2000, 1, 65535, 0, 0, 0}));
    EXPECT_EQ(Codes(), std::vector<int>{CMD_WRITE_CF});
    EXPECT_TRUE(Popups().empty());

    // When the echo fails, comecho falls to 0, the status reads TIMEOUT and SEND CF is usable
    // again.
    sim.Control("fault echo code 30");
    Press(calibpanel1, CALIBP1_SENDCF);
    EXPECT_EQ(comecho, 0);
    EXPECT_STREQ(linkStatusText, "TIMEOUT");
    EXPECT_FALSE(IsCtrlDimmed(calibpanel1, CALIBP1_SENDCF));
}

TEST_F(Calib, ReadingFillsFactorAndOffsetBoxesButNotTheMeasuredOffsets)
{
    // SendCF and SendOffset are called directly to give the sim known values to read back.
    SetTriple(calibpanel1, cfBoxes, {900, 1000, 1100});
    SendCF();
    SetTriple(calibpanel2, offsetBoxes, {11, 22, 33});
    SendOffset();
    ASSERT_EQ(SimCalib(), Triple({900, 1000, 1100, 11, 22, 33}));

    // Every box and global is cleared before each press, which shows that each button reads both
    // factors and offsets.
    for (int button : {CALIBP1_GETCF, CALIBP2_GETOFFSET}) {
        SCOPED_TRACE(button == CALIBP1_GETCF ? "GET CF" : "GET OFFSET");
        SetTriple(calibpanel1, cfBoxes, {0, 0, 0});
        SetTriple(calibpanel2, offsetBoxes, {0, 0, 0});
        SetTriple(calibpanel2, offsetDisplays, {7, 7, 7});
        cfrot = cfgruen = cfblau = redOffset = greenOffset = blueOffset = 0;
        // Reading stops the live loop: poll is set to 1 before the press and must be 0 after it.
        sensor::poll = 1;
        Press(button == CALIBP1_GETCF ? calibpanel1 : calibpanel2, button);
        EXPECT_EQ(sensor::poll, 0);
        EXPECT_EQ(GetTriple(calibpanel1, cfBoxes), Triple({900, 1000, 1100}));
        EXPECT_EQ(Triple({cfrot, cfgruen, cfblau}), Triple({900, 1000, 1100}));
        EXPECT_EQ(GetTriple(calibpanel2, offsetBoxes), Triple({11, 22, 33}));
        EXPECT_EQ(Triple({redOffset, greenOffset, blueOffset}), Triple({11, 22, 33}));
        // The measured-offset displays keep 7, because reading does not touch them.
        EXPECT_EQ(GetTriple(calibpanel2, offsetDisplays), Triple({7, 7, 7}));
    }
    EXPECT_STREQ(linkStatusText, "");
}

TEST_F(Calib, SensorMeasuresOffsetsOnlyWhenConfirmed)
{
    // Declining the covered-receiver question sends nothing.
    PopupSeamPushConfirm(0);
    Press(calibpanel2, CALIBP2_CALCOFFSET);
    EXPECT_EQ(Popups(), Popup("confirm", "CALCULATE OFFSET", coveredText));
    EXPECT_TRUE(Codes().empty());

    // With no answer queued, the measurement goes ahead. One offset request is sent, and the sim's
    // offsets (dump fields 3..5) appear in the boxes, the displays and the globals.
    Press(calibpanel2, CALIBP2_CALCOFFSET);
    const Triple calib = SimCalib();
    ASSERT_EQ(calib.size(), 6u);
    const Triple measured(calib.begin() + 3, calib.end());
    EXPECT_EQ(GetTriple(calibpanel2, offsetBoxes), measured);
    EXPECT_EQ(GetTriple(calibpanel2, offsetDisplays), measured);
    EXPECT_EQ(Triple({redOffset, greenOffset, blueOffset}), measured);
    EXPECT_EQ(Codes(), std::vector<int>{CMD_CALC_OFFSET});
    EXPECT_STREQ(linkStatusText, "");
}

TEST_F(Calib, OffsetMeasurementAnsweredLateChangesNothing)
{
    // Known values are placed in the boxes, displays and globals, so any update made by the late
    // answer would show.
    SetTriple(calibpanel2, offsetBoxes, {1, 2, 3});
    SetTriple(calibpanel2, offsetDisplays, {4, 5, 6});
    redOffset = 1, greenOffset = 2, blueOffset = 3;
    // The sim answers only after the program has given up, so the press ends in TIMEOUT.
    sim.Control("fault late 3100 code 35");
    Press(calibpanel2, CALIBP2_CALCOFFSET);
    EXPECT_STREQ(linkStatusText, "TIMEOUT");

    // Let the late answer arrive; it must not be taken up afterwards either.
    const double deadline = Timer() + 3.0;
    // Waits up to 3 s, processing events, until the sim has sent its one answer. The extra 0.1 s
    // then lets the program receive it.
    while (Frames(true).empty() && Timer() < deadline)
        WaitForEvents(0.05);
    ASSERT_EQ(Frames(true).size(), 1u) << "the sim never answered";
    DelayWithEvents(0.1);
    EXPECT_EQ(GetTriple(calibpanel2, offsetBoxes), Triple({1, 2, 3}));
    EXPECT_EQ(GetTriple(calibpanel2, offsetDisplays), Triple({4, 5, 6}));
    EXPECT_EQ(Triple({redOffset, greenOffset, blueOffset}), Triple({1, 2, 3}));
}

TEST_F(Calib, TypedOffsetsAreSentUncheckedAndAnAcknowledgedSendIsFollowedByTheThirdRoots)
{
    struct Case {
        const char *fault;
        std::vector<int> codes;
        int echo;
    };
    // An acknowledged offset write is followed by the 20 third-root frames. A failed echo leaves
    // the write alone.
    std::vector<int> acknowledged{CMD_WRITE_OFFSET};
    const std::vector<int> root = ThirdRootCodes();
    acknowledged.insert(acknowledged.end(), root.begin(), root.end());
    const Case cases[] = {
        {"fault none", acknowledged, 1},
        {"fault echo code 31", {CMD_WRITE_OFFSET}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        // "fault none" clears the earlier case's fault, and clearing the log limits Codes() to
        // this press.
        sim.Control(c.fault);
        sim.Control("log clear");
        SetTriple(calibpanel2, offsetBoxes, {65535, 0, 123});
        Press(calibpanel2, CALIBP2_SENDOFFSET);
        EXPECT_EQ(comecho, c.echo);
        EXPECT_EQ(Codes(), c.codes);
        // The sim keeps the typed offsets in both cases, including when the echo failed.
        EXPECT_EQ(SimCalib(), Triple({1024, 1024, 1024, 65535, 0, 123}));
        // SEND OFFSET is usable again after either outcome.
        EXPECT_FALSE(IsCtrlDimmed(calibpanel2, CALIBP2_SENDOFFSET));
    }
}
