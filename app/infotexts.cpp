/*
 * Holds the help texts shown on a right click and the two helpers that control callbacks route
 * their events through. Each text is a named char array, and infoTexts pairs each one with its own
 * identifier spelled as a string, so a text can be found by name. infoTextCount is derived from
 * the size of that array. InfoCallback opens a message popup only for EVENT_RIGHT_CLICK and
 * otherwise does nothing, and OnCommit runs a given action on EVENT_COMMIT before handing the same
 * event to InfoCallback. Both always return 0.
 */
#include "app/infotexts.h"

#include "platform/popup.h"

// Texts open each line with a space and break lines with " \n"; a doubled "\n\n" leaves an empty
// line in the popup.
const char InfoButtonAccept[] = " Saves the connection settings. \n"
                                " They are used at the next start of the software.";
// Draws from every row of the teach table; like InfoButtonConnect, it tells the user that a
// running transfer stops.
const char InfoButtonApplyFromAll[] = " Draws the tolerance circles of all rows \n"
                                      " of the COLOR TEACH TABLE into the graph. \n"
                                      " A running data transfer is stopped.";
// The 100 measurements and the EEPROM target are stated only in the text; nothing in this file
// counts or sends anything.
const char InfoButtonCalcCF[] = " Calculates the calibration factors for RED, GREEN and BLUE \n"
                                " from 100 measurements on a WHITE target \n"
                                " and sends them to the EEPROM of the sensor.";
// Its precondition, a covered receiver with LED MODE off, is repeated as a warning by
// InfoCalculateOffset.
const char InfoButtonCalcOffset[] = " The sensor measures the offset values for RED, GREEN and BLUE. \n"
                                    " Cover the receiver and set LED MODE to OFF before.";
// Of the calibration texts below, InfoEditCF, InfoEditSetValue, InfoEditMaxDelta, InfoDispBarsRAW
// and InfoDispRawDelta are shown by CALIBP1 callbacks in app/callbacks_info.cpp.
const char InfoButtonCalibration[] = " Opens the white light calibration. \n"
                                     " Calibration factors for RED, GREEN and BLUE \n"
                                     " can be calculated, send to the sensor and read back.";
// Starts without the leading space the other texts use, and a blank line separates its two
// sentences.
const char InfoButtonChangeBaudrate[] = "Save selected Baudrate to sensor. \n\n"
                                        "Confirm new baudrate with EEPROM and SEND.";
// Tells the user that the data display returns after closing; the closing itself is outside this
// file.
const char InfoButtonClosePanel[] = " Closes this panel \n"
                                    " and shows the data display again.";
// Covers both link kinds; the single controls have their own texts in
// InfoEditCommunicationProtocol, InfoEditConnect, InfoStringIpAdress and InfoStringPortNumber.
const char InfoButtonConnect[] = " Opens the connection panel. \n"
                                 " Select RS232 or TCP/IP, the COM port and baudrate or the server and port, \n"
                                 " then connect to the sensor with TRY TO CONNECT. \n"
                                 " A running data transfer is stopped.";
// The function keys F9 to F12 named by the Send, Get, Go and Stop texts are only words here.
// Nothing in this file binds keys, so these texts must be changed by hand to follow any change of
// the bindings.
const char InfoButtonGet[] = " Sensor or file parameters are transferred to the PC-User-Interface. \n"
                             " The source of the parameter transfer is determined by the select button (RAM, EEPROM, FILE). \n\n"
                             " Shortcut Key: F10. ";
// GetArray, SaveArray and SetStartupArray describe the same data: the row indicator colours and
// row specifications.
const char InfoButtonGetArray[] = " Indicator colors and row specifications \n"
                                  " will be loaded from a selectable file.";
// InfoButtonGetCF and InfoButtonGetOffset are the read-back halves of InfoButtonSendCF and
// InfoButtonSendOffset.
const char InfoButtonGetCF[] = " Reads the calibration factors from the sensor.";
const char InfoButtonGetOffset[] = " Reads the offset values from the sensor.";
// The two field lists follow the calculation mode families of InfoEditCalcMode: X, Y and INT in
// the X/Y modes, and s, i and M in the s/i modes.
const char InfoButtonGo[] = " Starts data transfer (R,G,B,X,Y,INT,C-No:,TEMP respectively \n"
                            " R,G,B,s,i,M,C-No:,TEMP from sensor to PC. \n"
                            " The data are shown in the displays, color bars and in the graph.\n\n"
                            " Shortcut Key: F11. ";
const char InfoButtonManualRecord[] = " Records the current data frame to the selected file.";
// The interval, manual and triggered recording named here relate to InfoEditInterval,
// InfoButtonManualRecord and InfoEditSelDataRec.
const char InfoButtonOpenRecorder[] = " Opens the data recorder. \n"
                                      " Measured values can be recorded to a file \n"
                                      " by interval, manually or triggered.";
// The PARAP1 control callbacks in app/callbacks_info.cpp use the gain, dynamic window, average,
// integral, intensity limit, hold and power texts.
const char InfoButtonPara1[] = " Opens the sensor parameters 1: \n"
                               " transmitter, receiver, evaluation, outputs and trigger.";
// The PARAP2 callbacks use InfoEditHold and InfoEditResetHold.
const char InfoButtonPara2[] = " Opens the sensor parameters 2: \n"
                               " color groups and the hold table.";
