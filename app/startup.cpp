/*
 * Starts and stops the program. It loads the UI resource and every panel into the global handles,
 * works out where the data files live, initialises state and tries to connect. TinctorMain runs
 * StartProgram, the event loop and ShutdownProgram in that order. StartProgram loads the resource
 * and installs the link hooks before any panel is loaded, and InitAll runs only after the panels
 * exist because it writes to their controls. The global handle and path names are references into
 * panelHandles and programFiles, so resetting those structs resets every name at once.
 */
#include "app/startup.h"
#include "app/branding.h"
#include "app/infotexts.h"
#include "app/password.h"
#include "linkui/connect.h"
#include "link/frame.h"
#include "linkui/transfer.h"
#include "link/transport.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "panels/panelvalues.h"
#include "platform/tcp.h"
#include "platform/ui.h"
#include "teach/attributes.h"
#include "uir_ids.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>

PanelHandles panelHandles;
// Each name is bound once to a struct member, so the panelHandles = {} in ShutdownProgram zeroes
// every handle seen through these names.
int &mainpanel = panelHandles.mainpanel, &parapanel1 = panelHandles.parapanel1,
    &parapanel2 = panelHandles.parapanel2, &ttpanel = panelHandles.ttpanel, &datapanel = panelHandles.datapanel,
    &tapanel = panelHandles.tapanel, &interfacepanel = panelHandles.interfacepanel,
    &recpanel = panelHandles.recpanel, &calibpanel1 = panelHandles.calibpanel1,
    &calibpanel2 = panelHandles.calibpanel2, &graphpanel = panelHandles.graphpanel,
    &teachpanel1 = panelHandles.teachpanel1, &teachpanel2 = panelHandles.teachpanel2,
    &colbigpanel = panelHandles.colbigpanel, &grpbigpanel = panelHandles.grpbigpanel,
    &p3sidesview = panelHandles.p3sidesview, &passwordpanel = panelHandles.passwordpanel;

ProgramFiles programFiles;
// As above, each path name is an alias of a programFiles member and is filled by SetProgramPaths.
std::string &proj_dir = programFiles.proj_dir, &ipComboBoxFileName = programFiles.ipComboBoxFileName,
            &conSettingsFileName = programFiles.conSettingsFileName,
            &colorArrayStartupFileName = programFiles.colorArrayStartupFileName,
            &recFileName = programFiles.recFileName, &paraFileName = programFiles.paraFileName,
            &settingsFileName = programFiles.settingsFileName, &uir_dir = programFiles.uir_dir;

// Filled in InitAll as a rising ramp and a falling ramp.
uint16_t xramp[anzramp];
uint16_t yramp[anzramp];

