#pragma once
// The sensor's frame: 18 big-endian 16-bit words, 36 bytes each way. Building requests, checking
// echoes and unpacking answers are pure byte work; only CheckEcho waits on the link.
#include <cstdint>

inline constexpr int anzframe = 18;
inline constexpr int frameBytes = 2 * anzframe;
inline constexpr int szBufSize = 1024;
inline constexpr uint16_t answerMark = 0x00AA;
// Request word 0. In a namespace because POSIX already has a global sync().
namespace sensor {
inline constexpr uint16_t sync = 0x0055;
}

enum : uint16_t {
    CMD_WRITE_PARA = 1,
    CMD_WRITE_ROW = 2,
    CMD_READ_PARA = 3,
    CMD_READ_ROW = 4,
    CMD_GET_DATA = 5,
    CMD_STORE_EEPROM = 6,
    CMD_IDENTIFY = 7,
    CMD_LOAD_EEPROM = 8,
    CMD_WRITE_CF = 30,
    CMD_WRITE_OFFSET = 31,
    CMD_READ_CALIB = 32,
    CMD_CALC_OFFSET = 35,
    CMD_AUTO_SEND = 50,
    CMD_3RDROOT_START = 180,
    CMD_3RDROOT_BLOCK = 182,
    CMD_SET_BAUDRATE = 190,
};

inline constexpr uint16_t addr3rdRoot = 0x1700; // sensor address of the third-root table
inline constexpr int anz3rdRoot = 256;
inline constexpr int max3rdRootBlock = 14;      // table words per CMD_3RDROOT_BLOCK frame

extern uint16_t order; // command code of the request being built
// The window's link buffers (fields of mainLink).
extern unsigned char (&szWriteBuf)[szBufSize];
extern unsigned char (&szReadBuf)[szBufSize];
extern uint16_t data3rdRoot[anz3rdRoot];

// What a request is built from: the parameter packet (parameter blocks, rows, default payload),
// the calibration factors and the offsets.
struct FrameSource {
    const uint16_t *packet;
    const uint16_t *cf;
    const uint16_t *offsets;
};

// Builds the request for `code` in buf (36 bytes). Words the code does not define keep what the
// previous request left there. Sends nothing.
void BuildRequest(unsigned char *buf, const FrameSource &src, uint16_t code, uint16_t index, uint16_t value,
                  uint16_t count);
// The same in szWriteBuf, from pp, the factors and the offsets of the window.
void FillTxBuf(uint16_t code, uint16_t index, uint16_t value, uint16_t count);

// True when `answer` (answerLen bytes received) is a good echo of `request` over words 1..n-1:
// exactly 36 bytes, mark 0x00AA, bytes 2..2n-1 equal.
bool EchoMatches(const unsigned char *answer, int answerLen, const unsigned char *request, int n);

// Waits for the answer to the request just written, checks it; result in comecho. A bad or
// missing answer runs SetPopupTimeout.
void CheckEcho(int n);

// Words 0..17 of an answer: word k = byte 2k * 256 + byte 2k+1.
void UnpackWords(const unsigned char *bytes, uint16_t *words);
void GetRxBufPara(); // szReadBuf -> pp[0..17]
void GetRxBufData(); // szReadBuf -> databuf[0..17]