// Fill values of the three reset texts: 0 for every group cell, the InfoEditResetHold edit value
// for every hold cell, and 1 for every teach table cell, with the row numbers set to 0.
const char InfoButtonResetGroupTable[] = " Reset the GROUP TABLE. \n"
                                         " All cells are set to 0.";
const char InfoButtonResetHoldTable[] = " Reset the HOLD TABLE. \n"
                                        " All cells are set the value \n"
                                        " in the Edit Box.";
const char InfoButtonResetTable[] = " Reset the COLOR TEACH TABLE. \n"
                                    " All cells are set to 1 and the row numbers are set to 0. \n"
                                    " The sensor keeps its table until the next SEND.";
const char InfoButtonSaveArray[] = "Indicator colors and row specifications \n"
                                   " will be saved to a selectable file. \n"
                                   " Attention! The table attributes will be stored \n"
                                   " at the hard disk and NOT in the sensor.";
const char InfoButtonSelRecFile[] = " Select the file the data are recorded to. \n"
                                    " An existing file is emptied after confirmation.";
// Send and Get share the RAM, EEPROM and FILE selector described by InfoSelectMEM.
const char InfoButtonSend[] = " All the parameters of the PC-User-Interface are transferred to the sensor or to a selectable file. \n"
                              " The target of the parameter transfer is determined by the select button (RAM, EEPROM, FILE). \n\n"
                              " Shortcut Key: F9. ";
const char InfoButtonSendCF[] = " Calibration factors for RED,GREEN and BLUE will be send to the EEPROM of the sensor.";
// The length of 1 to 20 characters is stated only in this text; the code that checks a new
// password must keep the same limits.
const char InfoButtonChangePW[] = " Changes the service password. \n Type the present password, then the new one (1 to 20 characters) \n"
                                  " into both fields below it, and press this button. ";
const char InfoButtonSendOffset[] = " Offset values for RED,GREEN and BLUE will be send to the EEPROM of the sensor.";
// Works with InfoEditRow, which picks the row, and InfoEditColorNumRow, which picks the colour.
const char InfoButtonSetRowColor[] = " The selected color is set as indicator color \n"
                                     " of the selected row.";
const char InfoButtonSetStartupArray[] = " Indicator colors and row specifications \n"
                                         " will be saved as startup configuration. \n"
                                         " They are loaded at every start of the software.";
// Paired with InfoGraphPanel, the text of the GRAPHP graph control.
const char InfoButtonShowGraph[] = " Opens the graph panel. \n"
                                   " It shows the values of the last recording.";
const char InfoButtonStartRecord[] = " Starts recording. \n"
                                     " The data are written to the selected file.";
const char InfoButtonStop[] = " Stops data transfer from sensor to PC.\n\n"
                              " Shortcut Key: F12. ";
const char InfoButtonStopRecord[] = " Stops recording.";
const char InfoButtonTableAttr[] = " Opens the table attributes. \n"
                                   " Row indicator colors and row specifications \n"
                                   " of the COLOR TEACH TABLE can be set, saved and loaded.";
// The row comes from the control described by InfoEditNo, with the range 0...30 that text states.
const char InfoButtonTeachDataTo[] = " The current measured values are taught \n"
                                     " into the row of the COLOR TEACH TABLE selected with No.: \n"
                                     " The tolerances are set to default values.";
// Mean-value teaching uses the TP1 texts: capture, undo, reset, the grids, the counters and the
// CTO/ITO choices.
const char InfoButtonTeachMeanVal[] = " Opens the teach panel for mean values. \n"
                                      " Several measured values are captured, \n"
                                      " their mean value is taught into the COLOR TEACH TABLE. \n"
                                      " The data transfer is started.";
// Recorded-value teaching uses the TP2 texts and InfoGraphTP2, whose cursor picks the value.
const char InfoButtonTeachRecVal[] = " Opens the teach panel for recorded values. \n"
                                     " A series of measured values is recorded, \n"
                                     " a value selected with the cursor is taught into the COLOR TEACH TABLE.";
const char InfoButtonTeachTable[] = " Opens the COLOR TEACH TABLE. \n"
                                    " Measured colors can be taught into the rows of the table.";
// The limit of 100 captured values exists only in the text.
const char InfoButtonTP1Capture[] = " Captures the current data frame into the table. \n"
                                    " At most 100 values can be captured.";
const char InfoButtonTP1ResetTable[] = " Removes all captured values.";
// How each tolerance is set follows the choices described in InfoEditTP1TeachCtoWith and
// InfoEditTP1TeachItoWith.
const char InfoButtonTP1TeachToTable[] = " The mean values are taught into the selected row \n"
                                         " of the COLOR TEACH TABLE with the selected tolerances.";
const char InfoButtonTP1Undo[] = " Removes the last captured value.";
const char InfoButtonTP2Reset[] = " Deletes all recorded values.";
const char InfoButtonTP2Start[] = " Starts recording of measured values. \n"
                                  " Every value is shown as a point in the graphs. \n"
                                  " Stop with STOP.";
// Unlike InfoButtonTP1TeachToTable, this one sets default tolerances, as InfoButtonTeachDataTo
// does.
const char InfoButtonTP2TeachToTable[] = " The selected value is taught into the selected row \n"
                                         " of the COLOR TEACH TABLE with default tolerances.";
// TRY TO CONNECT in InfoButtonConnect refers to this button.
const char InfoButtonTryToConnect[] = " Connects to the sensor with the selected settings \n"
                                      " and reads the parameters of the sensor.";