namespace {

// TOP_LEVEL panels load with parent 0 and keep their own position. The other two kinds load as
// children of mainpanel and are moved to the tab or display origin below.
enum Area { TOP_LEVEL, TAB_AREA, DISPLAY_AREA };
const int TAB_AREA_TOP = 119, TAB_AREA_LEFT = 8;
const int DISPLAY_AREA_TOP = 63, DISPLAY_AREA_LEFT = 288;

// One row per panel: where its handle is stored, its resource constant, the name used in the error
// text, and its area.
struct PanelEntry {
    int *handle;
    int constant;
    const char *name;
    Area area;
};

// Load order: the main panel first, then its children, then the other top-level panels.
const PanelEntry panelSet[] = {
    {&mainpanel, MAINP, "MAINP", TOP_LEVEL},
    {&parapanel1, PARAP1, "PARAP1", TAB_AREA},
    {&parapanel2, PARAP2, "PARAP2", TAB_AREA},
    {&ttpanel, TTP, "TTP", TAB_AREA},
    {&datapanel, DATAP, "DATAP", DISPLAY_AREA},
    {&tapanel, TAP, "TAP", TAB_AREA},
    {&interfacepanel, INTERFACEP, "INTERFACEP", TAB_AREA},
    {&recpanel, RECP, "RECP", TAB_AREA},
    {&calibpanel1, CALIBP1, "CALIBP1", TAB_AREA},
    {&calibpanel2, CALIBP2, "CALIBP2", TAB_AREA},
    {&graphpanel, GRAPHP, "GRAPHP", DISPLAY_AREA},
    {&teachpanel1, TEACHP1, "TEACHP1", DISPLAY_AREA},
    {&teachpanel2, TEACHP2, "TEACHP2", DISPLAY_AREA},
    {&colbigpanel, COLBIGP, "COLBIGP", TOP_LEVEL},
    {&grpbigpanel, GRPBIGP, "GRPBIGP", TOP_LEVEL},
    {&p3sidesview, P3SIDESVIEW, "P3SIDESVIEW", TOP_LEVEL},
    {&passwordpanel, PASSWORDP, "PASSWORDP", TOP_LEVEL},
};

// Prints to stderr and returns -1, so callers can write return Fail(...).
int Fail(const std::string &why)
{
    fprintf(stderr, "tinctor: %s\n", why.c_str());
    return -1;
}

bool LoadPanels()
{
    // mainpanel must come first in panelSet, because every child load passes its handle as the
    // parent. Loading stops at the first handle <= 0; panels loaded before it are not discarded
    // here.
    for (const PanelEntry &p : panelSet) {
        *p.handle = LoadPanel(p.area == TOP_LEVEL ? 0 : mainpanel, p.constant);
        if (*p.handle <= 0) {
            Fail(std::string("panel ") + p.name + " could not be loaded from " + UIR_FILE_NAME);
            return false;
        }
    }
    // Positions are set only once every panel has loaded.
    for (const PanelEntry &p : panelSet) {
        if (p.area == TAB_AREA)
            SetPanelPos(*p.handle, TAB_AREA_TOP, TAB_AREA_LEFT);
        else if (p.area == DISPLAY_AREA)
            SetPanelPos(*p.handle, DISPLAY_AREA_TOP, DISPLAY_AREA_LEFT);
    }
    return true;
}

void SetProgramPaths(const std::string &dir)
{
    proj_dir = dir;
    ipComboBoxFileName = JoinPath(proj_dir, IPCOMBOBOX_FILE_NAME);
    conSettingsFileName = JoinPath(proj_dir, CONSETTINGS_FILE_NAME);
    colorArrayStartupFileName = JoinPath(proj_dir, STARTUP_ARRAY_FILE_NAME);
    recFileName = JoinPath(proj_dir, RECORD_FILE_NAME);
    settingsFileName = JoinPath(proj_dir, SETTINGS_FILE_NAME);
    // paraFileName is set to the directory itself, not to a file inside it.
    paraFileName = proj_dir;
}

// StartProgram sets this from opts.programDir just before InitAll; empty means DefaultProgramDir
// is used.
std::string programDirOverride;

} // namespace

std::string JoinPath(const std::string &dir, const std::string &name)
{
    // There is no check for a trailing separator: on Unix, JoinPath("/opt/t/", "x") gives
    // "/opt/t//x".
    return dir + static_cast<char>(QDir::separator().toLatin1()) + name;
}

namespace {

// The resource's directory relative to the installed executable; the build sets it from the install layout.
#ifndef TINCTOR_INSTALLED_DATA_DIR
#define TINCTOR_INSTALLED_DATA_DIR "../share/tinctor"
#endif
// A relative path, resolved against the executable's directory.
const char *const INSTALLED_DATA_DIR = TINCTOR_INSTALLED_DATA_DIR;

bool HasResource(const QString &dir)
{
    return QFileInfo::exists(QDir(dir).filePath(QString::fromLatin1(UIR_FILE_NAME)));
}

// Installed, the resource lies in the data directory relative to the executable, never beside it.
bool IsInstalled(const QString &exeDir)
{
    // A resource beside the executable wins, so a run from a build tree that holds the resource
    // counts as not installed.
    return !HasResource(exeDir) && HasResource(QDir(exeDir).filePath(QString::fromLatin1(INSTALLED_DATA_DIR)));
}

std::string PerUserDir()
{
    // mkpath creates the directory when it is absent; its result is not checked.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tinctor";
    QDir().mkpath(dir);
    return QDir::toNativeSeparators(dir).toStdString();
}

QString ExeDir()
{
    return QCoreApplication::applicationDirPath();
}

} // namespace

std::string ProgramDirFor(const std::string &exeDir)
{
    const QString dir = QString::fromStdString(exeDir);
    // Example: an executable in /usr/bin with the resource in /usr/share/tinctor is installed, so
    // the per-user directory is used. A writable build directory holding the resource is used as
    // it stands.
    if (!IsInstalled(dir) && QFileInfo(dir).isWritable())
        return QDir::toNativeSeparators(dir).toStdString();
    return PerUserDir();
}

