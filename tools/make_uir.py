#!/usr/bin/env python3
"""Writes ui/TinctorV32.uir, the panel resource, from the layout below.

The layout is kept here as code so that columns and rows line up by construction; the generated
resource is committed and the build reads only that.  Run:  python3 tools/make_uir.py
"""
import json
import os

GREY = "0xE0E0E0"      # light grey of buttons (the program sets the same when a run ends)
PANEL_BG = "0xD4D0C8"
RED, GREEN, BLUE = "0xFF0000", "0x00FF00", "0x0000FF"
LIGHT = {RED: "0xFF8080", GREEN: "0x80FF80", BLUE: "0x8080FF"}   # behind black text

TAB_W, TAB_H = 275, 520       # tab area of MAINP
DISP_W, DISP_H = 712, 636     # display area of MAINP


def ctrl(name, kind, top, left, width, height, **kw):
    c = {"name": name, "kind": kind, "top": top, "left": left, "width": width, "height": height}
    for k, v in kw.items():
        if v is not None:
            c[k] = v
    return c


def button(name, label, top, left, width, height=26, cb=None, info=None, **kw):
    return ctrl(name, "button", top, left, width, height, label=label, callback=cb, info=info, color=GREY, **kw)


def numeric(name, label, top, left, width, height=22, cb=None, info=None, lo=0, hi=65535, value=0, **kw):
    return ctrl(name, "numeric", top, left, width, height, label=label, callback=cb, info=info,
                min=lo, max=hi, value=value, **kw)


def display(name, label, top, left, width, height=22, cb=None, info=None, lo=0, hi=65535, **kw):
    """A numeric indicator: shows a value, cannot be operated."""
    return numeric(name, label, top, left, width, height, cb, info, lo, hi, 0, indicator=True, **kw)


def ring(name, label, top, left, width, items, value=0, cb=None, info=None, height=22, **kw):
    return ctrl(name, "ring", top, left, width, height, label=label, callback=cb, info=info,
                items=[[t, v] for t, v in items], value=value, **kw)


def string(name, label, top, left, width, height=22, cb=None, info=None, value="", maxLength=None, **kw):
    return ctrl(name, "string", top, left, width, height, label=label, callback=cb, info=info,
                value=value, maxLength=maxLength, **kw)


def frame(top, left, width, height, label=""):
    """Group frame; its label stands above it. Unnamed, the program never touches it."""
    f = {"kind": "decoration", "top": top, "left": left, "width": width, "height": height}
    if label:
        f["label"] = label
    return f


def graph(name, top, left, width, height, cb=None, info=None, label="", x=(0, 4096), y=(0, 4096),
          xLabel="", yLabel="", cursors=0, snap=None, **kw):
    return ctrl(name, "graph", top, left, width, height, label=label, callback=cb, info=info,
                xMin=x[0], xMax=x[1], yMin=y[0], yMax=y[1], xLabel=xLabel, yLabel=yLabel,
                cursors=cursors, snap=snap, cursorColor="0x000000" if cursors else None, **kw)


def strip(name, top, left, width, height, colors, cb=None, info=None, label="", y=(0, 4096), **kw):
    return ctrl(name, "strip", top, left, width, height, label=label, callback=cb, info=info,
                traces=len(colors), pointsPerScreen=101, yMin=y[0], yMax=y[1], traceColors=colors, **kw)


def led(name, label, top, left, cb=None, info=None, on=GREEN, **kw):
    return ctrl(name, "led", top, left, 20, 20, label=label, callback=cb, info=info, onColor=on,
                offColor="0x404040", **kw)


def table(name, top, left, width, height, rows, columns, cb=None, info=None, label="", value=None, **kw):
    return ctrl(name, "table", top, left, width, height, label=label, callback=cb, info=info, rows=rows,
                columns=columns, rowLabels=True, value=value, **kw)


def icol(label, width, **kw):
    c = {"label": label, "type": "int", "width": width, "min": 0, "max": 65535}
    c.update(kw)
    return c


COLOUR_COL = {"label": "", "type": "text", "width": 20, "readOnly": True, "maxLength": 0}


def panel(name, title, width, height, controls, callback=True):
    p = {"name": name, "title": title, "width": width, "height": height}
    if callback:
        p["callback"] = "CBF_" + name
    p["bg"] = PANEL_BG
    p["controls"] = controls
    return p


# ---- MAINP --------------------------------------------------------------------------------------
def mainp():
    c = [
        ctrl("MAINP_HEADER", "decoration", 0, 0, 1010, 58, color="0x0080FF"),
        ctrl("MAINP_LOGO", "picture", 6, 325, 150, 22, file="logo_kolvu.png"),
    ]
    # Two rows of tab buttons between the header and the tab area.
    row1 = [("MAINP_CONNECT", "CONNECT", 68, "CBF_ButtonConnect", "InfoButtonConnect"),
            ("MAINP_PARA1", "PARA 1", 54, "CBF_ButtonPara1", "InfoButtonPara1"),
            ("MAINP_TEACHTABLE", "TEACH TABLE", 94, "CBF_ButtonTeachTable", "InfoButtonTeachTable"),
            ("MAINP_PARA2", "PARA 2", 53, "CBF_ButtonPara2", "InfoButtonPara2")]
    row2 = [("MAINP_RECORDER", "RECORDER", 90, "CBF_ButtonRecorder", "InfoButtonOpenRecorder"),
            ("MAINP_CALIBRATE", "CALIBRATE", 90, "CBF_ButtonCalibrate", "InfoButtonCalibration"),
            ("MAINP_TABLEATTR", "TABLE ATTR.", 91, "CBF_ButtonTableAttr", "InfoButtonTableAttr")]
    for top, row in ((64, row1), (91, row2)):
        left = 8
        for name, label, w, cb, info in row:
            c.append(button(name, label, top, left, w, 24, cb, info, pointSize=9))
            left += w + 2
    # Transfer commands and the memory selectors below the tab area.
    left = 8
    for name, label, cb, key in (("MAINP_SEND", "SEND", "CBF_ButtonSend", "F9"),
                                 ("MAINP_GET", "GET", "CBF_ButtonGet", "F10"),
                                 ("MAINP_GO", "GO", "CBF_ButtonGo", "F11"),
                                 ("MAINP_STOP", "STOP", "CBF_ButtonStop", "F12")):
        c.append(button(name, label, 648, left, 66, 30, cb, "Info" + cb[len("CBF_"):], shortcut=key,
                        pointSize=11))
        left += 69
    left = 8
    for name, label, cb, on in (("MAINP_RAM", "RAM", "CBF_SelectRAM", 1),
                                ("MAINP_EEPROM", "EEPROM", "CBF_SelectEEPROM", 0),
                                ("MAINP_FILE", "FILE", "CBF_SelectFILE", 0)):
        c.append(ctrl(name, "toggle", 686, left, 89, 26, label=label, callback=cb, info="InfoSelectMEM",
                      value=on, color=GREY))
        left += 93
    return panel("MAINP", "TINCTOR-Kolvu V3.2", 1010, 720, c)


