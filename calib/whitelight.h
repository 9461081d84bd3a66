#pragma once
// White-light correction: the white measurement over 100 frames, the factors it gives
// (1024 = 1.0), sending them to the sensor's EEPROM and reading them back.
#include <cstdint>

inline constexpr int calibFrames = 100;         // frames averaged for one calibration
inline constexpr uint32_t cfMin = 750;          // accepted range of a computed factor
inline constexpr uint32_t cfMax = 1300;
inline constexpr double calibSettleWait = 0.5;  // after writing the factors, after the third roots
inline constexpr int calibBlinkFrames = 5;      // the calculate button changes colour every 5 frames
inline constexpr int BUTTON_RUNNING = 0xFF0000;
inline constexpr int BUTTON_IDLE = 0xE0E0E0;

extern uint16_t setvalue; // calibrated value a white target should give
extern uint16_t maxdelta; // largest accepted mean spread of the raw values
extern uint16_t meanR, meanG, meanB, meanD;

enum CfResult { CF_PASSED = 0, CF_DELTA_TOO_HIGH, CF_OUT_OF_RANGE };

// The factors that map each channel's mean raw value onto `set`, checked. A mean below 1 counts as
// 1. cf (red, green, blue) is written only when the result is CF_PASSED.
int ComputeCF(uint32_t set, uint32_t maxDelta, const uint16_t mean[3], uint16_t meanDelta, uint16_t cf[3]);

void GetCalibData(); // live loop of the calibration panel, until STOP or a time-out
void CalcCF();       // the white measurement; ends with SetCF
void SetCF();        // factors from the means, checked, shown in the CF boxes
void SendCF();       // the three CF boxes to the sensor; outcome in comecho
void GetCF();        // factors and dark offsets from the sensor
