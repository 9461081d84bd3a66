// Callbacks whose whole behaviour is the info popup of a right click, and the panel callbacks
// that ignore every event. These are final; the callbacks with actions live with their subsystems.
#include "app/infotexts.h"
#include "uir_ids.h"

// PARAP1
int CBF_EditGain(int, int, int event, void *, int, int)
{
    // A right click shows InfoEditGain; every other event is ignored and 0 is returned. The title
    // argument is left out here and in every callback below, so the declaration of InfoCallback
    // that this file includes supplies it.
    return InfoCallback(event, InfoEditGain);
}

int CBF_EditDynWinLoHi(int, int, int event, void *, int, int)
{
    // One text covers both dynamic window limits.
    return InfoCallback(event, InfoEditDynWinLoHi);
}

int CBF_EditAverage(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditAverage);
}

int CBF_EditIntegral(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditIntegral);
}

int CBF_EditIntlim(int, int, int event, void *, int, int)
{
    // The text for the intensity limit edit names the C-No: value 255 that is shown when the limit
    // is undercut.
    return InfoCallback(event, InfoEditIntlim);
}

int CBF_EditHold(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditHold);
}

int CBF_SlidePower(int, int, int event, void *, int, int)
{
    // The power slider shows the InfoEditPower text, so the callback name and the text name
    // differ.
    return InfoCallback(event, InfoEditPower);
}

// PARAP2
int CBF_EditGridHold(int, int, int event, void *, int, int)
{
    // Shares InfoEditHold with CBF_EditHold, so both hold edits show the same popup.
    return InfoCallback(event, InfoEditHold);
}

int CBF_EditResetHold(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditResetHold);
}

// TTP
int CBF_RadioInc(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoRadioInc);
}

// DATAP
int CBF_DispX(int, int, int event, void *, int, int)
{
    // The text for the X display also names the s value of the s/i modes.
    return InfoCallback(event, InfoDispX);
}

int CBF_DispY(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispY);
}

int CBF_DispINT(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispINT);
}

int CBF_DispRGB(int, int, int event, void *, int, int)
{
    // CBF_DispRGB, CBF_DispRED, CBF_DispGREEN and CBF_DispBLUE all show InfoDispRAW, so changing
    // that one text changes all four popups.
    return InfoCallback(event, InfoDispRAW);
}

int CBF_DispRED(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispRAW);
}

int CBF_DispGREEN(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispRAW);
}

int CBF_DispBLUE(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispRAW);
}

// The delta C popup lists the values for each evaluation mode, including -1.
int CBF_DispDeltaC(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispDeltaC);
}

int CBF_DispTemp(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispTemp);
}

int CBF_DispStatus(int, int, int event, void *, int, int)
{
    // The status display uses InfoStatus, not a Disp-prefixed text.
    return InfoCallback(event, InfoStatus);
}

int CBF_GraphRGB(int, int, int event, void *, int, int)
{
    // All three graph controls of DATAP share InfoGraph.
    return InfoCallback(event, InfoGraph);
}

int CBF_GraphData1(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraph);
}

int CBF_GraphData2(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoGraph);
}

// RECP
int CBF_DispRecFile(int, int, int event, void *, int, int)
{
    // The text identifier is InfoDisRecFile, without the p of the callback name.
    return InfoCallback(event, InfoDisRecFile);
}

int CBF_DispRecordTime(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispRecordTime);
}

int CBF_DispRecordedValues(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispRecordedValues);
}

int CBF_DispRemaining(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispRemaining);
}

// CALIBP1
int CBF_EditCFR(int, int, int event, void *, int, int)
{
    // The three calibration-factor edits for red, green and blue share InfoEditCF.
    return InfoCallback(event, InfoEditCF);
}

int CBF_EditCFG(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditCF);
}

int CBF_EditCFB(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditCF);
}

int CBF_EditSetValue(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditSetValue);
}

int CBF_EditMaxDelta(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditMaxDelta);
}