# ---- PARAP1 -------------------------------------------------------------------------------------
def parap1():
    FL, FW, PITCH = 140, 126, 24    # field column: left, width; row pitch
    c = []
    rows = []   # (group caption or None, control)
    trans = [
        ctrl("PARAP1_POWER", "slide", 0, FL, FW, 22, label="POWER", labelPos="left", callback="CBF_SlidePower",
             info="InfoEditPower", min=0, max=1000, value=500),
        ring("PARAP1_PMODE", "PMODE", 0, FL, FW, [("STAT", 0), ("DYN", 1)], 0, "CBF_EditPmode", "InfoEditPmod",
             labelPos="left"),
        ring("PARAP1_LEDMODE", "LED MODE", 0, FL, FW, [("DC", 0), ("AC", 1), ("PULSE", 2), ("OFF", 3)], 0,
             "CBF_EditLedMode", "InfoEditLedMode", labelPos="left"),
        # PMODE STAT leaves the dynamic window without meaning, so it starts dimmed.
        numeric("PARAP1_DYNWINLO", "DYN WIN LO", 0, FL, FW, cb="CBF_EditDynWinLoHi", info="InfoEditDynWinLoHi",
                hi=4095, value=1000, labelPos="left", dimmed=True),
        numeric("PARAP1_DYNWINHI", "DYN WIN HI", 0, FL, FW, cb="CBF_EditDynWinLoHi", info="InfoEditDynWinLoHi",
                hi=4095, value=3000, labelPos="left", dimmed=True),
    ]
    recv = [
        ring("PARAP1_GAIN", "GAIN", 0, FL, FW, [("AMP%d" % (i + 1), i) for i in range(8)], 3, "CBF_EditGain",
             "InfoEditGain", labelPos="left"),
        numeric("PARAP1_AVERAGE", "AVERAGE", 0, FL, FW, cb="CBF_EditAverage", info="InfoEditAverage", lo=1,
                hi=32768, value=1, labelPos="left"),
        numeric("PARAP1_INTEGRAL", "INTEGRAL", 0, FL, FW, cb="CBF_EditIntegral", info="InfoEditIntegral",
                hi=250, value=1, labelPos="left"),
        numeric("PARAP1_INTLIM", "INTLIM", 0, FL, FW, cb="CBF_EditIntlim", info="InfoEditIntlim", hi=4095,
                value=0, labelPos="left"),
    ]
    evalg = [
        ring("PARAP1_CALCMODE", "CALC MODE", 0, FL, FW,
             [("X/Y INT", 0), ("s/i M", 1), ("X/Y/INT", 2), ("s/i/M", 3)], 0, "CBF_Calcmode", "InfoEditCalcMode",
             labelPos="left"),
        ring("PARAP1_EVALMODE", "EVAL MODE", 0, FL, FW,
             [("FIRST HIT", 0), ("BEST HIT", 1), ("MIN DIST", 2), ("COL5", 3)], 0, "CBF_Evalmode",
             "InfoEditEvalmode", labelPos="left"),
        numeric("PARAP1_MAXCOLNO", "MAXCOL No.", 0, FL, FW, cb="CBF_EditMaxcolNo", info="InfoEditMaxcolNo",
                hi=31, value=5, labelPos="left"),
    ]
    outg = [
        ring("PARAP1_OUTMODE", "OUTMODE", 0, FL, FW, [("DIRECT HI", 0), ("BINARY", 1), ("DIRECT LO", 2)], 0,
             "CBF_EditOutmode", "InfoEditOutmode", labelPos="left"),
        ring("PARAP1_TRIGGER", "TRIGGER", 0, FL, FW,
             [("CONT", 0), ("SELF", 1), ("EXT1", 2), ("EXT2", 3), ("EXT3", 4), ("EXT4", 5)], 0,
             "CBF_EditTrigger", "InfoEditTrigger", labelPos="left"),
        ring("PARAP1_EXTEACH", "EXT TEACH", 0, FL, FW, [("OFF", 0), ("ON", 1), ("STAT1", 2), ("DYN1", 3)], 0,
             "CBF_EditExteach", "InfoEditExteach", labelPos="left"),
        numeric("PARAP1_HOLD", "HOLD", 0, FL, FW, cb="CBF_EditHold", info="InfoEditHold", value=0,
                labelPos="left"),
    ]
    top = 18
    for title, group in (("TRANSMITTER", trans), ("RECEIVER", recv), ("EVALUATION", evalg),
                         ("OUTPUTS AND TRIGGER", outg)):
        h = len(group) * PITCH + 8
        c.append(frame(top, 4, TAB_W - 8, h, title))
        y = top + 5
        for g in group:
            g["top"] = y
            c.append(g)
            y += PITCH
        top += h + 23
    return panel("PARAP1", "SENSOR PARAMETERS 1", TAB_W, TAB_H, c)