// A warning with the same two conditions as InfoButtonCalcOffset.
const char InfoCalculateOffset[] = " Make sure, that the receiver of the sensor is covered! \n"
                                   " Parameter LED MODE must be OFF!!!";
// Shown by CBF_DispBarsRAW on CALIBP1; the data display on DATAP uses InfoDispRAW instead.
const char InfoDispBarsRAW[] = " Displays the raw values of RED, GREEN and BLUE.";
// Worked example of the formula: RAW 600 with CF 1024 gives 600 * 1024 / 1024 = 600, and CF 1280
// gives 600 * 1280 / 1024 = 750.
const char InfoDispCalibBars[] = " Displays the calibrated values of RED, GREEN and BLUE. \n"
                                 " Formula: CALIBRATED DATA = (RAW DATA * CF) / 1024 ";
// The failure value 255 also appears in InfoDispGroup, InfoEditIntlim and InfoEditOutmode, so all
// four texts must change together.
const char InfoDispCOL[] = " Displays the current detected color number in \n"
                           " accordance with the row in the COLOR TEACH TABLE. \n"
                           " Double click opens a big display. \n"
                           " Close the big display with a right mouse click. \n\n"
                           " Failure condition is 255.";
// Shown by CBF_DispDeltaC; its three evaluation mode names match InfoEditEvalmode.
const char InfoDispDeltaC[] = " Displays the distance to a COLOR HIT. \n"
                              " When no color is detected, delta C depends on the EVALUATION MODE as follows: \n"
                              " FIRST HIT: delta C is the distance to the last enabled row in the TEACH TABLE. \n"
                              " BEST HIT and MIN DIST: delta C is -1. \n"
                              " When INT or M is lower than INTLIM, delta C is set to -1.";
const char InfoDispGroup[] = " Displays the current detected color group. \n"
                             " Double click opens a big display. \n"
                             " Close the big display with a right mouse click.\n\n"
                             " Failure condition is 255.";
// Shown by CBF_DispINT; INT and M share one display, as X and s, and Y and i, do in InfoDispX and
// InfoDispY.
const char InfoDispINT[] = " Displays the current intensity INT \n"
                           " (M value in the s/i calculation modes).";
// Shown by CBF_DispTP1MaxDeltaXY on TEACHP1.
const char InfoDispMaxDeltaXY[] = " Displays the maximum distance \n"
                                  " of a captured value from the mean value.";
// Shown alike by the red, green and blue offset displays on CALIBP2.
const char InfoDispOffset[] = " Displays the offset value measured by the sensor.";
// Shared by CBF_DispRGB, CBF_DispRED, CBF_DispGREEN and CBF_DispBLUE.
const char InfoDispRAW[] = " Displays the current values of RED, GREEN and BLUE.";
// Worked example: RED 500, GREEN 620 and BLUE 540 give a delta of 620 - 500 = 120.
const char InfoDispRawDelta[] = " Displays the delta of the raw values of RED, GREEN and BLUE. \n"
                                " Delta is the peak to peak value of the lowest number of RED, GREEN or BLUE \n"
                                " and the highest number of RED, GREEN or BLUE of the RAW-DATAS.";
const char InfoDispRecordedValues[] = " Displays the number of values recorded.";
// Worked example: an interval of 5 s and 120 values give a total of 600 s.
const char InfoDispRecordTime[] = " Displays the total time of the recording \n"
                                  " (interval * number of values).";
// The four RECP displays in app/callbacks_info.cpp use InfoDisRecFile, InfoDispRecordTime,
// InfoDispRecordedValues and this text.
const char InfoDispRemaining[] = " Displays the number of values still to be recorded.";
// Shown by CBF_DispTemp.
const char InfoDispTemp[] = " Displays the temperature of the sensor.";
// InfoDispTP1Counter counts captured values on TEACHP1 and InfoDispTP2Counter counts recorded
// values on TEACHP2; each has its own callback.
const char InfoDispTP1Counter[] = " Displays the number of captured values.";
const char InfoDispTP1MaxDeltaInt[] = " Displays the maximum deviation \n"
                                      " of a captured intensity from the mean intensity.";
const char InfoDispTP2Counter[] = " Displays the number of recorded values.";
// Shown by CBF_DispX; the same display carries s in the s/i modes.
const char InfoDispX[] = " Displays the current X value \n"
                         " (s value in the s/i calculation modes).";
// Shown by CBF_DispY; the same display carries i in the s/i modes.
const char InfoDispY[] = " Displays the current Y value \n"
                         " (i value in the s/i calculation modes).";
// The identifier lacks the p of CBF_DispRecFile, and its infoTexts name is spelled the same way,
// so a lookup by name must use InfoDisRecFile.
const char InfoDisRecFile[] = " Displays the file the data are recorded to.";
// Shown by CBF_EditAverage on PARAP1.
const char InfoEditAverage[] = " Select the number of scanning values (measured values) \n"
                               " over which the raw signal is averaged (meanvalue!).";
// The four mode names given here are the families that the Go text and the X, Y and INT displays
// refer to.
const char InfoEditCalcMode[] = " Select a calculation mode: \n"
                                " X/Y  INT = X/Y pairs and intensity. \n"
                                " s/i  M   = s/i pairs and M. \n"
                                " X/Y/INT = X/Y/INT pairs. \n"
                                " s/i/M = s/i/M pairs.";
