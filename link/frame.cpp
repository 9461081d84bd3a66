#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"

uint16_t order;
unsigned char szWriteBuf[szBufSize];
unsigned char szReadBuf[szBufSize];
uint16_t data3rdRoot[anz3rdRoot];

namespace {

void PutWord(int k, uint16_t value)
{
    szWriteBuf[2 * k] = static_cast<unsigned char>(value >> 8);
    szWriteBuf[2 * k + 1] = static_cast<unsigned char>(value & 0xFF);
}

void PutWords(int firstWord, const uint16_t *src, int n)
{
    for (int i = 0; i < n; i++)
        PutWord(firstWord + i, src[i]);
}

} // namespace

void FillTxBuf(uint16_t code, uint16_t index, uint16_t value, uint16_t count)
{
    PutWord(0, sensor::sync);
    PutWord(1, code);
    switch (code) {
    case CMD_WRITE_PARA:
        PutWord(2, index);
        if (index == 1 || index == 2)
            PutWords(3, &pp[index == 1 ? 0 : anzframe - 3], anzframe - 3);
        break;
    case CMD_WRITE_ROW:
        PutWord(2, index);
        if (index < anzVec)
            PutWords(3, &pp[ppRowStart + anzRowWords * index], anzRowWords);
        break;
    case CMD_READ_PARA:
    case CMD_READ_ROW:
    case CMD_AUTO_SEND:
    case CMD_SET_BAUDRATE:
        PutWord(2, index);
        break;
    case CMD_3RDROOT_START:
        PutWord(2, value);
        break;
    case CMD_3RDROOT_BLOCK: {
        // Never read past the table nor write past the frame.
        int n = count < max3rdRootBlock ? count : max3rdRootBlock;
        if (index >= anz3rdRoot)
            n = 0;
        else if (index + n > anz3rdRoot)
            n = anz3rdRoot - index;
        PutWord(2, value);
        PutWord(3, static_cast<uint16_t>(n));
        PutWords(4, &data3rdRoot[index < anz3rdRoot ? index : 0], n);
        break;
    }
    case CMD_WRITE_CF: {
        const uint16_t cf[3] = {cfrot, cfgruen, cfblau};
        PutWords(2, cf, 3);
        break;
    }
    case CMD_WRITE_OFFSET: {
        const uint16_t off[3] = {redOffset, greenOffset, blueOffset};
        PutWords(2, off, 3);
        break;
    }
    default:
        PutWords(2, pp, anzframe - 2);
        break;
    }
}

bool EchoMatches(const unsigned char *answer, int answerLen, const unsigned char *request, int n)
{
    if (answerLen != frameBytes || answer[0] != 0x00 || answer[1] != answerMark)
        return false;
    for (int i = 2; i < 2 * n && i < frameBytes; i++)
        if (answer[i] != request[i])
            return false;
    return true;
}

void CheckEcho(int n)
{
    ArmAnswer();
    WaitAnswer(answerTimeout);
    if (requestRefused) {
        comecho = 0;
        return;
    }
    comecho = EchoMatches(szReadBuf, bytesToRead == 0 ? frameBytes : -1, szWriteBuf, n) ? 1 : 0;
    if (!comecho)
        SetPopupTimeout();
}

void UnpackWords(const unsigned char *bytes, uint16_t *words)
{
    for (int k = 0; k < anzframe; k++)
        words[k] = static_cast<uint16_t>(bytes[2 * k] * 256 + bytes[2 * k + 1]);
}

void GetRxBufPara()
{
    UnpackWords(szReadBuf, pp);
}

void GetRxBufData()
{
    UnpackWords(szReadBuf, databuf);
}
