#include "link/packet.h"

uint16_t paraPower, paraPmode, paraAverage, paraEvalmode, paraHold255, paraIntlim, paraMaxVecNo, paraOutmode,
    paraTrigger, paraExteach, paraCalcmode, paraDynWinLo, paraDynWinHi, paraColorGroup, paraLedmode, paraGain,
    paraIntegral;
uint16_t paraFrei18, paraFrei19, paraFrei20, paraFrei21, paraFrei22, paraFrei23, paraFrei24, paraFrei25,
    paraFrei26, paraFrei27, paraFrei28, paraFrei29, paraFrei30;
uint16_t paraTeachTable[anzVec * anzTeachValues];
uint16_t paraGroupBuf[anzVec];
uint16_t paraHoldBuf[anzVec];
uint16_t pp[anzpara];

uint16_t databuf[18];
uint16_t dataR, dataG, dataB, dataX, dataY, dataINT, dataCOL, dataRawR, dataRawG, dataRawB, dataTemp, dataGroup,
    dataTrigger;
int16_t dataDeltaC;
uint16_t dataFrei15, dataFrei16;

uint16_t cfrot, cfgruen, cfblau;
uint16_t redOffset, greenOffset, blueOffset;

namespace {

const int ppMark = 0x00AA;
const int ppAnswerRead = 3;
const int ppAnswerRow = 4;

// The scalar fields in packet order: block 1 is words 0..14, block 2 words 15..29.
uint16_t *const scalarFields[ppRowStart] = {
    &paraPower,   &paraPmode,    &paraAverage,  &paraEvalmode, &paraHold255,  &paraIntlim,
    &paraMaxVecNo, &paraOutmode, &paraTrigger,  &paraExteach,  &paraCalcmode, &paraDynWinLo,
    &paraDynWinHi, &paraColorGroup, &paraLedmode, &paraGain,   &paraIntegral, &paraFrei18,
    &paraFrei19,  &paraFrei20,   &paraFrei21,   &paraFrei22,   &paraFrei23,   &paraFrei24,
    &paraFrei25,  &paraFrei26,   &paraFrei27,   &paraFrei28,   &paraFrei29,   &paraFrei30,
};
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
    return code == ppAnswerRead ? index == 1 || index == 2 : code == ppAnswerRow && index < anzVec;
}

void CopyPPtoVars()
{
    if (pp[0] != ppMark)
        return;
    if (pp[1] == ppAnswerRead) {
        if (pp[2] != 1 && pp[2] != 2)
            return;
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
    uint16_t *const fields[anzdata] = {&dataR,    &dataG,    &dataB,     &dataX,     &dataY,    &dataINT,
                                       &dataCOL,  &dataRawR, &dataRawG,  &dataRawB,  &dataTemp, &dataGroup,
                                       &dataTrigger, nullptr, &dataFrei15, &dataFrei16};
    for (int i = 0; i < anzdata; i++)
        if (fields[i])
            *fields[i] = databuf[2 + i];
    dataDeltaC = static_cast<int16_t>(databuf[15]);
}