// Shared by CBF_EditCFR, CBF_EditCFG and CBF_EditCFB; with 1024 as 1.0, a factor of 1.25 is
// entered as 1280.
const char InfoEditCF[] = " Calibration factor. \n"
                          " 1024 = factor 1.0";
// COL5 is the mode of that name in InfoEditEvalmode.
const char InfoEditColorGroups[] = " Activate color groups.  \n"
                                   " Not possible when EVALMODE=COL5.";
const char InfoEditColorNumRow[] = " Select the indicator color \n"
                                   " for the row selected with ROW.";
// Chooses between the serial texts (InfoEditConnect, InfoRingDevice, InfoStringDevicePath) and the
// server texts (InfoStringIpAdress, InfoStringPortNumber).
const char InfoEditCommunicationProtocol[] = " Select the interface to the sensor: \n"
                                             " RS232: serial COM port. \n"
                                             " TCP/IP: a server that forwards the serial line of the sensor.";
// Pairs with InfoRingDevice and InfoStringDevicePath, which describe the port list and the device
// path behind the chosen port.
const char InfoEditConnect[] = " Select the COM port the sensor is connected to.";
// Shown by CBF_EditDynWinLoHi; PMOD = DYNAMIC refers to the DYN mode in InfoEditPmod.
const char InfoEditDynWinLoHi[] = " Select a window for dynamic \n"
                                  " regaluation when PMOD = DYNAMIC.";
// COL5 limits the table to 5 colours, and InfoEditColorGroups says that groups cannot be used with
// it.
const char InfoEditEvalmode[] = " Select an evaluation mode. \n"
                                " FIRST HIT: the first row of the COLOR TEACH TABLE within its tolerance is output. \n"
                                " BEST HIT: the row with the smallest distance within its tolerance is output. \n"
                                " MIN DIST: the row with the smallest distance is output, the tolerance is fixed. \n"
                                " COL5: 5 colors, the color number is output binary at OUT0-OUT4.";
// Paragraphs are separated by \n\n, so each mode (OFF, ON, STAT1 and DYN1) stands apart in the
// popup.
const char InfoEditExteach[] = " Select external teach mode. \n\n"
                               " OFF: No external teach. \n\n"
                               " ON: External teach to all rows of the teach table (See manual). \n"
                               " ATTENTION! The taught values are stored into the EEPROM of the sensor. \n"
                               " If you are in the GO mode during an external teach, \n"
                               " you will get a TIMEOUT, because of the EEPROM transfer. \n\n"
                               " STAT1: External teach to row 0 of the teach table. \n"
                               " Transmitter power is the power selected with the power slider. \n"
                               " The taught values are stored into the RAM of the sensor. \n\n"
                               " DYN1: External teach to row 0 of the teach table. \n"
                               " The transmitter power is adjusted dynamically, when IN0 goes high. \n"
                               " After the power is adjusted, the sensor works on static with this detected power value. \n"
                               " The taught values are stored into the RAM of the sensor. \n"
                               " NOTE! DYN1 is not available in combination with LED MODE=OFF.";
// Shown by CBF_EditGain; it starts without the leading space on its first line.
const char InfoEditGain[] = "Select a amplification stage of the receicer. \n"
                            " AMP1 is the lowest amplification. \n"
                            " AMP8 is the highest amplification. ";
// Shared by CBF_EditHold on PARAP1 and CBF_EditGridHold on PARAP2.
const char InfoEditHold[] = " Select the minimum pulse length when a digital output changes.";
// No length limit for the ID is stated, unlike the 1 to 20 characters of InfoButtonChangePW.
const char InfoEditID[] = " Insert sensor identification. \n"
                          " This ID will be displayed in some panels of the software.";
// Shown by CBF_EditIntegral; the range 0...250 is stated only here.
const char InfoEditIntegral[] = " Select the number (0...250) of values \n"
                                " over which the raw signal is integrated.";
// The minimum of 1 second is stated only in the text.
const char InfoEditInterval[] = " Choose a interval in secondes for recording. \n"
                                " Minimum interval is 1 second. ";
// Shown by CBF_EditIntlim; an INT below the limit also makes delta C -1, according to
// InfoDispDeltaC.
const char InfoEditIntlim[] = " Select an intensity limit. \n"
                              " Color evaluation is stopped, if the current intensity INT falls below this limit. \n"
                              " ERROR STATE is output (C-No: = 255).";
// OFF here is the LED MODE setting that InfoButtonCalcOffset and InfoCalculateOffset require and
// that InfoEditExteach excludes for DYN1.
const char InfoEditLedMode[] = " Select the LED operation mode. \n"
                               " DC: Light source is permanant on. \n"
                               " AC: Light source is modulated. \n"
                               " PULSE: Light source is pulsed. \n"
                               " OFF: Light source is off.";
// InfoMaxColNo is the warning text for a MAXCOL-No. that is too high for the chosen OUTMODE.
const char InfoEditMaxcolNo[] = " Select the number of color-vectors in the COLOR TEACH TABLE \n"
                                " to be checked (beginning from row 0). \n"
                                " Aktive rows in the color teach table \n"
                                " are labelled green, inaktive are labelled red.";
// Shown by CBF_EditMaxDelta; it bounds the delta described by InfoDispRawDelta.
const char InfoEditMaxDelta[] = " Select the maximum delta of the raw data values \n"
                                " RED, GREEN and BLUE accepted for calibration.";
