#pragma once
// Connection panel INTERFACEP: connecting to the sensor, its identification, the baud-rate
// change, the connection settings file and the list of recently used servers.
#include <string>
#include <vector>

#include "link/parafile.h"

inline constexpr int versionSize = 36;
extern char version[versionSize + 1]; // the sensor's identification text, zero-terminated

inline constexpr int maxServers = 10;          // entries of the server list
inline constexpr int serverRecordSize = 100;   // bytes of one server list record, line end excluded
inline constexpr int maxServerText = serverRecordSize - 1; // a record keeps at least one zero byte
inline constexpr int settingsNumberChars = 100; // a numeric settings line is read from this many characters
// Program setting: the device behind the COM number, as typed or chosen (its by-id name if any).
inline constexpr const char *KEY_COM_DEVICE = "ComDevice";

// A loop whose exchange failed, with reconnecting on: reopens the link with the last settings,
// every 2 s, telling the operator, until it opens (true: ask the sensor again) or reconnecting is
// switched off or the loop stopped (false). `attempt` counts on from the caller's last call.
bool ReconnectLink(int &attempt);
// The server closed the conversation while no operation runs: reopen it every 2 s until it opens.
void ReconnectWhenIdle();

void InitConnectPanel();
// Shows on the connection panel whether frames are traced and to which file.
void ShowTrafficLog();
void TryToConnect();
void CheckComLine();
void ChangeBaudrate();
void SaveCommunicationSettings();
void GetConnectionSettingsFromFile();
// Start-up: fills the server combo box (already converted) from the server list file.
void LoadServerList();
// Moves `text` to the top of the server list, keeps at most maxServers and rewrites the file.
// A text longer than maxServerText is refused with a message; list and file stay as they were.
void UpdateServerList(const std::string &text);

// ---- file formats, free of panels ----------------------------------------------------------
struct ComSettings {
    int comprotocol = 0;
    int comport = 1;
    int baudrate = 1;
    std::string server;
    std::string portText;
};
// Five lines: protocol, COM port, baud index, server, TCP port text.
std::string FormatComSettings(const ComSettings &s);
// Lines that are missing keep the values of `defaults`; a non-numeric number line reads as 0.
ComSettings ParseComSettings(const std::string &text, const ComSettings &defaults);
// One zero-filled record of serverRecordSize bytes and a line end per server, in list order.
// Texts in UTF-8; written as Windows-1252 when cp1252 is set (and they all fit it).
std::string FormatServerList(const std::vector<std::string> &servers, bool cp1252 = false);
// Records with an empty text are skipped; LF and CR LF line ends are both read. A file that is
// not valid UTF-8 is read as Windows-1252, and *cp1252 (when given) says so.
std::vector<std::string> ParseServerList(const std::string &bytes, bool *cp1252 = nullptr);

// Removes what replacements cut short by a kill left in dir: the temporary "<file>.XXXXXX" of a
// settings, parameter, attribute or record file, once it is older than any replacement takes.
void RemoveLeftoverTemporaries(const std::string &dir);
