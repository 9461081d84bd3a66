#pragma once
// The virtual sensor's memory and measurement: what it keeps, how it answers one request frame,
// and how it measures and classifies its virtual target. No I/O here.
#include <array>
#include <cstdint>
#include <string>

namespace sim {

constexpr int kFrameWords = 18;
constexpr int kFrameBytes = 2 * kFrameWords;
constexpr int kParaWords = 247;
constexpr int kRows = 31;
constexpr int kRootBase = 0x1700;
constexpr int kRootWords = 256;
constexpr uint16_t kAnswerMark = 0x00AA;

using Frame = std::array<uint16_t, kFrameWords>;

// Parameter packet word indices the sensor itself looks at.
enum ParaIndex {
    P_POWER = 0, P_PMODE, P_AVERAGE, P_EVALMODE, P_HOLD255, P_INTLIM, P_MAXVECNO, P_OUTMODE,
    P_TRIGGER, P_EXTEACH, P_CALCMODE, P_DYNWINLO, P_DYNWINHI, P_COLORGROUP, P_LEDMODE, P_GAIN,
    P_INTEGRAL, P_TABLE = 30,
};

enum Command {
    C_WRITE_PARA = 1, C_WRITE_ROW = 2, C_READ_PARA = 3, C_READ_ROW = 4, C_GET_DATA = 5,
    C_STORE_EEPROM = 6, C_IDENTIFY = 7, C_LOAD_EEPROM = 8, C_WRITE_CF = 30, C_WRITE_OFFSET = 31,
    C_READ_CALIB = 32, C_CALC_OFFSET = 35, C_AUTO_SEND = 50, C_ROOT_START = 180, C_ROOT_BLOCK = 182,
    C_SET_BAUDRATE = 190,
};

struct Measurement {
    int r, g, b, x, y, intensity, col, rawR, rawG, rawB, temp, group, trigger, deltaC;
};

class Sensor {
public:
    Sensor();

    // Handles one request at `seconds` since start. Returns the answer bytes (36, or none for
    // CMD_AUTO_SEND); *autoSend is set to 0/1 when the request switches automatic data frames.
    std::string Respond(const Frame &req, double seconds, int *autoSend);

    // A data frame (command 5 layout) for the current moment, seconds since start.
    std::string DataFrame(double seconds);
    Measurement Measure(double seconds);

    void SetTarget(int t);
    int Target() const { return target_; }
    void SetTrigger(int t) { trigger_ = t; }

    std::array<uint16_t, kParaWords> ram{}, eeprom{};
    std::array<uint16_t, 3> cf{{1024, 1024, 1024}}, offset{{0, 0, 0}};
    std::array<uint16_t, kRootWords> root{};
    uint16_t rootStart = 0;
    uint16_t baudIndex = 1;
    std::string ident = "TINCTOR-SIM V3.2 SN 0001";

private:
    int target_ = 0;
    int trigger_ = 0;
    unsigned noise_ = 12345;
    int Noise(int amplitude);
};

std::string PackFrame(const Frame &w);
Frame UnpackFrame(const char *bytes);
int TargetCount();

} // namespace sim