# ---- PARAP2 -------------------------------------------------------------------------------------
def parap2():
    W = 131
    c = [
        ctrl("PARAP2_COLORGROUPS", "switch", 8, 140, 80, 24, label="COLOR GROUPS", labelPos="left",
             callback="CBF_EditColorGroups", info="InfoEditColorGroups", value=0, offText="OFF", onText="ON"),
        table("PARAP2_GRIDGROUPS", 62, 4, W, 404, 31, [icol("GROUP", 64), COLOUR_COL], "CBF_EditGridGroups",
              label="GROUP TABLE", value=0),
        table("PARAP2_GRIDHOLD", 62, 4 + W + 5, W, 404, 32, [icol("HOLD", 64), COLOUR_COL], "CBF_EditGridHold",
              "InfoEditHold", label="HOLD TABLE", value=0),
        button("PARAP2_RESETGROUPTABLE", "RESET", 474, 4, W, 26, "CBF_ButtonResetGroupTable",
               "InfoButtonResetGroupTable"),
        numeric("PARAP2_RESETHOLD", "", 476, 4 + W + 5, 54, cb="CBF_EditResetHold", info="InfoEditResetHold",
                value=0),
        button("PARAP2_RESETHOLDTABLE", "RESET", 474, 4 + W + 5 + 58, W - 58, 26, "CBF_ButtonResetHoldTable",
               "InfoButtonResetHoldTable"),
    ]
    return panel("PARAP2", "SENSOR PARAMETERS 2", TAB_W, TAB_H, c)


# ---- TTP ----------------------------------------------------------------------------------------
def ttp():
    cols = [icol(t, 40) for t in ("X", "Y", "CTO", "INT", "ITO")] + [COLOUR_COL]
    c = [
        table("TTP_CTT", 22, 4, TAB_W - 8, 398, 31, cols, "CBF_GridCtt", label="COLOR TEACH TABLE", value=1),
        button("TTP_TEACHDATATO", "TEACH DATA TO", 428, 4, 130, 26, "CBF_ButtonTeachDataTo", "InfoButtonTeachDataTo"),
        numeric("TTP_NO", "No.:", 430, 200, 56, cb="CBF_EditNo", info="InfoEditNo", hi=30, value=0,
                labelPos="left"),
        button("TTP_APPLYFROMALL", "APPLY FROM ALL", 459, 4, 130, 26, "CBF_ButtonApplyFromAll",
               "InfoButtonApplyFromAll"),
        ctrl("TTP_INC", "switch", 461, 200, 56, 22, label="AUTO INC", labelPos="left", callback="CBF_RadioInc",
             info="InfoRadioInc", value=1, offText="OFF", onText="ON"),
        button("TTP_RESETTABLE", "RESET TABLE", 490, 4, 130, 26, "CBF_ButtonResetTable", "InfoButtonResetTable"),
    ]
    return panel("TTP", "COLOR TEACH TABLE", TAB_W, TAB_H, c)


