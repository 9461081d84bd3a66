#pragma once
// Moving the whole parameter set between the panels and the sensor's RAM or EEPROM or a
// parameter file, and the memory selectors RAM / EEPROM / FILE of the main panel.
#include <cstdint>
#include <string>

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
// and lastGetFailed is set until a SEND has been confirmed or a GET has succeeded.
void GetPara();
extern bool lastGetFailed;
inline constexpr const char *kSendAfterFailedGetText =
    "The last GET failed; the panels still show the set from before it. Send it anyway?";
void SendParaToFile();
void ReadParaFromFile();

// After a set was read from the sensor or a file: the mode controls, the trigger items they
// allow, every value, then the shape of the panels.
void ShowReadParameters();

// The parameter file: 247 lines, one decimal word each in a field 10 characters wide.
std::string FormatParaFile(const uint16_t *words);
// Reads 247 words separated by any white space into words[0..246]. On failure returns false
// with a sentence naming what is wrong and on which line in *error, and leaves words untouched.
bool ParseParaFile(const std::string &text, uint16_t *words, std::string *error);
// Replaces the file as a whole (temporary file renamed over the old one); false with the
// reason in *error, the old file then unchanged.
bool WriteParaFile(const std::string &path, const uint16_t *words, std::string *error);
bool ReadParaFile(const std::string &path, uint16_t *words, std::string *error);
