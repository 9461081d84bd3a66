/*
 * Packs requests into, and unpacks answers from, the sensor's 36-byte frame of big-endian 16-bit
 * words. BuildRequest writes the sync word and the command code, then fills the remaining words
 * for each command from a FrameSource. FillTxBuf feeds it the window's pp, factors and offsets
 * into szWriteBuf. EchoMatches checks an answer against the request that was built, and
 * UnpackWords turns received bytes back into words for pp or databuf.
 */
#include "link/frame.h"
#include "link/packet.h"
#include "link/transport.h"

uint16_t order;
uint16_t data3rdRoot[anz3rdRoot];

namespace {

void PutWord(unsigned char *buf, int k, uint16_t value)
{
    // The high byte goes first: 0x1234 is stored as 0x12 at byte 2k and 0x34 at byte 2k+1.
    buf[2 * k] = static_cast<unsigned char>(value >> 8);
    buf[2 * k + 1] = static_cast<unsigned char>(value & 0xFF);
}

void PutWords(unsigned char *buf, int firstWord, const uint16_t *src, int n)
{
    for (int i = 0; i < n; i++)
        PutWord(buf, firstWord + i, src[i]);
}

} // namespace

void BuildRequest(unsigned char *buf, const FrameSource &src, uint16_t code, uint16_t index, uint16_t value,
                  uint16_t count)
{
    PutWord(buf, 0, sensor::sync);
    PutWord(buf, 1, code);
    switch (code) {
    case CMD_WRITE_PARA:
        PutWord(buf, 2, index);
        if (index == 1 || index == 2)
            PutWords(buf, 3, &src.packet[index == 1 ? 0 : anzframe - 3], anzframe - 3);
        break;
    case CMD_WRITE_ROW:
        PutWord(buf, 2, index);
        // A row index of anzVec or more sends only the index word.
        if (index < anzVec)
            PutWords(buf, 3, &src.packet[ppRowStart + anzRowWords * index], anzRowWords);
        break;
    case CMD_READ_PARA:
    case CMD_READ_ROW:
    case CMD_AUTO_SEND:
    case CMD_SET_BAUDRATE:
        PutWord(buf, 2, index);
        break;
    case CMD_3RDROOT_START:
        PutWord(buf, 2, value);
        break;
    case CMD_3RDROOT_BLOCK: {
        // Never read past the table nor write past the frame.
        int n = count < max3rdRootBlock ? count : max3rdRootBlock;
        if (index >= anz3rdRoot)
            n = 0;
        else if (index + n > anz3rdRoot)
            n = anz3rdRoot - index;
        PutWord(buf, 2, value);
        PutWord(buf, 3, static_cast<uint16_t>(n));
        // An out-of-range index points at 0, where n is already 0, so nothing is read.
        PutWords(buf, 4, &data3rdRoot[index < anz3rdRoot ? index : 0], n);
        break;
    }
    case CMD_WRITE_CF:
        PutWords(buf, 2, src.cf, 3);
        break;
    case CMD_WRITE_OFFSET:
        PutWords(buf, 2, src.offsets, 3);
        break;
    default:
        PutWords(buf, 2, src.packet, anzframe - 2);
        break;
    }
}

void FillTxBuf(uint16_t code, uint16_t index, uint16_t value, uint16_t count)
{
    const uint16_t cf[3] = {cfrot, cfgruen, cfblau};
    const uint16_t off[3] = {redOffset, greenOffset, blueOffset};
    BuildRequest(szWriteBuf, FrameSource{pp, cf, off}, code, index, value, count);
}

bool EchoMatches(const unsigned char *answer, int answerLen, const unsigned char *request, int n)
{
    if (answerLen != frameBytes || answer[0] != 0x00 || answer[1] != answerMark)
        return false;
    // Compares bytes 2..2n-1, which are words 1..n-1. An n above 18 stops at the end of the frame.
    for (int i = 2; i < 2 * n && i < frameBytes; i++)
        if (answer[i] != request[i])
            return false;
    return true;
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