# ---- DATAP --------------------------------------------------------------------------------------
def datap():
    big = dict(pointSize=14)
    c = [
        string("DATAP_STATUS", "STATUS", 22, 10, 260, cb="CBF_DispStatus", info="InfoStatus", indicator=True),
        display("DATAP_COMPORT", "COM PORT", 22, 282, 70, cb="CBF_DispStatus", info="InfoStatus", hi=256),
        string("DATAP_SERVER", "SERVER", 22, 282, 170, cb="CBF_DispStatus", info="InfoStatus", indicator=True,
               visible=False),
        led("DATAP_TRIGGER", "TRIG", 22, 476, visible=False),
        ring("DATAP_SOURCE", "SOURCE", 22, 572, 130, [("R/G/B", 0), ("X/Y", 1), ("INT", 2), ("X/Y INT", 3)], 0,
             "CBF_SelectSource", "InfoSelectSource"),
        # Raw colour values, always shown.
        display("DATAP_DISPRED", "RED", 74, 10, 80, 30, "CBF_DispRED", "InfoDispRAW", textBg="0xFFC0C0", **big),
        display("DATAP_DISPGREEN", "GREEN", 74, 100, 80, 30, "CBF_DispGREEN", "InfoDispRAW", textBg="0xC0FFC0",
                **big),
        display("DATAP_DISPBLUE", "BLUE", 74, 190, 80, 30, "CBF_DispBLUE", "InfoDispRAW", textBg="0xC0C0FF", **big),
        display("DATAP_DISPTEMP", "TEMP", 74, 280, 70, 30, "CBF_DispTemp", "InfoDispTemp", **big),
        # R, G, B bars (R/G/B view) and X, Y, INT (the other views) share one place.
        ctrl("DATAP_RGB_RED", "slide", 122, 30, 320, 20, label="R", labelPos="left", callback="CBF_DispRGB",
             info="InfoDispRAW", min=0, max=4095, value=0, indicator=True, color=RED, labelBg=LIGHT[RED]),
        ctrl("DATAP_RGB_GREEN", "slide", 146, 30, 320, 20, label="G", labelPos="left", callback="CBF_DispRGB",
             info="InfoDispRAW", min=0, max=4095, value=0, indicator=True, color=GREEN, labelBg=LIGHT[GREEN]),
        ctrl("DATAP_RGB_BLUE", "slide", 170, 30, 320, 20, label="B", labelPos="left", callback="CBF_DispRGB",
             info="InfoDispRAW", min=0, max=4095, value=0, indicator=True, color=BLUE, labelBg=LIGHT[BLUE]),
        display("DATAP_DISPX", "X", 144, 10, 80, 30, "CBF_DispX", "InfoDispX", labelBg=GREY, textBg=RED,
                visible=False, **big),
        display("DATAP_DISPY", "Y", 144, 100, 80, 30, "CBF_DispY", "InfoDispY", labelBg=GREY, textBg=GREEN,
                visible=False, **big),
        display("DATAP_DISPINT", "INT", 144, 190, 80, 30, "CBF_DispINT", "InfoDispINT", visible=False, **big),
        # Classification results; the output LEDs take the place of C-No: in COL5 mode.
        display("DATAP_DISPCOL", "C-No:", 74, 380, 100, 46, "CBF_DispCOL", "InfoDispCOL", pointSize=24),
        display("DATAP_DISPGROUP", "GRP", 74, 490, 100, 46, "CBF_DispGroup", "InfoDispGroup", pointSize=24,
                visible=False),
        display("DATAP_DISPDELTAC", "delta C", 74, 600, 100, 30, "CBF_DispDeltaC", "InfoDispDeltaC", lo=-32768,
                hi=32767, **big),
    ]
    for i, (name, label) in enumerate((("DATAP_OUT16", "OUT4"), ("DATAP_OUT8", "OUT3"), ("DATAP_OUT4", "OUT2"),
                                       ("DATAP_OUT2", "OUT1"), ("DATAP_OUT1", "OUT0"))):
        c.append(led(name, label, 150, 388 + i * 42, visible=False))
    c += [
        ctrl("DATAP_COLORBOX", "colorbox", 138, 600, 100, 40, color="0x000000", visible=False),
        # One graph area; the SOURCE selection decides which graph is shown in it.
        strip("DATAP_GRAPHRGB", 206, 10, 692, 380, [RED, GREEN, BLUE], "CBF_GraphRGB", "InfoGraph"),
        graph("DATAP_GRAPHDATA1", 206, 10, 692, 380, "CBF_GraphData1", "InfoGraph", cursors=1, visible=False),
        strip("DATAP_GRAPHINT", 206, 10, 692, 380, ["0x000000", "0x808080", "0x808080"], "CBF_GraphRGB",
              "InfoGraph", visible=False),
        graph("DATAP_GRAPHDATA2", 206, 10, 692, 290, "CBF_GraphData2", "InfoGraph", x=(0, 10000),
              y=(0, 10000), cursors=1, visible=False),
        graph("DATAP_GRAPHINTBAND", 502, 10, 692, 84, "CBF_GraphData2", "InfoGraph", y=(0, 100), cursors=1, visible=False),
        button("DATAP_SHOWGRAPH", "SHOW GRAPH", 598, 10, 150, 28, "CBF_ButtonShowGraph", "InfoButtonShowGraph"),
        button("DATAP_TEACHMEANVAL", "TEACH MEAN VALUES", 598, 170, 170, 28, "CBF_ButtonTeachMeanVal",
               "InfoButtonTeachMeanVal"),
        button("DATAP_TEACHRECVAL", "TEACH RECORDED VALUES", 598, 350, 190, 28, "CBF_ButtonTeachRecVal",
               "InfoButtonTeachRecVal"),
    ]
    return panel("DATAP", "DATA", DISP_W, DISP_H, c)


# ---- TAP ----------------------------------------------------------------------------------------
def tap():
    FL = 110
    c = [
        table("TAP_SPECTABLE", 22, 4, TAB_W - 8, 310, 31,
              [{"label": "ROW SPECIFICATION", "type": "text", "width": 200, "maxLength": 99}, COLOUR_COL],
              label="TABLE ATTRIBUTES"),
        ring("TAP_SETCOLOR", "SET COLOR", 344, FL, TAB_W - FL - 8, [("MANUALLY", 0), ("AUTOMATICALLY", 1)], 0,
             "CBF_EditSetColor", "InfoEditSetColor", labelPos="left"),
        numeric("TAP_ROW", "ROW", 372, FL, 60, cb="CBF_EditRow", info="InfoEditRow", hi=30, value=0,
                labelPos="left"),
        ctrl("TAP_COLOR", "colornum", 400, FL, 60, 22, label="COLOR", labelPos="left",
             callback="CBF_EditColorNumericRow", info="InfoEditColorNumRow", value=0xFF0000),
        button("TAP_SETROWCOLOR", "SET ROW COLOR", 428, FL, TAB_W - FL - 8, 26, "CBF_ButtonSetRowColor",
               "InfoButtonSetRowColor"),
        button("TAP_SAVEARRAY", "SAVE", 464, 4, 131, 26, "CBF_ButtonSaveArray", "InfoButtonSaveArray"),
        button("TAP_GETARRAY", "GET", 464, 140, 131, 26, "CBF_ButtonGetArray", "InfoButtonGetArray"),
        button("TAP_SETSTARTUPARRAY", "SET AS STARTUP", 494, 4, 267, 26, "CBF_ButtonSetStartupArray",
               "InfoButtonSetStartupArray"),
    ]
    return panel("TAP", "TABLE ATTRIBUTES", TAB_W, TAB_H, c)


