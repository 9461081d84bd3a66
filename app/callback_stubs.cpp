// Callbacks with actions, as stubs that already show their info text on a right click.
// Each stub is removed when its real callback lands in its own folder.
#include "app/infotexts.h"
#include "uir_ids.h"

// MAINP
int CBF_ButtonCalibrate(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonCalibration);
}

int CBF_ButtonConnect(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonConnect);
}

int CBF_ButtonGet(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGet);
}

int CBF_ButtonGo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGo);
}

int CBF_ButtonPara1(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonPara1);
}

int CBF_ButtonPara2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonPara2);
}

int CBF_ButtonRecorder(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonOpenRecorder);
}

int CBF_ButtonSend(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSend);
}

int CBF_ButtonStop(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonStop);
}

int CBF_ButtonTableAttr(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTableAttr, "Info");
}

int CBF_ButtonTeachTable(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTeachTable);
}

int CBF_MAINP(int, int, void *, int, int)
{
    return 0;
}

int CBF_SelectEEPROM(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoSelectMEM);
}

int CBF_SelectFILE(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoSelectMEM);
}

int CBF_SelectRAM(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoSelectMEM);
}

// PARAP1
int CBF_Calcmode(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditCalcMode);
}

int CBF_EditExteach(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditExteach);
}

int CBF_EditLedMode(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditLedMode);
}

int CBF_EditMaxcolNo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditMaxcolNo);
}

int CBF_EditOutmode(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditOutmode);
}

int CBF_EditPmode(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditPmod);
}

int CBF_EditTrigger(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditTrigger);
}

int CBF_Evalmode(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditEvalmode);
}

// PARAP2
int CBF_ButtonResetGroupTable(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonResetGroupTable);
}

int CBF_ButtonResetHoldTable(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonResetHoldTable);
}

int CBF_EditColorGroups(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditColorGroups);
}

int CBF_EditGridGroups(int, int, int, void *, int, int)
{
    return 0;
}

// TTP
int CBF_ButtonApplyFromAll(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonApplyFromAll);
}

int CBF_ButtonResetTable(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonResetTable);
}

int CBF_ButtonTeachDataTo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTeachDataTo);
}

int CBF_EditNo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditNo);
}

int CBF_GridCtt(int, int, int, void *, int, int)
{
    return 0;
}

// DATAP
int CBF_ButtonShowGraph(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonShowGraph);
}

int CBF_ButtonTeachMeanVal(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTeachMeanVal);
}

int CBF_ButtonTeachRecVal(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTeachRecVal);
}

int CBF_DispCOL(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispCOL);
}

int CBF_DispGroup(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispGroup);
}

int CBF_SelectSource(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoSelectSource);
}

// TAP
int CBF_ButtonGetArray(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGetArray, "Info");
}

int CBF_ButtonSaveArray(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSaveArray, "Info");
}

int CBF_ButtonSetRowColor(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSetRowColor, "Info");
}

int CBF_ButtonSetStartupArray(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSetStartupArray, "Info");
}

int CBF_EditColorNumericRow(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditColorNumRow, "Info");
}

int CBF_EditRow(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditRow, "Info");
}

int CBF_EditSetColor(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditSetColor, "Info");
}

// INTERFACEP
int CBF_ButtonAccept(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonAccept);
}

int CBF_ButtonChangeBaudrate(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonChangeBaudrate);
}

int CBF_ButtonTryToConnect(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTryToConnect);
}

int CBF_EditCommunicationProtocol(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditCommunicationProtocol);
}

int CBF_EditID(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditID);
}

int CBF_EditSelectBaudrate(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditSelectBaudrate);
}

int CBF_EditSelectComPort(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditConnect);
}

int CBF_StringIpAdress(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoStringIpAdress);
}

int CBF_StringPortNumber(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoStringPortNumber);
}

// RECP
int CBF_ButtonManualRecord(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonManualRecord);
}

int CBF_ButtonSelRecFile(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSelRecFile);
}

int CBF_ButtonStartRecord(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonStartRecord);
}

int CBF_ButtonStartTrigRec(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonStartRecord);
}

int CBF_ButtonStopRecord(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonStopRecord);
}

int CBF_ButtonStopTrigRec(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonStopRecord);
}

int CBF_EditInterval(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditInterval);
}

int CBF_EditRecVal(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditRecVal);
}

int CBF_EditSelectDataRec(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditSelDataRec);
}

int CBF_RECP(int, int, void *, int, int)
{
    return 0;
}

// CALIBP1
int CBF_ButtonCalcCF(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonCalcCF);
}

int CBF_ButtonGetCF(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGetCF);
}

int CBF_ButtonSendCF(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSendCF);
}

int CBF_CALIBP1(int, int, void *, int, int)
{
    return 0;
}

// CALIBP2
int CBF_ButtonCalcOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonCalcOffset);
}

int CBF_ButtonGetOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonGetOffset);
}

int CBF_ButtonSendOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonSendOffset);
}

// GRAPHP
int CBF_ButtonGpClose(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonClosePanel);
}

int CBF_EditSignal(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditSignal);
}

// TEACHP1
int CBF_ButtonCloseTeachPanel(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonClosePanel);
}

int CBF_ButtonTP1Capture(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1Capture);
}

int CBF_ButtonTP1ResetTable(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1ResetTable);
}

int CBF_ButtonTP1Teach(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1TeachToTable);
}

int CBF_ButtonTP1Undo(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP1Undo);
}

int CBF_GridTP1Values(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGridTP1Values);
}

// TEACHP2
int CBF_ButtonTP2Reset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP2Reset);
}

int CBF_ButtonTP2Start(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP2Start);
}

int CBF_ButtonTP2Teach(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoButtonTP2TeachToTable);
}

int CBF_GraphXIntTP2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraphTP2);
}

int CBF_GraphXYTP2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraphTP2);
}

int CBF_GraphYIntTP2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraphTP2);
}

// COLBIGP
int CBF_COLBIGP(int, int, void *, int, int)
{
    return 0;
}

// GRPBIGP
int CBF_GRPBIGP(int, int, void *, int, int)
{
    return 0;
}

// P3SIDESVIEW
int CBF_P3SIDESVIEW(int, int, void *, int, int)
{
    return 0;
}

// PASSWORDP
int CBF_PASSWORDP(int, int, void *, int, int)
{
    return 0;
}

int CBF_StringEnterPW(int, int, int, void *, int, int)
{
    return 0;
}
