/*
 * Holds the program's single parameter set, data record and calibration, with reference names
 * bound to their fields. It moves the parameter set between those fields and 247-word arrays. A
 * packed set is the 30 scalar fields in packet order followed by 31 teach-table rows of seven
 * words each: 30 + 31·7 = 247. pp serves both as the packed image and as the receive area of
 * single answers, which CopyPPtoVars applies one block or row at a time; CopyDatatoVars does the
 * same for databuf and the data record.
 */
#include "link/packet.h"

ParaSet paraSet;
// Each alias is bound once, at static initialisation, to a field of paraSet, so a write through
// either name changes the same word.
uint16_t &paraPower = paraSet.power, &paraPmode = paraSet.pmode, &paraAverage = paraSet.average,
         &paraEvalmode = paraSet.evalmode, &paraHold255 = paraSet.hold255, &paraIntlim = paraSet.intlim,
         &paraMaxVecNo = paraSet.maxVecNo, &paraOutmode = paraSet.outmode, &paraTrigger = paraSet.trigger,
         &paraExteach = paraSet.exteach, &paraCalcmode = paraSet.calcmode, &paraDynWinLo = paraSet.dynWinLo,
         &paraDynWinHi = paraSet.dynWinHi, &paraColorGroup = paraSet.colorGroup, &paraLedmode = paraSet.ledmode,
         &paraGain = paraSet.gain, &paraIntegral = paraSet.integral;
uint16_t &paraFrei18 = paraSet.frei18, &paraFrei19 = paraSet.frei19, &paraFrei20 = paraSet.frei20,
         &paraFrei21 = paraSet.frei21, &paraFrei22 = paraSet.frei22, &paraFrei23 = paraSet.frei23,
         &paraFrei24 = paraSet.frei24, &paraFrei25 = paraSet.frei25, &paraFrei26 = paraSet.frei26,
         &paraFrei27 = paraSet.frei27, &paraFrei28 = paraSet.frei28, &paraFrei29 = paraSet.frei29,
         &paraFrei30 = paraSet.frei30;
uint16_t (&paraTeachTable)[anzVec * anzTeachValues] = paraSet.teachTable;
uint16_t (&paraGroupBuf)[anzVec] = paraSet.groupBuf;
uint16_t (&paraHoldBuf)[anzVec] = paraSet.holdBuf;
uint16_t pp[anzpara];

uint16_t databuf[18];
DataRecord dataRecord;
uint16_t &dataR = dataRecord.r, &dataG = dataRecord.g, &dataB = dataRecord.b, &dataX = dataRecord.x,
         &dataY = dataRecord.y, &dataINT = dataRecord.intensity, &dataCOL = dataRecord.col,
         &dataRawR = dataRecord.rawR, &dataRawG = dataRecord.rawG, &dataRawB = dataRecord.rawB,
         &dataTemp = dataRecord.temp, &dataGroup = dataRecord.group, &dataTrigger = dataRecord.trigger;
int16_t &dataDeltaC = dataRecord.deltaC;
uint16_t &dataFrei15 = dataRecord.frei15, &dataFrei16 = dataRecord.frei16;

Calibration calibration;
uint16_t &cfrot = calibration.cfrot, &cfgruen = calibration.cfgruen, &cfblau = calibration.cfblau;
uint16_t &redOffset = calibration.redOffset, &greenOffset = calibration.greenOffset,
         &blueOffset = calibration.blueOffset;