# ---- INTERFACEP ---------------------------------------------------------------------------------
def interfacep():
    FL, FW = 112, TAB_W - 112 - 8
    c = [
        ring("INTERFACEP_COMMUNICATIONPROTOCOL", "PROTOCOL", 12, FL, FW, [("RS232", 0), ("TCP/IP", 1)], 0,
             "CBF_EditCommunicationProtocol", "InfoEditCommunicationProtocol", labelPos="left"),
        # RS-232 and TCP/IP controls share the rows; the protocol shows one set.
        numeric("INTERFACEP_SELECTCOMPORT", "COM PORT", 42, FL, 70, cb="CBF_EditSelectComPort",
                info="InfoEditConnect", lo=1, hi=256, value=1, labelPos="left"),
        string("INTERFACEP_IPADRESS", "SERVER", 42, FL, FW, cb="CBF_StringIpAdress", info="InfoStringIpAdress",
               value="127.0.0.1", maxLength=255, labelPos="left", visible=False),
        ring("INTERFACEP_SELECTBAUDRATE", "BAUDRATE", 72, FL, FW,
             [("9600", 0), ("19200", 1), ("38400", 2), ("57600", 3), ("115200", 4)], 1, "CBF_EditSelectBaudrate",
             "InfoEditSelectBaudrate", labelPos="left"),
        string("INTERFACEP_PORTNUMBER", "PORT", 72, FL, 70, cb="CBF_StringPortNumber", info="InfoStringPortNumber",
               value="10001", maxLength=31, labelPos="left", visible=False),
        string("INTERFACEP_ID", "SENSOR ID", 102, FL, FW, cb="CBF_EditID", info="InfoEditID", maxLength=99,
               labelPos="left"),
        button("INTERFACEP_TRYTOCONNECT", "TRY TO CONNECT", 146, 8, TAB_W - 16, 30, "CBF_ButtonTryToConnect",
               "InfoButtonTryToConnect"),
        button("INTERFACEP_CHANGEBAUDRATE", "CHANGE BAUDRATE", 184, 8, TAB_W - 16, 30, "CBF_ButtonChangeBaudrate",
               "InfoButtonChangeBaudrate", dimmed=True),
        button("INTERFACEP_ACCEPT", "ACCEPT", 222, 8, TAB_W - 16, 30, "CBF_ButtonAccept", "InfoButtonAccept",
               dimmed=True),
        string("INTERFACEP_STATUS", "STATUS", 290, 8, TAB_W - 16, cb="CBF_DispStatus", info="InfoStatus",
               indicator=True),
    ]
    return panel("INTERFACEP", "CONNECT", TAB_W, TAB_H, c)


# ---- RECP ---------------------------------------------------------------------------------------
def recp():
    FL, FW = 150, TAB_W - 150 - 8
    c = [
        string("RECP_ID", "SENSOR ID", 22, 8, TAB_W - 16, indicator=True),
        ctrl("RECP_RECFILE", "textbox", 70, 8, TAB_W - 16, 40, label="RECORD FILE", callback="CBF_DispRecFile",
             info="InfoDisRecFile", value="", indicator=True),
        button("RECP_SELRECFILE", "SELECT FILE", 116, 8, TAB_W - 16, 26, "CBF_ButtonSelRecFile",
               "InfoButtonSelRecFile"),
        ring("RECP_MODE", "MODE", 152, 60, TAB_W - 68,
             [("INTERVAL, COUNT", 0), ("INTERVAL, CONTINUOUS", 1), ("MANUAL", 2), ("TRIGGERED", 3)], 0,
             "CBF_EditSelectDataRec", "InfoEditSelDataRec", labelPos="left"),
        numeric("RECP_INTERVAL", "INTERVAL [s]", 184, FL, FW, cb="CBF_EditInterval", info="InfoEditInterval",
                value=1, labelPos="left"),
        numeric("RECP_RECVAL", "NUMBER OF VALUES", 212, FL, FW, cb="CBF_EditRecVal", info="InfoEditRecVal", lo=1,
                value=10, labelPos="left"),
        # The record time group: its frame is hidden and shown with the four fields.
        dict(frame(260, 4, TAB_W - 8, 56, "RECORD TIME"), name="RECP_RECTIME"),
    ]
    for i, (name, label) in enumerate((("RECP_DAYS", "DAYS"), ("RECP_HOURS", "HOURS"),
                                       ("RECP_MINUTES", "MINUTES"), ("RECP_SECONDS", "SECONDS"))):
        c.append(display(name, label, 284, 10 + i * 65, 60, cb="CBF_DispRecordTime", info="InfoDispRecordTime"))
    c += [
        # Counts: a long recording passes 65535 lines.
        display("RECP_RECORDED", "RECORDED VALUES", 330, FL, FW, cb="CBF_DispRecordedValues",
                info="InfoDispRecordedValues", labelPos="left", hi=4294967295),
        display("RECP_COUNTER", "RECORDED LINES", 330, FL, FW, cb="CBF_DispRecordedValues",
                info="InfoDispRecordedValues", labelPos="left", visible=False, hi=4294967295),
        display("RECP_REMAINING", "REMAINING VALUES", 358, FL, FW, cb="CBF_DispRemaining", info="InfoDispRemaining",
                labelPos="left"),
        # Start/stop pairs of the modes share one row; the mode shows the right pair.
        button("RECP_START", "START", 396, 8, 126, 30, "CBF_ButtonStartRecord", "InfoButtonStartRecord"),
        button("RECP_STOP", "STOP", 396, 141, 126, 30, "CBF_ButtonStopRecord", "InfoButtonStopRecord"),
        button("RECP_STARTTRIG", "START TRIGGERED", 396, 8, 126, 30, "CBF_ButtonStartTrigRec",
               "InfoButtonStartRecord", visible=False),
        button("RECP_STOPTRIG", "STOP TRIGGERED", 396, 141, 126, 30, "CBF_ButtonStopTrigRec", "InfoButtonStopRecord",
               visible=False),
        button("RECP_MANUAL", "RECORD ONE FRAME", 396, 8, TAB_W - 16, 30, "CBF_ButtonManualRecord",
               "InfoButtonManualRecord", visible=False),
    ]
    return panel("RECP", "RECORDER", TAB_W, TAB_H, c)


