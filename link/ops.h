#pragma once
// One call per sensor operation, on any link. Each returns what happened: success, or which
// frame failed and why. Nothing here shows anything; the window's routines (SendPara, GetPara,
// …) and tinctor-cli decide what a failure means to them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/packet.h"
#include "link/transport.h"

enum LinkFailure : uint8_t {
    LINK_OK = 0,
    LINK_TIMEOUT,     // no byte within the answer time
    LINK_SHORT,       // fewer than 36 bytes
    LINK_LONG,        // more than 36 bytes queued (RS-232)
    LINK_WRONG_MARK,  // word 0 is not the answer mark
    LINK_WRONG_ECHO,  // the echo differs from the request
    LINK_REFUSED,     // a read answer that does not carry what was asked
    LINK_CLOSED,      // the server closed the connection
    LINK_BUSY,        // not sent: the link was still waiting for another answer
};

struct LinkResult {
    LinkFailure failure = LINK_OK;
    int frame = 0;       // 1-based position in the operation's sequence
    uint16_t code = 0;   // command code of that frame
    uint16_t index = 0;  // its block, row or table address
    int got = 0;         // bytes of the answer that came
    bool ok() const { return failure == LINK_OK; }
};

// "frame 5 (read row 2): no answer within 3.0 s" and the like.
std::string LinkResultText(const LinkResult &r);
const char *CommandName(uint16_t code);

// One frame of a sequence: what to build, how to send it and how the answer is checked.
struct FrameRequest {
    uint16_t code = 0;
    uint16_t index = 0, value = 0, count = 0; // as FillTxBuf takes them
    int echoWords = 0;   // > 0: mark and words 1..echoWords-1 echoed; 0: 36 bytes are enough
    bool flush = false;  // RS-232 queues flushed before the request
    bool eventsFirst = false; // pending events processed before the request is built
    unsigned tcpWriteMs = tcpWriteTimeoutMs;
    double answerLimit = answerTimeout;
};

// The three beats of every exchange: build and send (the answer armed first), wait, check. A
// sequence over many links starts a frame on each and finishes it when PollAnswer says so.
void StartFrame(SensorLink &link, const FrameRequest &req);
LinkResult FinishFrame(SensorLink &link, const FrameRequest &req);
// Start, wait, finish.
LinkResult ExchangeFrame(SensorLink &link, const FrameRequest &req);

// Jobs that each run their own steps on their own link, all at once on the one event loop: a
// frame is sent as soon as the link's previous answer is in. `take` (may be empty) gets every
// good answer and returns false for one that is not what was asked. One job failing leaves the
// others running.
struct LinkJob {
    SensorLink *link = nullptr;
    std::vector<FrameRequest> steps;
    std::function<bool(const FrameRequest &, const SensorLink &)> take;
    LinkResult result;
};
void RunLinkJobs(std::vector<LinkJob> &jobs);

// ---- the sequences ----------------------------------------------------------------------------
// Reading the parameter set: CMD_LOAD_EEPROM first when from the EEPROM, two blocks, 31 rows.
std::vector<FrameRequest> ReadParaSteps(bool eeprom);
// Writing it: two blocks, 31 rows, CMD_STORE_EEPROM last when to the EEPROM.
std::vector<FrameRequest> WriteParaSteps(bool eeprom);
// Puts a parameter read answer (18 words) into a 247-word packet; false when it is not the
// answer to `req` (mark, code, block or row), the packet then unchanged.
bool TakeParaAnswer(const FrameRequest &req, const uint16_t *words, uint16_t *packet);

inline constexpr double framePause = 0.010; // from a data frame's answer to the next request
inline constexpr double storeEepromWait = 0.5;
inline constexpr double identPause = 0.1;
inline constexpr double thirdRootStartWait = 0.2;

// ---- operations --------------------------------------------------------------------------------
// The identification request; Identify sends CMD_AUTO_SEND 0 and pauses before it.
FrameRequest IdentifyRequest(const SensorLink &link);
LinkResult Identify(SensorLink &link, char text[37]);
// The whole set into packet[0..246]; stops at the first failed frame.
LinkResult ReadParameters(SensorLink &link, bool eeprom, uint16_t *packet);
// The set from link.packet; the EEPROM store wait follows CMD_STORE_EEPROM whatever it echoed.
LinkResult WriteParameters(SensorLink &link, bool eeprom);
// One data frame, words 0..17 as received.
LinkResult ReadDataFrame(SensorLink &link, uint16_t *words);
LinkResult ReadCalibration(SensorLink &link, uint16_t cf[3], uint16_t offsets[3]);
LinkResult WriteCalibFactors(SensorLink &link, const uint16_t cf[3]);
LinkResult WriteOffsets(SensorLink &link, const uint16_t offsets[3]);
LinkResult MeasureOffsets(SensorLink &link, uint16_t offsets[3]);
// The third-root table (data3rdRoot, computed first) to sensor address 0x1700.
LinkResult SendThirdRootTable(SensorLink &link);
// Switches the sensor to baud-rate index `index`; the port stays at its rate.
LinkResult SetSensorBaudrate(SensorLink &link, uint16_t index);
// CMD_AUTO_SEND with word 2 = 0, no answer awaited.
void StopAutoSending(SensorLink &link);
void Calc3rdRoot();