namespace {

// Word 0 of an answer carries this mark, and word 1 is 3 for a block answer or 4 for a row answer.
// Word 2 is the block or row, and the payload starts at word 3.
const int ppMark = 0x00AA;
const int ppAnswerRead = 3;
const int ppAnswerRow = 4;

// The scalar fields in packet order: block 1 is words 0..14, block 2 words 15..29.
uint16_t *const scalarFields[ppRowStart] = {
    &paraSet.power,    &paraSet.pmode,      &paraSet.average,  &paraSet.evalmode, &paraSet.hold255,
    &paraSet.intlim,   &paraSet.maxVecNo,   &paraSet.outmode,  &paraSet.trigger,  &paraSet.exteach,
    &paraSet.calcmode, &paraSet.dynWinLo,   &paraSet.dynWinHi, &paraSet.colorGroup, &paraSet.ledmode,
    &paraSet.gain,     &paraSet.integral,   &paraSet.frei18,   &paraSet.frei19,   &paraSet.frei20,
    &paraSet.frei21,   &paraSet.frei22,     &paraSet.frei23,   &paraSet.frei24,   &paraSet.frei25,
    &paraSet.frei26,   &paraSet.frei27,     &paraSet.frei28,   &paraSet.frei29,   &paraSet.frei30,
};
// Two blocks of 15 words cover the 30 scalar fields: block 1 fills fields 0..14, block 2 fields
// 15..29.
const int blockWords = 15;

// Row r's seven words (five values, group, hold) to or from a word array.
void RowToWords(int r, uint16_t *w)
{
    for (int k = 0; k < anzTeachValues; k++)
        w[k] = paraTeachTable[anzTeachValues * r + k];
    w[5] = paraGroupBuf[r];
    w[6] = paraHoldBuf[r];
}

void WordsToRow(int r, const uint16_t *w)
{
    for (int k = 0; k < anzTeachValues; k++)
        paraTeachTable[anzTeachValues * r + k] = w[k];
    paraGroupBuf[r] = w[5];
    paraHoldBuf[r] = w[6];
}

} // namespace

void PackParaFields(uint16_t *words)
{
    for (int i = 0; i < ppRowStart; i++)
        words[i] = *scalarFields[i];
    // Row r lands at word 30 + 7r, so row 30 fills words 240..246, the last of the 247.
    for (int r = 0; r < anzVec; r++)
        RowToWords(r, &words[ppRowStart + anzRowWords * r]);
}

void UnpackParaFields(const uint16_t *words)
{
    for (int i = 0; i < ppRowStart; i++)
        *scalarFields[i] = words[i];
    for (int r = 0; r < anzVec; r++)
        WordsToRow(r, &words[ppRowStart + anzRowWords * r]);
}

void CopyVarsToPP()
{
    PackParaFields(pp);
}

void CopyFileParatoVars()
{
    // Taken as it stands, MAXCOL-No. too: a number above the table goes back to the sensor
    // unchanged and the panel marks it, rather than silently becoming 31.
    UnpackParaFields(pp);
}

bool ParaAnswerFits(const uint16_t *words, uint16_t code, uint16_t index)
{
    if (words[0] != ppMark || words[1] != code || words[2] != index)
        return false;
    // A block answer fits only for block 1 or 2, and a row answer only for rows 0..30. Any other
    // code fails even when it matches the request; a row answer for row 31 also fails.
    return code == ppAnswerRead ? index == 1 || index == 2 : code == ppAnswerRow && index < anzVec;
}

void CopyPPtoVars()
{
    // Without the mark, or with a code other than 3 or 4 in word 1, nothing is changed.
    if (pp[0] != ppMark)
        return;
    if (pp[1] == ppAnswerRead) {
        if (pp[2] != 1 && pp[2] != 2)
            return;
        // Block 2 starts at field 15: its payload pp[3..17] goes into fields 15..29.
        const int first = pp[2] == 1 ? 0 : blockWords;
        for (int i = 0; i < blockWords; i++)
            *scalarFields[first + i] = pp[3 + i];
    } else if (pp[1] == ppAnswerRow) {
        // A row number the table does not have must not write past it.
        if (pp[2] < anzVec)
            WordsToRow(pp[2], &pp[3]);
    }
}

void CopyDatatoVars()
{
    DataRecord &d = dataRecord;
    // Each data word i goes from databuf[2 + i] to the field at position i. Slot 13 is null
    // because word 15 holds the signed delta C, which is converted to int16_t below instead.
    uint16_t *const fields[anzdata] = {&d.r,    &d.g,    &d.b,    &d.x,    &d.y,     &d.intensity,
                                       &d.col,  &d.rawR, &d.rawG, &d.rawB, &d.temp,  &d.group,
                                       &d.trigger, nullptr, &d.frei15, &d.frei16};
    for (int i = 0; i < anzdata; i++)
        if (fields[i])
            *fields[i] = databuf[2 + i];
    d.deltaC = static_cast<int16_t>(databuf[15]);
}