// Rows 0...30 make 31 rows, the same count that InfoEditOutmode and InfoGroupsOutmode give for
// BINARY.
const char InfoEditNo[] = " Select the row of the COLOR TEACH TABLE (0...30) \n"
                          " that TEACH DATA TO writes. \n"
                          " The intensity band of this row is shown in the INT graph.";
// Shared by the three offset edits on CALIBP2; the SEND OFFSET it names is described by
// InfoButtonSendOffset.
const char InfoEditOffset[] = " Offset value. \n"
                              " Send it to the sensor with SEND OFFSET.";
// It has three sections, BINARY, DIRECT LO and DIRECT HI, separated by \n\n; its limits of 5 and
// 31 match InfoGroupsOutmode and InfoMaxColNo.
const char InfoEditOutmode[] = " Select how to control the 5 digital outputs. \n\n"
                               " BINARY:\n"
                               " If a color (row 0-30 in the COLOR TEACH TABLE) is detected, \n"
                               " this color is displayed in C-No: and is set binary to the digital outputs (OUT0-OUT4). \n"
                               " If color groups is enabled, the detected group is dsplayed in GRP, and is set to the outputs. \n"
                               " If no color is detected, C-No: is 255. The digital outputs (OUT0-OUT4) are set to HI \n\n"
                               " DIRECT LO:\n"
                               " If color group is disabled, the maximum number of colors to be taught is 5. \n"
                               " If a color (row 0-4 in the COLOR TEACH TABLE) is detected, the special digital output is set to LO, all others are HI. \n"
                               " If color group is enabled, the maximum number of colors to be taught is 31, but only 5 groups are possible. \n"
                               " If a group is detected, the digital output is set to LO, all others are HI. \n"
                               " If no color is detected, C-No: is 255. The digital outputs (OUT0-OUT4) are set to HI \n\n"
                               " DIRECT HI:\n"
                               " If color group is disabled, the maximum number of colors to be taught is 5. \n"
                               " If a color (row 0-4 in the COLOR TEACH TABLE) is detected, the special digital output is set to HI, all others are LO. \n"
                               " If color group is enabled, the maximum number of colors to be taught is 31, but only 5 groups are possible. \n"
                               " If a group is detected, the digital output is set to HI, all others are LO. \n"
                               " If no color is detected, C-No: is 255. The digital outputs (OUT0-OUT4) are set to LO";
// STAT and DYN here are the modes that InfoEditExteach and InfoEditDynWinLoHi refer to.
const char InfoEditPmod[] = " Select the operating mode of the transmitter unit. \n\n"
                            " STAT: Transmitter power is constantly kept at the POWER-SLIDER value. \n\n"
                            " DYN : Transmitter power is dynamically tuned in accordance with the amount of radiation that \n"
                            "       is diffusely reflected from the target. Sensor should not exceed the dynamic range. \n"
                            "       The dynamic range can be selected with DYN WIN LO and DYN WIN HI.";
// Shown by CBF_SlidePower; the scale of 0 to 1000 is stated only in the text.
const char InfoEditPower[] = " Select the intensity of the transmitter LED. \n"
                             " 0 = no intensity,  1000 = full intensity.";
const char InfoEditRecVal[] = " Select the number of values to be recorded.";
// Shown by CBF_EditResetHold; InfoButtonResetHoldTable fills the hold table from this edit.
const char InfoEditResetHold[] = " Table Hold will be set to this value\n"
                                 " when Button RESET is pressed.";
const char InfoEditRow[] = " Select the row (0...30) \n"
                           " whose indicator color is set with SET ROW COLOR.";
const char InfoEditSelDataRec[] = " Select how to record data frame. ";
// Starts without the leading space, as InfoButtonChangeBaudrate does.
const char InfoEditSelectBaudrate[] = "Select the Baudrate for data transfer. \n\n"
                                      "Attention! Sensor and user surface \n"
                                      "must work with the same Baudrate. ";
// Each of its two modes gets its own \n\n paragraph.
const char InfoEditSetColor[] = "Set mode for the row indicator colors. \n\n"
                                " Manually: Indicator colors can be set manually. \n\n"
                                " Automatically: Indicator colors will be set automatically, \n"
                                " according to the color detected from the sensor.";
// Shown by CBF_EditSetValue on CALIBP1.
const char InfoEditSetValue[] = " Select the value the calibrated RED, GREEN and BLUE \n"
                                " shall have on a WHITE target.";
const char InfoEditSignal[] = " Select the signal that is shown in the graph.";
// Shown by CBF_EditTP1TeachCtoWith; its four choices mirror those of InfoEditTP1TeachItoWith.
const char InfoEditTP1TeachCtoWith[] = " Select which CTO should be transferred  to COLOR TEACH TABLE. \n"
                                       " VALUE CTO will be assigned to CTO in CTT. \n"
                                       " MAX DELTA (X/Y) will be assigned to CTO in CTT. \n"
                                       " MAX DELTA (X/Y) + VALUE CTO will be assigned to CTO in CTT. \n"
                                       " NO CHANGE of CTO in CTT. \n"
                                       " Dito siTO.";
// Same layout as InfoEditTP1TeachCtoWith, with INT and M in place of X/Y and siTO.
const char InfoEditTP1TeachItoWith[] = " Select which ITO should be transferred to COLOR TEACH TABLE. \n"
                                       " VALUE ITO will be assigned to ITO in CTT. \n"
                                       " MAX DELTA INT will be assigned to ITO in CTT. \n"
                                       " MAX DELTA INT + VALUE ITO will be assigned to ITO in CTT. \n"
                                       " NO CHANGE of ITO in CTT. \n"
                                       " Dito M.";
