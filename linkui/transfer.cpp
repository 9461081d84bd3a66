#include "linkui/transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/infotexts.h"
#include "app/startup.h"
#include "linkui/connect.h"
#include "link/frame.h"
#include "link/hooks.h"
#include "link/ops.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "panels/panelvalues.h"
#include "platform/events.h"
#include "platform/popup.h"
#include "uir_ids.h"

uint16_t target = RAM;

// ---- memory selectors -------------------------------------------------------------------------

void SelectTarget(uint16_t place)
{
    target = place;
    SetCtrlVal(mainpanel, MAINP_RAM, place == RAM ? 1 : 0);
    SetCtrlVal(mainpanel, MAINP_EEPROM, place == EEPROM ? 1 : 0);
    SetCtrlVal(mainpanel, MAINP_FILE, place == DATFILE ? 1 : 0);
}

// A selector switched on becomes the only one on; switched off, RAM takes over (so RAM itself
// cannot be switched off).
static int SelectorCallback(int control, uint16_t place, int event)
{
    if (event == EVENT_VAL_CHANGED)
        SelectTarget(GetCtrlInt(mainpanel, control) ? place : RAM);
    return InfoCallback(event, InfoSelectMEM);
}

int CBF_SelectRAM(int, int control, int event, void *, int, int)
{
    return SelectorCallback(control, RAM, event);
}

int CBF_SelectEEPROM(int, int control, int event, void *, int, int)
{
    return SelectorCallback(control, EEPROM, event);
}

int CBF_SelectFILE(int, int control, int event, void *, int, int)
{
    return SelectorCallback(control, DATFILE, event);
}

// ---- sensor -----------------------------------------------------------------------------------

void SendPara()
{
    GetPanelValues();
    CopyVarsToPP();
    comecho = WriteParameters(mainLink, target == EEPROM).ok() ? 1 : 0;
}

void ShowReadParameters()
{
    SetCtrlVal(parapanel1, PARAP1_EXTEACH, int(paraExteach));
    SetCtrlVal(parapanel1, PARAP1_PMODE, int(paraPmode));
    SetCtrlVal(parapanel1, PARAP1_LEDMODE, int(paraLedmode));
    // The trigger ring must offer the read trigger value before it is set. InitExteach also
    // stores the trigger shown so far into paraTrigger, which would undo the read value.
    const uint16_t readTrigger = paraTrigger;
    showingReadSet = true;
    InitExteach();
    paraTrigger = readTrigger;
    SetPanelValues();
    InitPanelCtrlAttr();
    showingReadSet = false;
}

static bool lastGetFailed;

// All or nothing: a GET that fails at any frame puts the fields and pp back as they were, so
// the panels, the fields and the next SEND still agree on the set shown before it.
void GetPara()
{
    const ParaSet before = paraSet;
    uint16_t ppBefore[anzpara];
    std::copy(pp, pp + anzpara, ppBefore);
    sensor::poll = 0;
    comecho = 1;
    FlushLink();
    const std::vector<FrameRequest> steps = ReadParaSteps(target == EEPROM);
    for (const FrameRequest &step : steps) {
        ShowFrameProgress(int(&step - steps.data()) + 1, int(steps.size()));
        // A failed exchange has run the time-out handling; a refused one told the operator.
        if (!ExchangeFrame(mainLink, step).ok()) {
            comecho = 0;
            break;
        }
        if (step.code != CMD_LOAD_EEPROM && !DecodeParaAnswer())
            break;
    }
    ShowFrameProgress(0, 0);
    lastGetFailed = comecho == 0;
    if (lastGetFailed) {
        paraSet = before;
        std::copy(ppBefore, ppBefore + anzpara, pp);
        return;
    }
    ShowReadParameters();
}

// After a failed GET the sensor may hold another set than the panels: asked once.
static void SendParaAfterQuestion()
{
    if (lastGetFailed && !ConfirmPopup("ATTENTION!", kSendAfterFailedGetText))
        return;
    lastGetFailed = false;
    SendPara();
}

// ---- parameter file ---------------------------------------------------------------------------

// The parameter file dialog; false when the operator chose nothing.
static bool ChooseParaFile()
{
    FileSelectOptions opts;
    opts.startPath = paraFileName;
    opts.defaultName = kParaFileDefaultName;
    opts.filter = kParaFileFilter;
    opts.title = kParaFileDialogTitle;
    std::string path;
    if (FileSelectPopup(opts, &path) == FILE_NONE)
        return false;
    paraFileName = path;
    return true;
}

void SendParaToFile()
{
    if (!ChooseParaFile())
        return;
    GetPanelValues();
    CopyVarsToPP();
    std::string error;
    if (!WriteParaFile(paraFileName, pp, &error))
        MessagePopup("ATTENTION!", " The parameter file could not be saved: \n " + error +
                                       " \n An older file of this name is unchanged.");
}

// Nothing changes unless the whole file is good: parsed into a scratch packet first.
void ReadParaFromFile()
{
    if (!ChooseParaFile())
        return;
    uint16_t words[anzpara];
    std::string error;
    if (!ReadParaFile(paraFileName, words, &error)) {
        MessagePopup("ATTENTION!", " The parameter file \n " + paraFileName + " \n was not loaded. \n" + error +
                                       " \n No parameter was changed.");
        return;
    }
    std::copy(words, words + anzpara, pp);
    CopyFileParatoVars();
    ShowReadParameters();
}

// ---- SEND / GET -------------------------------------------------------------------------------

// SEND and GET: the file or the sensor by the selected target, with the transfer controls dimmed.
static int TransferOnCommit(int event, const char *info, void (*withFile)(), void (*withSensor)())
{
    return OnCommitDimmed(event, target == DATFILE ? withFile : withSensor, info);
}

int CBF_ButtonSend(int, int, int event, void *, int, int)
{
    return TransferOnCommit(event, InfoButtonSend, SendParaToFile, SendParaAfterQuestion);
}

int CBF_ButtonGet(int, int, int event, void *, int, int)
{
    return TransferOnCommit(event, InfoButtonGet, ReadParaFromFile, GetPara);
}