int CBF_DispBarsRAW(int, int, int event, void *, int, int)
{
    // The raw bars on CALIBP1 show InfoDispBarsRAW, which is distinct from the InfoDispRAW used on
    // DATAP.
    return InfoCallback(event, InfoDispBarsRAW);
}

int CBF_DispRawDelta(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispRawDelta);
}

// CALIBP2
int CBF_EditRedOffset(int, int, int event, void *, int, int)
{
    // The offset edits share InfoEditOffset, and the offset displays below share InfoDispOffset.
    return InfoCallback(event, InfoEditOffset);
}

int CBF_EditGreenOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditOffset);
}

int CBF_EditBlueOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditOffset);
}

int CBF_DispRedOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispOffset);
}

int CBF_DispGreenOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispOffset);
}

int CBF_DispBlueOffset(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispOffset);
}

// GRAPHP
int CBF_PanelGraphGraph(int, int, int event, void *, int, int)
{
    // The graph on GRAPHP uses InfoGraphPanel rather than InfoGraph.
    return InfoCallback(event, InfoGraphPanel);
}

// TEACHP1
int CBF_GridTP1Mean(int, int, int event, void *, int, int)
{
    // This is the grid of mean values. The grid of captured values on TEACHP1 has its own text,
    // InfoGridTP1Values, which no callback in this file uses.
    return InfoCallback(event, InfoGridTP1Mean);
}

int CBF_DispTP1Counter(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispTP1Counter);
}

int CBF_DispTP1MaxDeltaXY(int, int, int event, void *, int, int)
{
    // The TEACHP1 delta display uses InfoDispMaxDeltaXY, whose name has no TP1 prefix.
    return InfoCallback(event, InfoDispMaxDeltaXY);
}

int CBF_DispTP1MaxDeltaInt(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispTP1MaxDeltaInt);
}

int CBF_EditTP1TeachCtoWith(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditTP1TeachCtoWith);
}

int CBF_EditTP1TeachItoWith(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditTP1TeachItoWith);
}

int CBF_EditTP1ValueCto(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditTP1ValueCto);
}

int CBF_EditTP1ValueIto(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoEditTP1ValueIto);
}

int CBF_EditTPRowNo(int, int, int event, void *, int, int)
{
    // Row number edit on TEACHP1; the range 0...30 is stated only in the text.
    return InfoCallback(event, InfoEditTPRowNo);
}

// TEACHP2
int CBF_DispTP2Counter(int, int, int event, void *, int, int)
{
    return InfoCallback(event, InfoDispTP2Counter);
}

// P3SIDESVIEW
int CBF_Graph3SidesView(int, int, int event, void *, int, int)
{
    // The only callback listed under P3SIDESVIEW; it shows InfoGraph3SidesView.
    return InfoCallback(event, InfoGraph3SidesView);
}

// Panels without behaviour of their own: closing them is handled by the main window.
int CBF_PARAP1(int, int, void *, int, int)
{
    // Panel callbacks have five unnamed parameters, one fewer than control callbacks, and return 0
    // for every event.
    return 0;
}

int CBF_PARAP2(int, int, void *, int, int)
{
    return 0;
}

int CBF_TTP(int, int, void *, int, int)
{
    return 0;
}

int CBF_DATAP(int, int, void *, int, int)
{
    return 0;
}

int CBF_TAP(int, int, void *, int, int)
{
    return 0;
}

int CBF_INTERFACEP(int, int, void *, int, int)
{
    // INTERFACEP and TAP have panel callbacks here but no control callbacks in this file.
    return 0;
}

int CBF_GRAPHP(int, int, void *, int, int)
{
    return 0;
}

int CBF_TEACHP1(int, int, void *, int, int)
{
    return 0;
}

int CBF_TEACHP2(int, int, void *, int, int)
{
    return 0;
}

// CALIBP2 has a panel callback here, while CALIBP1 has none in this file.
int CBF_CALIBP2(int, int, void *, int, int)
{
    return 0;
}