// InfoEditTP1ValueCto and InfoEditTP1ValueIto are shown by their CBF_EditTP1Value callbacks and
// give the VALUE CTO and VALUE ITO named in the two choice texts above.
const char InfoEditTP1ValueCto[] = " Select a value for the color tolerance CTO.";
const char InfoEditTP1ValueIto[] = " Select a value for the intensity tolerance ITO.";
// Shown by CBF_EditTPRowNo.
const char InfoEditTPRowNo[] = " Select the row of the COLOR TEACH TABLE (0...30) \n"
                               " the values are taught to.";
// Each of the six trigger modes has its own \n\n paragraph, and LED TRIG closes the text.
const char InfoEditTrigger[] = " Select the trigger mode for the sensor. \n\n"
                               " CONT: Continuous color detection (no trigger event required). \n\n"
                               " SELF: Self Trigger! 'Trigger' is given, when the actual color is anything else than color 0. \n"
                               "       Color detection as long as trigger (color is not color 0). \n"
                               "       When trigger goes low (redetection of color 0), the most detected color will be hold at the output. \n\n"
                               " EXT1: Color detection as long as trigger (IN0) is high. \n"
                               "       When trigger goes low, the last detected color will be hold at the output. \n\n"
                               " EXT2: Color detection as long as trigger (IN0) is high. \n"
                               "       When trigger goes low, fail condition is output. \n\n"
                               " EXT3: Color detection as long as trigger (IN0) is high. \n"
                               "       When trigger goes low, the most detected color will be hold at the output. \n\n"
                               " EXT4: Transmitter is aktiv when trigger (IN0) is high. \n\n"
                               " LED TRIG is green when the sensor is triggered.";
// Shared by CBF_GraphRGB, CBF_GraphData1 and CBF_GraphData2 on DATAP; SOURCE is described by
// InfoSelectSource.
const char InfoGraph[] = " Graph of the measured values. \n"
                         " Select the view with SOURCE.";
// Shown by CBF_Graph3SidesView.
const char InfoGraph3SidesView[] = " Three sides view of the color space. \n"
                                   " The circles are the taught colors, the cursor is the current value.";
// Shown by CBF_PanelGraphGraph on GRAPHP.
const char InfoGraphPanel[] = " Displays the course of the selected signal \n"
                              " over the last recording.";
// InfoGraphTP2 and InfoGridTP1Values have no callback in app/callbacks_info.cpp.
const char InfoGraphTP2[] = " Recorded values. \n"
                            " Move the cursor to a point to select its value. \n"
                            " The cursors of the other graphs follow.";
// Shown by CBF_GridTP1Mean.
const char InfoGridTP1Mean[] = " Mean values of the captured values.";
const char InfoGridTP1Values[] = " Captured values. \n"
                                 " The values can be edited, the mean values are calculated again.";
// The warning form of the group limits of 5 and 31 from InfoEditOutmode.
const char InfoGroupsOutmode[] = " ATTENTION! \n"
                                 " If OUTMODE=DIRECT HI or DIRECT LO: \n"
                                 " 5 groups are possible! GROUP 0,1,2,3,4. \n"
                                 " If OUTMODE=BINARY: \n"
                                 " 31 groups are possible. GROUP 0,1,2.....30.";
const char InfoMaxColNo[] = " ATTENTION! \n"
                            " \n"
                            " MAXCOL-No. IS TOO HIGH \n"
                            " DECREASE MAXCOL-No. OR SWITCH TO OUTMODE=BINARY";
// Shown by CBF_RadioInc on TTP.
const char InfoRadioInc[] = " Auto increment: \n"
                            " after each teach the row number is increased by one.";
// The RAM, EEPROM and FILE choices are the ones that InfoButtonGet and InfoButtonSend name.
const char InfoSelectMEM[] = " Select the target of SEND and the source of GET: \n"
                             " RAM: the working memory of the sensor (lost at power off). \n"
                             " EEPROM: the permanent memory of the sensor. \n"
                             " FILE: a parameter file on the hard disk.";
// Lists the four views that InfoGraph tells the user to pick with SOURCE; the INT view uses the
// row picked through InfoEditNo.
const char InfoSelectSource[] = " Select what the graph shows: \n"
                                " R/G/B: history of RED, GREEN and BLUE. \n"
                                " X/Y: the current color in the color plane. \n"
                                " INT: history of the intensity with the tolerance band of the selected row. \n"
                                " X/Y INT: zoomed color plane with all tolerance circles.";
// Shown by CBF_DispStatus.
const char InfoStatus[] = " Displays the state of the connection to the sensor: \n"
                          " the sensor identification, TRY or TIMEOUT.";
// The hex traffic log is off at every start, as the text states, so a user must switch it on in
// each session.
const char InfoLogTraffic[] = " Writes every frame sent to and received from the sensor \n"
                             " with its time and bytes in hex to the file shown below. \n"
                             " For finding link faults; off at every start.";
// The list of 10 servers is stated only in the text.
const char InfoStringIpAdress[] = " Insert the name or IP address of the server. \n"
                                  " The last 10 servers can be selected from the list.";