std::string ResourcePathFor(const std::string &exeDir)
{
    const QString dir = QString::fromStdString(exeDir);
    // cleanPath folds "bin/../share/tinctor" into "share/tinctor" under the same prefix.
    const QString resourceDir = IsInstalled(dir) ? QDir::cleanPath(QDir(dir).filePath(QString::fromLatin1(INSTALLED_DATA_DIR))) : dir;
    return JoinPath(QDir::toNativeSeparators(resourceDir).toStdString(), UIR_FILE_NAME);
}

std::string DefaultProgramDir()
{
    return ProgramDirFor(ExeDir().toStdString());
}

void InitAll()
{
    order = 1;
    target = RAM;
    // Polling and the TCP flag start cleared, before any connection attempt.
    sensor::poll = 0;
    tcpcon = 0;

    SetProgramPaths(programDirOverride.empty() ? DefaultProgramDir() : programDirOverride);
    // Runs as soon as proj_dir is known, before any file in it is read.
    RemoveLeftoverTemporaries(proj_dir);
    SetCtrlVal(recpanel, RECP_RECFILE, recFileName);

    InitPasswordField();

    // For anzramp = 4, xramp is 0,1,2,3 and yramp is 3,2,1,0.
    for (int i = 0; i < anzramp; ++i) {
        xramp[i] = static_cast<uint16_t>(i);
        yramp[i] = static_cast<uint16_t>(anzramp - 1 - i);
    }

    DispVis();
    ShowLogo(STARTUP_BRANDING_VARIANT);
    GetPanelValues(); // the parameter fields start from the panels' initial values
    GetStartupArray(); // row colours and texts

    // The IP field becomes a combo box before LoadServerList fills it.
    ComboConvert(interfacepanel, INTERFACEP_IPADRESS);
    ComboSetColor(interfacepanel, INTERFACEP_IPADRESS, 0xE0E0E0);
    LoadServerList();

    GetConnectionSettingsFromFile();
    InitConnectPanel();
    linkTrace = false;
    // Tracing starts off, but the log path is set now; snprintf cuts it to the buffer's size.
    std::snprintf(linkTracePath, sizeof linkTracePath, "%s", JoinPath(proj_dir, TRAFFIC_LOG_FILE_NAME).c_str());
    ShowTrafficLog();

    // The first connection attempt comes last, after every setting has been loaded.
    RunDimmed(TryToConnect);
}

int StartProgram(const StartOptions &opts)
{
    std::string resource = opts.resourcePath;
    if (resource.empty())
        resource = ResourcePathFor(ExeDir().toStdString());
    // uir_dir is the absolute directory that holds the resource file.
    uir_dir = QFileInfo(QString::fromStdString(resource)).absolutePath().toStdString();
    std::string error;
    // A negative result is a failure, and its error text goes to stderr.
    if (UiLoadResource(resource, uirCallbacks, uirCallbackCount, infoTexts, infoTextCount, &error) < 0)
        return Fail(error);
    InstallLinkHooks();
    if (!LoadPanels())
        return -1;
    ShowChildPanelTab(TAB_PARA1);
    ShowChildPanelDisp(DISP_DATA);
    DisplayPanel(mainpanel);
    // Set immediately before InitAll, which is its only reader shown here.
    programDirOverride = opts.programDir;
    InitAll();
    return 0;
}

void ShutdownProgram()
{
    // An open TCP conversation is closed and the flag cleared before the panels go.
    if (tcpcon > 0) {
        DisconnectFromTCPServer(g_hconversation);
        tcpcon = 0;
    }
    // The main panel takes its children along; the top-level panels go as well so a test can start again.
    for (const PanelEntry &p : panelSet) {
        // Only top-level panels are discarded; handles <= 0, from a panel that never loaded, are
        // skipped.
        if (p.area == TOP_LEVEL && *p.handle > 0)
            DiscardPanel(*p.handle);
    }
    panelHandles = {};
}

int TinctorMain(int, char **, const StartOptions &opts)
{
    if (StartProgram(opts) < 0)
        return -1;
    // A zero timeout queues onRunning, so it runs once RunUserInterface has started processing
    // events.
    if (opts.onRunning)
        QTimer::singleShot(0, opts.onRunning);
    RunUserInterface();
    // Runs once RunUserInterface returns; 0 is returned whatever code was passed to
    // QuitUserInterface.
    ShutdownProgram();
    return 0;
}

int CBF_MAINP(int, int event, void *, int, int)
{
    // Polling is stopped before the event loop is asked to quit.
    if (event == EVENT_CLOSE) {
        sensor::poll = 0;
        QuitUserInterface(0);
    }
    return 0;
}
