#include "link/transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/infotexts.h"
#include "app/startup.h"
#include "link/connect.h"
#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"
#include "panels/modes.h"
#include "panels/navigation.h"
#include "panels/panelvalues.h"
#include "platform/events.h"
#include "platform/excerpt.h"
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

static void BuildFrame(uint16_t code, uint16_t index)
{
    order = code;
    FillTxBuf(code, index, 0, 0);
}

// Build, send, check: one write frame of a sequence.
static void WriteFrame(uint16_t code, uint16_t index, int echoWords)
{
    BuildFrame(code, index);
    SendFrame();
    CheckEcho(echoWords);
}

void SendPara()
{
    GetPanelValues();
    CopyVarsToPP();
    FlushLink();
    for (uint16_t block = 1; block <= 2; ++block) {
        WriteFrame(CMD_WRITE_PARA, block, 18);
        if (comecho == 0)
            return;
    }
    for (uint16_t r = 0; r < anzVec; ++r) {
        ProcessSystemEvents();
        WriteFrame(CMD_WRITE_ROW, r, 9);
        if (comecho == 0)
            return;
    }
    if (target == EEPROM) {
        WriteFrame(CMD_STORE_EEPROM, 0, 2);
        DelayWithEvents(0.5); // the sensor stores the set now; waited for whatever the echo said
    }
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

bool lastGetFailed;

// All or nothing: a GET that fails at any frame puts the fields and pp back as they were, so
// the panels, the fields and the next SEND still agree on the set shown before it.
void GetPara()
{
    uint16_t fieldsBefore[anzpara], ppBefore[anzpara];
    PackParaFields(fieldsBefore);
    std::copy(pp, pp + anzpara, ppBefore);
    sensor::poll = 0;
    comecho = 1;
    FlushLink();
    if (target == EEPROM)
        WriteFrame(CMD_LOAD_EEPROM, 0, 2);
    for (uint16_t block = 1; block <= 2 && comecho; ++block) {
        BuildFrame(CMD_READ_PARA, block);
        Befehl3plus4();
    }
    for (uint16_t r = 0; r < anzVec && comecho; ++r) {
        BuildFrame(CMD_READ_ROW, r);
        Befehl3plus4();
    }
    lastGetFailed = comecho == 0;
    if (lastGetFailed) {
        UnpackParaFields(fieldsBefore);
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

std::string FormatParaFile(const uint16_t *words)
{
    std::string text;
    text.reserve(anzpara * 11);
    char line[16];
    for (int k = 0; k < anzpara; ++k) {
        std::snprintf(line, sizeof line, "%10u\n", unsigned(words[k]));
        text += line;
    }
    return text;
}

// What keeps a token from being a word of the file, or null when it is one: decimal digits,
// leading zeros and a plus sign allowed ("+7" and "0000000007" are 7).
static const char *ParaValueFault(const std::string &token, uint16_t *value)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const size_t sign = token[0] == '+' || token[0] == '-' ? 1 : 0;
    const bool digitsOnly = sign < token.size() && std::all_of(token.begin() + sign, token.end(), isDigit);
    if (!digitsOnly)
        return token.find_first_of(".,") != std::string::npos ? "is not a whole number" : "is not a number";
    const size_t first = std::min(token.find_first_not_of('0', sign), token.size());
    const std::string digits = token.substr(first);
    const bool zero = digits.empty();
    if (token[0] == '-' && !zero)
        return "is negative; values go from 0 to 65535";
    if (digits.size() > 5 || (!zero && std::stoul(digits) > 65535))
        return "is above 65535, the largest value a word can hold";
    *value = zero ? 0 : uint16_t(std::stoul(digits));
    return nullptr;
}

bool ParseParaFile(const std::string &text, uint16_t *words, std::string *error)
{
    uint16_t parsed[anzpara];
    int count = 0;
    int line = 1, lastLine = 0;
    size_t i = 0;
    while (count < anzpara) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
            if (text[i] == '\n')
                ++line;
            ++i;
        }
        if (i == text.size())
            break;
        size_t end = i;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
            ++end;
        const std::string token = text.substr(i, end - i);
        uint16_t value = 0;
        const char *fault = ParaValueFault(token, &value);
        if (fault) {
            *error = " Line " + std::to_string(line) + ": \"" + Excerpt(token) + "\" " + fault + ".";
            return false;
        }
        parsed[count++] = value;
        lastLine = line;
        i = end;
    }
    if (count < anzpara) {
        *error = " The file holds only " + std::to_string(count) + " values" +
                 (count ? " (the last on line " + std::to_string(lastLine) + ")" : std::string()) + "; " +
                 std::to_string(anzpara) + " are needed.";
        return false;
    }
    std::copy(parsed, parsed + anzpara, words);
    return true;
}

bool ReadParaFile(const std::string &path, uint16_t *words, std::string *error)
{
    std::string bytes;
    return ReadFileContents(path, &bytes, error) && ParseParaFile(bytes, words, error);
}

bool WriteParaFile(const std::string &path, const uint16_t *words, std::string *error)
{
    return ReplaceFileContents(path, FormatParaFile(words), error);
}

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
    if (event == EVENT_COMMIT)
        RunDimmed(target == DATFILE ? withFile : withSensor);
    return InfoCallback(event, info);
}

int CBF_ButtonSend(int, int, int event, void *, int, int)
{
    return TransferOnCommit(event, InfoButtonSend, SendParaToFile, SendParaAfterQuestion);
}

int CBF_ButtonGet(int, int, int event, void *, int, int)
{
    return TransferOnCommit(event, InfoButtonGet, ReadParaFromFile, GetPara);
}