const char InfoStringPortNumber[] = " Insert the TCP port number of the server.";
// The precondition text for InfoButtonCalcCF: a white target, with the raw data within the dynamic
// range.
const char InfoWhiteTarget[] = " Make sure, that the sensor shines on a WHITE target! \n"
                               " Select a proper POWER value that the RAW DATAS are within the dynamic range.  \n"
                               " Repeat as long as the intensity for the RAW DATAS is NOT OK.";

// The serial port texts from here to InfoButtonCancelConnect follow InfoWhiteTarget in this file
// but InfoStringPortNumber in infoTexts; the order of definitions has no effect.
const char InfoRingDevice[] = " The serial ports of this computer, with what is known \n"
                              " about each adapter. Choosing one puts it behind the COM port. ";
// According to the text any typed path is accepted, including pseudo-terminals.
const char InfoStringDevicePath[] = " The device the COM port stands for. Any path may be typed, \n"
                                    " e.g. a pseudo-terminal or /dev/serial/by-id/... ";
const char InfoButtonRefresh[] = " Looks for serial ports again (an adapter plugged in or pulled). ";
// The retry interval of 2 s is stated only in the text.
const char InfoSwitchReconnect[] = " ON: when the link to the sensor is lost, the program tries \n"
                                   " again every 2 s with the last settings; a running GO goes on \n"
                                   " once the sensor answers. ";
// The Esc shortcut, like F9 to F12, is only named here.
const char InfoButtonCancelConnect[] = " Stops connecting to the server. Shortcut Key: Esc. ";

