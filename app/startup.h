#pragma once
// Program entry, start-up and shutdown: the panel set, the program's files and the ramps.
#include <cstdint>
#include <functional>
#include <string>

// Panel handles, valid from start-up to shutdown (0 while not loaded).
struct PanelHandles {
    int mainpanel, parapanel1, parapanel2, ttpanel, datapanel, tapanel, interfacepanel, recpanel, calibpanel1,
        calibpanel2, graphpanel, teachpanel1, teachpanel2, colbigpanel, grpbigpanel, p3sidesview, passwordpanel;
};
extern PanelHandles panelHandles;
extern int &mainpanel, &parapanel1, &parapanel2, &ttpanel, &datapanel, &tapanel, &interfacepanel, &recpanel,
    &calibpanel1, &calibpanel2, &graphpanel, &teachpanel1, &teachpanel2, &colbigpanel, &grpbigpanel,
    &p3sidesview, &passwordpanel;

// The program's own directory and the files it keeps there or that the operator chose last.
struct ProgramFiles {
    std::string proj_dir;
    std::string ipComboBoxFileName;
    std::string conSettingsFileName;
    std::string colorArrayStartupFileName;
    std::string recFileName;
    std::string paraFileName; // start location of the parameter file dialog
    std::string settingsFileName;
    std::string uir_dir; // directory of the panel resource; the branding bitmaps lie next to it
    bool operator==(const ProgramFiles &) const = default;
};
extern ProgramFiles programFiles;
extern std::string &proj_dir, &ipComboBoxFileName, &conSettingsFileName, &colorArrayStartupFileName,
    &recFileName, &paraFileName, &settingsFileName, &uir_dir;

inline constexpr int anzramp = 4096;
extern uint16_t xramp[anzramp];
extern uint16_t yramp[anzramp];

inline constexpr const char *UIR_FILE_NAME = "TinctorV32.uir";
inline constexpr const char *IPCOMBOBOX_FILE_NAME = "IPComboBox.cfg";
inline constexpr const char *CONSETTINGS_FILE_NAME = "ComSettings.cfg";
inline constexpr const char *STARTUP_ARRAY_FILE_NAME = "StartupFile.cfg";
inline constexpr const char *RECORD_FILE_NAME = "RecordFile.dat";
inline constexpr const char *SETTINGS_FILE_NAME = "TinctorSettings.cfg";
inline constexpr const char *TRAFFIC_LOG_FILE_NAME = "LinkTrace.txt";

struct StartOptions {
    std::string resourcePath; // empty: ResourcePathFor the executable's directory
    std::string programDir;   // empty: DefaultProgramDir()
    // Called once the event loop runs and the start-up events are processed (benchmarks, tests).
    std::function<void()> onRunning;
};

// The whole program: start, event loop, shutdown. 0 after a normal end, -1 when start-up fails
// (the reason goes to standard error). A QApplication must exist.
int TinctorMain(int argc, char **argv, const StartOptions &opts);

// The parts of TinctorMain, for tests that drive the panels without the event loop.
int StartProgram(const StartOptions &opts);   // load, position, show, InitAll; 0 or -1
void ShutdownProgram();                       // close an open TCP conversation, discard the panels
// The directory the program keeps its files in when none is given: ProgramDirFor the executable's
// directory.
std::string DefaultProgramDir();
// Run from a build tree (the resource beside the executable), the executable's directory while it is
// writable; installed, or not writable, $XDG_CONFIG_HOME/tinctor, created here. Nothing is ever written
// beside an installed executable.
std::string ProgramDirFor(const std::string &exeDir);
// The resource beside the executable, or installed in ../share/tinctor relative to it.
std::string ResourcePathFor(const std::string &exeDir);
// dir + platform separator + name
std::string JoinPath(const std::string &dir, const std::string &name);

void InitAll();
// Lets the link show its status, time-outs, busy cursor and popups in the window.
void InstallLinkHooks();