# ---- CALIBP1, CALIBP2 ---------------------------------------------------------------------------
def calib_commands(top, calc, send, get):
    """Calculate across the panel, send and get below it; each (name, label, role of CBF_Button/InfoButton)."""
    out = []
    for (name, label, role), t, left, w in ((calc, top, 4, TAB_W - 8), (send, top + 38, 4, 131),
                                            (get, top + 38, 140, 131)):
        out.append(button(name, label, t, left, w, 30, "CBF_Button" + role, "InfoButton" + role))
    return out


def rgb_group(title, top, make, fields):
    """A framed row of three fields for red, green and blue: fields are (name, label, callback)."""
    out = [frame(top, 4, TAB_W - 8, 56, title)]
    for i, (name, label, cb) in enumerate(fields):
        out.append(make(name, label, top + 24, 12 + i * 86, 76, cb=cb))
    return out


def calibp1():
    FL, FW = 150, TAB_W - 150 - 8
    c = [frame(20, 4, TAB_W - 8, 146, "RAW DATA")]
    for i, (name, label) in enumerate((("CALIBP1_RAWRED", "RED"), ("CALIBP1_RAWGREEN", "GREEN"),
                                       ("CALIBP1_RAWBLUE", "BLUE"))):
        c.append(display(name, label, 44, 12 + i * 64, 58, cb="CBF_DispBarsRAW", info="InfoDispBarsRAW"))
    c.append(display("CALIBP1_RAWDELTA", "DELTA", 44, 204, 58, cb="CBF_DispRawDelta", info="InfoDispRawDelta"))
    for i, (name, label, col) in enumerate((("CALIBP1_BARRED", "R", RED), ("CALIBP1_BARGREEN", "G", GREEN),
                                            ("CALIBP1_BARBLUE", "B", BLUE))):
        c.append(ctrl(name, "slide", 78 + i * 26, 30, 232, 20, label=label, labelPos="left",
                      callback="CBF_DispBarsRAW", info="InfoDispBarsRAW", min=0, max=4095, value=0,
                      indicator=True, color=col, labelBg=LIGHT[col]))
    c += [
        numeric("CALIBP1_SETVALUE", "SET VALUE", 178, FL, FW, cb="CBF_EditSetValue", info="InfoEditSetValue",
                hi=4095, value=2000, labelPos="left"),
        numeric("CALIBP1_MAXDELTA", "MAXIMUM DELTA", 206, FL, FW, cb="CBF_EditMaxDelta", info="InfoEditMaxDelta",
                hi=4095, value=500, labelPos="left"),
    ]
    cf = lambda name, label, top, left, width, cb: numeric(name, label, top, left, width, cb=cb, info="InfoEditCF",
                                                           value=1024)
    c += rgb_group("CALIBRATION FACTORS", 256, cf, (("CALIBP1_CFR", "CF RED", "CBF_EditCFR"),
                                                    ("CALIBP1_CFG", "CF GREEN", "CBF_EditCFG"),
                                                    ("CALIBP1_CFB", "CF BLUE", "CBF_EditCFB")))
    c += calib_commands(324, ("CALIBP1_CALCCF", "CALCULATE CALIBRATION FACTORS", "CalcCF"),
                        ("CALIBP1_SENDCF", "SEND CF", "SendCF"), ("CALIBP1_GETCF", "GET CF", "GetCF"))
    return panel("CALIBP1", "WHITE-LIGHT CALIBRATION", TAB_W, TAB_H, c)


def calibp2():
    edit = lambda name, label, top, left, width, cb: numeric(name, label, top, left, width, cb=cb,
                                                             info="InfoEditOffset", value=0)
    shown = lambda name, label, top, left, width, cb: display(name, label, top, left, width, cb=cb,
                                                              info="InfoDispOffset")
    c = rgb_group("DARK OFFSETS", 20, edit, (("CALIBP2_REDOFFSET", "RED", "CBF_EditRedOffset"),
                                             ("CALIBP2_GREENOFFSET", "GREEN", "CBF_EditGreenOffset"),
                                             ("CALIBP2_BLUEOFFSET", "BLUE", "CBF_EditBlueOffset")))
    c += rgb_group("MEASURED OFFSETS", 100, shown, (("CALIBP2_DISPRED", "RED", "CBF_DispRedOffset"),
                                                    ("CALIBP2_DISPGREEN", "GREEN", "CBF_DispGreenOffset"),
                                                    ("CALIBP2_DISPBLUE", "BLUE", "CBF_DispBlueOffset")))
    c += calib_commands(170, ("CALIBP2_CALCOFFSET", "CALCULATE OFFSET", "CalcOffset"),
                        ("CALIBP2_SENDOFFSET", "SEND OFFSET", "SendOffset"),
                        ("CALIBP2_GETOFFSET", "GET OFFSET", "GetOffset"))
    return panel("CALIBP2", "DARK OFFSETS", TAB_W, TAB_H, c)


# ---- GRAPHP -------------------------------------------------------------------------------------
SIGNALS = (("RED", RED, (0, 4096)), ("GREEN", GREEN, (0, 4096)), ("BLUE", BLUE, (0, 4096)),
           ("X", RED, (0, 4096)), ("Y", GREEN, (0, 4096)), ("INT", "0x008080", (0, 4096)),
           ("TEMP", "0x008080", (0, 100)))


def graphp():
    c = [ring("GRAPHP_SIGNAL", "SIGNAL", 22, 10, 120, [(s[0], i) for i, s in enumerate(SIGNALS)], 0,
              "CBF_EditSignal", "InfoEditSignal")]
    for i, (sig, col, yr) in enumerate(SIGNALS):
        c.append(display("GRAPHP_" + sig, sig, 22, 144 + i * 68, 62))
    c.append(button("GRAPHP_CLOSE", "CLOSE", 20, 622, 80, 26, "CBF_ButtonGpClose", "InfoButtonClosePanel"))
    # Seven graphs in one place; SIGNAL shows one of them.
    for i, (sig, col, yr) in enumerate(SIGNALS):
        c.append(graph("GRAPHP_GRAPH" + sig, 62, 10, 692, 562, "CBF_PanelGraphGraph", "InfoGraphPanel",
                       x=(0, 1000), y=yr, xLabel="RECORD", visible=(i == 0)))
    return panel("GRAPHP", "GRAPH", DISP_W, DISP_H, c)