// Pairs each text with its identifier spelled as a string, and each constant defined above appears
// once. The entries are not in strict alphabetical order, since InfoButtonChangePW, InfoLogTraffic
// and the serial port texts are out of place, so nothing should assume a sorted order.
const UiInfoEntry infoTexts[] = {
    {"InfoButtonAccept", InfoButtonAccept},
    {"InfoButtonApplyFromAll", InfoButtonApplyFromAll},
    {"InfoButtonCalcCF", InfoButtonCalcCF},
    {"InfoButtonCalcOffset", InfoButtonCalcOffset},
    {"InfoButtonCalibration", InfoButtonCalibration},
    {"InfoButtonChangeBaudrate", InfoButtonChangeBaudrate},
    {"InfoButtonClosePanel", InfoButtonClosePanel},
    {"InfoButtonConnect", InfoButtonConnect},
    {"InfoButtonGet", InfoButtonGet},
    {"InfoButtonGetArray", InfoButtonGetArray},
    {"InfoButtonGetCF", InfoButtonGetCF},
    {"InfoButtonGetOffset", InfoButtonGetOffset},
    {"InfoButtonGo", InfoButtonGo},
    {"InfoButtonManualRecord", InfoButtonManualRecord},
    {"InfoButtonOpenRecorder", InfoButtonOpenRecorder},
    {"InfoButtonPara1", InfoButtonPara1},
    {"InfoButtonPara2", InfoButtonPara2},
    {"InfoButtonResetGroupTable", InfoButtonResetGroupTable},
    {"InfoButtonResetHoldTable", InfoButtonResetHoldTable},
    {"InfoButtonResetTable", InfoButtonResetTable},
    {"InfoButtonSaveArray", InfoButtonSaveArray},
    {"InfoButtonSelRecFile", InfoButtonSelRecFile},
    {"InfoButtonSend", InfoButtonSend},
    {"InfoButtonSendCF", InfoButtonSendCF},
    {"InfoButtonChangePW", InfoButtonChangePW},
    {"InfoButtonSendOffset", InfoButtonSendOffset},
    {"InfoButtonSetRowColor", InfoButtonSetRowColor},
    {"InfoButtonSetStartupArray", InfoButtonSetStartupArray},
    {"InfoButtonShowGraph", InfoButtonShowGraph},
    {"InfoButtonStartRecord", InfoButtonStartRecord},
    {"InfoButtonStop", InfoButtonStop},
    {"InfoButtonStopRecord", InfoButtonStopRecord},
    {"InfoButtonTableAttr", InfoButtonTableAttr},
    {"InfoButtonTeachDataTo", InfoButtonTeachDataTo},
    {"InfoButtonTeachMeanVal", InfoButtonTeachMeanVal},
    {"InfoButtonTeachRecVal", InfoButtonTeachRecVal},
    {"InfoButtonTeachTable", InfoButtonTeachTable},
    {"InfoButtonTP1Capture", InfoButtonTP1Capture},
    {"InfoButtonTP1ResetTable", InfoButtonTP1ResetTable},
    {"InfoButtonTP1TeachToTable", InfoButtonTP1TeachToTable},
    {"InfoButtonTP1Undo", InfoButtonTP1Undo},
    {"InfoButtonTP2Reset", InfoButtonTP2Reset},
    {"InfoButtonTP2Start", InfoButtonTP2Start},
    {"InfoButtonTP2TeachToTable", InfoButtonTP2TeachToTable},
    {"InfoButtonTryToConnect", InfoButtonTryToConnect},
    {"InfoCalculateOffset", InfoCalculateOffset},
    {"InfoDispBarsRAW", InfoDispBarsRAW},
    {"InfoDispCalibBars", InfoDispCalibBars},
    {"InfoDispCOL", InfoDispCOL},
    {"InfoDispDeltaC", InfoDispDeltaC},
    {"InfoDispGroup", InfoDispGroup},
    {"InfoDispINT", InfoDispINT},
    {"InfoDispMaxDeltaXY", InfoDispMaxDeltaXY},
    {"InfoDispOffset", InfoDispOffset},
    {"InfoDispRAW", InfoDispRAW},
    {"InfoDispRawDelta", InfoDispRawDelta},
    {"InfoDispRecordedValues", InfoDispRecordedValues},
    {"InfoDispRecordTime", InfoDispRecordTime},
    {"InfoDispRemaining", InfoDispRemaining},
    {"InfoDispTemp", InfoDispTemp},
    {"InfoDispTP1Counter", InfoDispTP1Counter},
    {"InfoDispTP1MaxDeltaInt", InfoDispTP1MaxDeltaInt},
    {"InfoDispTP2Counter", InfoDispTP2Counter},
    {"InfoDispX", InfoDispX},
    {"InfoDispY", InfoDispY},
    {"InfoDisRecFile", InfoDisRecFile},
    {"InfoEditAverage", InfoEditAverage},
    {"InfoEditCalcMode", InfoEditCalcMode},
    {"InfoEditCF", InfoEditCF},
    {"InfoEditColorGroups", InfoEditColorGroups},
    {"InfoEditColorNumRow", InfoEditColorNumRow},
    {"InfoEditCommunicationProtocol", InfoEditCommunicationProtocol},
    {"InfoEditConnect", InfoEditConnect},
    {"InfoEditDynWinLoHi", InfoEditDynWinLoHi},
    {"InfoEditEvalmode", InfoEditEvalmode},
    {"InfoEditExteach", InfoEditExteach},
    {"InfoEditGain", InfoEditGain},
    {"InfoEditHold", InfoEditHold},
    {"InfoEditID", InfoEditID},
    {"InfoEditIntegral", InfoEditIntegral},
    {"InfoEditInterval", InfoEditInterval},
    {"InfoEditIntlim", InfoEditIntlim},
    {"InfoEditLedMode", InfoEditLedMode},
    {"InfoEditMaxcolNo", InfoEditMaxcolNo},
    {"InfoEditMaxDelta", InfoEditMaxDelta},
    {"InfoEditNo", InfoEditNo},
    {"InfoEditOffset", InfoEditOffset},
    {"InfoEditOutmode", InfoEditOutmode},
    {"InfoEditPmod", InfoEditPmod},
    {"InfoEditPower", InfoEditPower},
    {"InfoEditRecVal", InfoEditRecVal},
    {"InfoEditResetHold", InfoEditResetHold},
    {"InfoEditRow", InfoEditRow},
    {"InfoEditSelDataRec", InfoEditSelDataRec},
    {"InfoEditSelectBaudrate", InfoEditSelectBaudrate},
    {"InfoEditSetColor", InfoEditSetColor},
    {"InfoEditSetValue", InfoEditSetValue},
    {"InfoEditSignal", InfoEditSignal},
    {"InfoEditTP1TeachCtoWith", InfoEditTP1TeachCtoWith},
    {"InfoEditTP1TeachItoWith", InfoEditTP1TeachItoWith},
    {"InfoEditTP1ValueCto", InfoEditTP1ValueCto},
    {"InfoEditTP1ValueIto", InfoEditTP1ValueIto},
    {"InfoEditTPRowNo", InfoEditTPRowNo},
    {"InfoEditTrigger", InfoEditTrigger},
    {"InfoGraph", InfoGraph},
    {"InfoGraph3SidesView", InfoGraph3SidesView},
    {"InfoGraphPanel", InfoGraphPanel},
    {"InfoGraphTP2", InfoGraphTP2},
    {"InfoGridTP1Mean", InfoGridTP1Mean},
    {"InfoGridTP1Values", InfoGridTP1Values},
    {"InfoGroupsOutmode", InfoGroupsOutmode},
    {"InfoMaxColNo", InfoMaxColNo},
    {"InfoRadioInc", InfoRadioInc},
    {"InfoSelectMEM", InfoSelectMEM},
    {"InfoSelectSource", InfoSelectSource},
    {"InfoStatus", InfoStatus},
    {"InfoLogTraffic", InfoLogTraffic},
    {"InfoStringIpAdress", InfoStringIpAdress},
    {"InfoStringPortNumber", InfoStringPortNumber},
    {"InfoRingDevice", InfoRingDevice},
    {"InfoStringDevicePath", InfoStringDevicePath},
    {"InfoButtonRefresh", InfoButtonRefresh},
    {"InfoSwitchReconnect", InfoSwitchReconnect},
    {"InfoButtonCancelConnect", InfoButtonCancelConnect},
    {"InfoWhiteTarget", InfoWhiteTarget},
};
// Computed from the array size at compile time, so adding or removing an entry keeps the count
// right without further edits.
const int infoTextCount = sizeof infoTexts / sizeof infoTexts[0];

// Only EVENT_RIGHT_CLICK opens the popup, with title as the caption and text as the body, and
// every event returns 0. The callbacks in app/callbacks_info.cpp pass no title, so its default
// comes from the declaration they include.
int InfoCallback(int event, const char *text, const char *title)
{
    if (event == EVENT_RIGHT_CLICK)
        MessagePopup(title, text);
    return 0;
}

// action runs first on EVENT_COMMIT, and the event then goes on to InfoCallback, which does
// nothing more with it; a right click only shows the text. action is called without a check, so it
// must be non-null whenever a commit can arrive.
int OnCommit(int event, void (*action)(), const char *text, const char *title)
{
    if (event == EVENT_COMMIT)
        action();
    return InfoCallback(event, text, title);
}
