#pragma once
// The sensor's parameter set (named fields), the 247-word parameter packet that carries it,
// the data record unpacked from every data frame, and the copies between them.
#include <cstdint>

inline constexpr int anzpara = 247; // words in the parameter packet
inline constexpr int anzVec = 31;   // teach-table rows
inline constexpr int anzdata = 16;  // data words in a data frame
inline constexpr int anzOut = 5;    // digital outputs
inline constexpr int anzTeachValues = 5; // values per teach-table row
inline constexpr int anzRowWords = 7;    // packet words per row: five values, group, hold
inline constexpr int ppRowStart = 30;    // packet word of row 0

// The parameter set: the scalar parameters (packet words 0..29, in packet order) and the teach
// table with its group and hold columns. A whole set copies, compares and resets in one line.
struct ParaSet {
    uint16_t power, pmode, average, evalmode, hold255, intlim, maxVecNo, outmode, trigger, exteach, calcmode,
        dynWinLo, dynWinHi, colorGroup, ledmode, gain, integral;
    uint16_t frei18, frei19, frei20, frei21, frei22, frei23, frei24, frei25, frei26, frei27, frei28, frei29,
        frei30;
    uint16_t teachTable[anzVec * anzTeachValues]; // row r, value k (1..5) at index 5r + k - 1
    uint16_t groupBuf[anzVec];
    uint16_t holdBuf[anzVec];
    bool operator==(const ParaSet &) const = default;
};
extern ParaSet paraSet;

// The program's names for the fields of paraSet.
extern uint16_t &paraPower, &paraPmode, &paraAverage, &paraEvalmode, &paraHold255, &paraIntlim, &paraMaxVecNo,
    &paraOutmode, &paraTrigger, &paraExteach, &paraCalcmode, &paraDynWinLo, &paraDynWinHi, &paraColorGroup,
    &paraLedmode, &paraGain, &paraIntegral;
extern uint16_t &paraFrei18, &paraFrei19, &paraFrei20, &paraFrei21, &paraFrei22, &paraFrei23, &paraFrei24,
    &paraFrei25, &paraFrei26, &paraFrei27, &paraFrei28, &paraFrei29, &paraFrei30;
extern uint16_t (&paraTeachTable)[anzVec * anzTeachValues];
extern uint16_t (&paraGroupBuf)[anzVec];
extern uint16_t (&paraHoldBuf)[anzVec];

// Also the receive area of every parameter-type answer (words 0..17), so it is a true image of
// the parameter set only right after CopyVarsToPP or a file load.
extern uint16_t pp[anzpara];

// Data frame words 0..17 as received; words 2..17 become the data record.
extern uint16_t databuf[18];

// The data record of the latest data frame, in frame order (words 2..17).
struct DataRecord {
    uint16_t r, g, b, x, y, intensity, col, rawR, rawG, rawB, temp, group, trigger;
    int16_t deltaC;
    uint16_t frei15, frei16;
    bool operator==(const DataRecord &) const = default;
};
extern DataRecord dataRecord;
extern uint16_t &dataR, &dataG, &dataB, &dataX, &dataY, &dataINT, &dataCOL, &dataRawR, &dataRawG, &dataRawB,
    &dataTemp, &dataGroup, &dataTrigger;
extern int16_t &dataDeltaC;
extern uint16_t &dataFrei15, &dataFrei16;

// The sensor's calibration: white-light correction factors (1024 = 1.0) and dark offsets.
struct Calibration {
    uint16_t cfrot, cfgruen, cfblau;
    uint16_t redOffset, greenOffset, blueOffset;
    bool operator==(const Calibration &) const = default;
};
extern Calibration calibration;
extern uint16_t &cfrot, &cfgruen, &cfblau;
extern uint16_t &redOffset, &greenOffset, &blueOffset;

void CopyVarsToPP();
// The same packing to and from any 247-word array: a snapshot of
// the fields that can be put back exactly.
void PackParaFields(uint16_t *words);
void UnpackParaFields(const uint16_t *words);
// True when a parameter read answer (its words 0..17) is the one asked for: mark, command code
// (3 or 4) and the block (1, 2) or row (0..30) of the request.
bool ParaAnswerFits(const uint16_t *words, uint16_t code, uint16_t index);
void CopyPPtoVars();
void CopyFileParatoVars();
void CopyDatatoVars();
