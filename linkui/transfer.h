#pragma once
// Moving the whole parameter set between the panels and the sensor's RAM or EEPROM or a
// parameter file, and the memory selectors RAM / EEPROM / FILE of the main panel.
#include <cstdint>
#include <string>

#include "link/parafile.h"

// Where SEND and GET go.
inline constexpr uint16_t RAM = 1;
inline constexpr uint16_t EEPROM = 2;
inline constexpr uint16_t DATFILE = 3;
extern uint16_t target;

inline constexpr const char *kParaFileDefaultName = "Parameter.ini";
inline constexpr const char *kParaFileFilter = "*.ini";
inline constexpr const char *kParaFileDialogTitle = "Parameter";

// Makes `place` the target and its selector the only one on, as the operator's selectors do.
void SelectTarget(uint16_t place);

void SendPara();         // outcome in comecho
// Reads the whole set or nothing: on a failed frame the fields, pp and panels stay as they were
// and, until a SEND has been confirmed or a GET has succeeded, SEND asks first.
void GetPara();
inline constexpr const char *kSendAfterFailedGetText =
    "The last GET failed; the panels still show the set from before it. Send it anyway?";
void SendParaToFile();
void ReadParaFromFile();

// After a set was read from the sensor or a file: the mode controls, the trigger items they
// allow, every value, then the shape of the panels.
void ShowReadParameters();