# ---- TEACHP1 ------------------------------------------------------------------------------------
def teachp1():
    cols = [icol(t, 58) for t in ("R", "G", "B", "X", "Y", "INT")]
    R = 432  # right column
    c = [
        table("TEACHP1_VALUES", 22, 10, 404, 500, 100, cols, "CBF_GridTP1Values", "InfoGridTP1Values",
              label="CAPTURED VALUES", value=0),
        table("TEACHP1_MEAN", 550, 10, 404, 42, 1, [dict(col, readOnly=True) for col in cols], "CBF_GridTP1Mean",
              "InfoGridTP1Mean", label="MEAN VALUES", value=0),
        display("TEACHP1_LIVER", "LIVE R", 22, R, 82, 26, pointSize=12, textBg="0xFFC0C0"),
        display("TEACHP1_LIVEG", "LIVE G", 22, R + 92, 82, 26, pointSize=12, textBg="0xC0FFC0"),
        display("TEACHP1_LIVEB", "LIVE B", 22, R + 184, 82, 26, pointSize=12, textBg="0xC0C0FF"),
        display("TEACHP1_COUNTER", "COUNTER", 76, R, 82, 26, "CBF_DispTP1Counter", "InfoDispTP1Counter", hi=100,
                pointSize=12),
        display("TEACHP1_MAXDELTAXY", "d (X/Y)", 76, R + 92, 82, 26, "CBF_DispTP1MaxDeltaXY", "InfoDispMaxDeltaXY",
                pointSize=12),
        display("TEACHP1_MAXDELTAINT", "d INT", 76, R + 184, 82, 26, "CBF_DispTP1MaxDeltaInt",
                "InfoDispTP1MaxDeltaInt", pointSize=12),
        button("TEACHP1_CAPTURE", "CAPTURE", 118, R, 174, 34, "CBF_ButtonTP1Capture", "InfoButtonTP1Capture",
               pointSize=11),
        button("TEACHP1_UNDO", "UNDO", 118, R + 184, 82, 34, "CBF_ButtonTP1Undo", "InfoButtonTP1Undo"),
        button("TEACHP1_RESET", "RESET", 160, R + 184, 82, 26, "CBF_ButtonTP1ResetTable", "InfoButtonTP1ResetTable"),
        ring("TEACHP1_CTOWITH", "TEACH CTO WITH", 222, R, 174,
             [("VALUE CTO", 0), ("d (X/Y)", 1), ("d (X/Y)+VALUE CTO", 2), ("NO CHANGE", 3)], 0,
             "CBF_EditTP1TeachCtoWith", "InfoEditTP1TeachCtoWith"),
        numeric("TEACHP1_VALUECTO", "VALUE CTO", 222, R + 184, 82, cb="CBF_EditTP1ValueCto",
                info="InfoEditTP1ValueCto", value=100),
        ring("TEACHP1_ITOWITH", "TEACH ITO WITH", 272, R, 174,
             [("VALUE ITO", 0), ("d INT", 1), ("d INT+VALUE ITO", 2), ("NO CHANGE", 3)], 0,
             "CBF_EditTP1TeachItoWith", "InfoEditTP1TeachItoWith"),
        numeric("TEACHP1_VALUEITO", "VALUE ITO", 272, R + 184, 82, cb="CBF_EditTP1ValueIto",
                info="InfoEditTP1ValueIto", value=100),
        numeric("TEACHP1_ROWNO", "ROW No.", 322, R, 82, cb="CBF_EditTPRowNo", info="InfoEditTPRowNo", hi=30,
                value=0),
        button("TEACHP1_TEACH", "TEACH", 318, R + 92, 174, 30, "CBF_ButtonTP1Teach", "InfoButtonTP1TeachToTable",
               pointSize=11),
        button("TEACHP1_CLOSE", "CLOSE", 596, R + 184, 82, 28, "CBF_ButtonCloseTeachPanel", "InfoButtonClosePanel"),
    ]
    return panel("TEACHP1", "TEACH MEAN VALUES", DISP_W, DISP_H, c)


# ---- TEACHP2 ------------------------------------------------------------------------------------
def teachp2():
    R = 366
    tp2 = dict(cursors=1, snap=True)
    c = [
        graph("TEACHP2_GRAPHXY", 22, 10, 344, 286, "CBF_GraphXYTP2", "InfoGraphTP2", label="X/Y", **tp2),
        graph("TEACHP2_GRAPHXINT", 22, R, 336, 286, "CBF_GraphXIntTP2", "InfoGraphTP2", label="X/INT", **tp2),
        graph("TEACHP2_GRAPHYINT", 334, 10, 344, 290, "CBF_GraphYIntTP2", "InfoGraphTP2", label="Y/INT", **tp2),
        display("TEACHP2_X", "X", 350, R, 76, 28, pointSize=12, textBg=RED, labelBg=GREY),
        display("TEACHP2_Y", "Y", 350, R + 86, 76, 28, pointSize=12, textBg=GREEN, labelBg=GREY),
        display("TEACHP2_INT", "INT", 350, R + 172, 76, 28, pointSize=12),
        display("TEACHP2_COUNTER", "COUNTER", 350, R + 258, 78, 28, "CBF_DispTP2Counter", "InfoDispTP2Counter",
                pointSize=12),
        numeric("TEACHP2_ROWNO", "ROW No.", 404, R, 76, cb="CBF_EditTPRowNo", info="InfoEditTPRowNo", hi=30,
                value=0),
        button("TEACHP2_START", "START", 444, R, 162, 30, "CBF_ButtonTP2Start", "InfoButtonTP2Start", pointSize=11),
        button("TEACHP2_RESET", "RESET", 444, R + 172, 164, 30, "CBF_ButtonTP2Reset", "InfoButtonTP2Reset"),
        button("TEACHP2_TEACH", "TEACH", 484, R, 336, 30, "CBF_ButtonTP2Teach", "InfoButtonTP2TeachToTable",
               pointSize=11),
        button("TEACHP2_CLOSE", "CLOSE", 596, R + 254, 82, 28, "CBF_ButtonCloseTeachPanel", "InfoButtonClosePanel"),
    ]
    return panel("TEACHP2", "TEACH RECORDED VALUES", DISP_W, DISP_H, c)


# ---- top-level panels ---------------------------------------------------------------------------
def bigpanel(name, title, value_name, value_label):
    c = [
        string(name + "_ID", "", 8, 10, 300, indicator=True),
        display(value_name, value_label, 56, 10, 300, 130, pointSize=72),
    ]
    return panel(name, title, 320, 196, c)


def p3sidesview():
    cur = dict(cursors=1)
    c = [
        graph("P3SIDESVIEW_XY", 22, 10, 400, 290, "CBF_Graph3SidesView", "InfoGraph3SidesView", label="X/Y",
              x=(0, 10000), y=(0, 10000), **cur),
        graph("P3SIDESVIEW_XINT", 22, 420, 400, 290, "CBF_Graph3SidesView", "InfoGraph3SidesView", label="X/INT",
              x=(0, 10000), y=(0, 10000), **cur),
        graph("P3SIDESVIEW_YINT", 336, 10, 400, 290, "CBF_Graph3SidesView", "InfoGraph3SidesView", label="Y/INT",
              x=(0, 10000), y=(0, 10000), **cur),
        strip("P3SIDESVIEW_RGB", 336, 420, 400, 290, [RED, GREEN, BLUE], "CBF_Graph3SidesView",
              "InfoGraph3SidesView", label="R/G/B"),
    ]
    return panel("P3SIDESVIEW", "3 SIDES VIEW", 830, 636, c)


def passwordp():
    c = [string("PASSWORDP_ENTERPW", "PASSWORD", 30, 10, 260, cb="CBF_StringEnterPW", maxLength=20),
         # A new password is typed twice, under the right present one.
         string("PASSWORDP_NEWPW", "NEW PASSWORD", 80, 10, 260, maxLength=20),
         string("PASSWORDP_REPEATPW", "REPEAT NEW PASSWORD", 126, 10, 260, maxLength=20),
         button("PASSWORDP_CHANGEPW", "CHANGE PASSWORD", 162, 10, 260, 28, "CBF_ButtonChangePW",
                "InfoButtonChangePW")]
    return panel("PASSWORDP", "PASSWORD", 280, 200, c)


def resource():
    return {"panels": [
        mainp(), parap1(), parap2(), ttp(), datap(), tap(), interfacep(), recp(), calibp1(), calibp2(), graphp(),
        teachp1(), teachp2(),
        bigpanel("COLBIGP", "COLOR No.", "COLBIGP_COL", "C-No:"),
        bigpanel("GRPBIGP", "GROUP", "GRPBIGP_GROUP", "GRP"),
        p3sidesview(), passwordp(),
    ]}


def dump(res):
    """One panel header per line and one control per line: diffs stay readable."""
    out = ['{\n  "panels": [\n']
    for pi, p in enumerate(res["panels"]):
        head = {k: v for k, v in p.items() if k != "controls"}
        out.append('    {' + json.dumps(head)[1:-1] + ', "controls": [\n')
        lines = ['      ' + json.dumps(c) for c in p["controls"]]
        out.append(',\n'.join(lines) + '\n    ]}' + (',' if pi + 1 < len(res["panels"]) else '') + '\n')
    out.append('  ]\n}\n')
    return ''.join(out)


def check(res):
    """Faults a look at the screenshots could miss: stray controls, wrong names, repeated ring codes."""
    faults = []
    limits = {"tab": (275, 520), "display": (715, 640)}
    area = {n: "tab" for n in ("PARAP1", "PARAP2", "TTP", "TAP", "INTERFACEP", "RECP", "CALIBP1", "CALIBP2")}
    area.update({n: "display" for n in ("DATAP", "GRAPHP", "TEACHP1", "TEACHP2")})
    for p in res["panels"]:
        w, h = p["width"], p["height"]
        if p["name"] in area and (w > limits[area[p["name"]]][0] or h > limits[area[p["name"]]][1]):
            faults.append("%s is %dx%d, larger than its area" % (p["name"], w, h))
        for c in p["controls"]:
            who = c.get("name", "a %s of %s" % (c["kind"], p["name"]))
            if "name" in c and not c["name"].startswith(p["name"] + "_"):
                faults.append("%s does not carry its panel's name" % who)
            if c["left"] < 0 or c["top"] < 0 or c["left"] + c["width"] > w or c["top"] + c["height"] > h:
                faults.append("%s reaches outside %s" % (who, p["name"]))
            values = [v for _, v in c.get("items", [])]
            if len(values) != len(set(values)):
                faults.append("%s repeats a ring value" % who)
    return faults


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "ui", "TinctorV32.uir")
    res = resource()
    problems = check(res)
    if problems:
        raise SystemExit("make_uir: " + "; ".join(problems))
    text = dump(res)
    json.loads(text)  # never write a resource that does not parse
    with open(path, "w") as f:
        f.write(text)
