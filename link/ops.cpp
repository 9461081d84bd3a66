/*
 * Runs request and answer exchanges with the sensor over a SensorLink. StartFrame builds and sends
 * one request, FinishFrame classifies the answer by byte count and echo, and ExchangeFrame joins
 * them around a blocking wait. RunSteps chains exchanges on one link. RunLinkJobs interleaves step
 * lists over several links, each step with its own deadline. The sequences and operations built on
 * top decide, for each request, how many words the echo must match and whether the link is flushed
 * first. Every started request stores its code in order, which CheckEcho reads.
 */
#include "link/ops.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "link/hooks.h"
#include "platform/events.h"

namespace {

// Slightly below 1/3 on purpose: the sensor's table has perfect cubes one below their root
// (64 -> 3999); an exact cube root would not match it.
const double thirdRootExponent = 0.3333333333333333;
const double thirdRootStep = 16.0; // table entry i is the root of 16 * i

// How many leading words of a request its answer must echo (answer mark, then words 1..n-1).
const int echoNone = 0;                    // any answer of 36 bytes is taken
const int echoCode = 2;                    // the command code
const int echoBaudIndex = 3;               // the code and the baud-rate index
const int echoCalibWords = 5;              // the code and the three words sent
const int echoRow = 2 + anzRowWords;       // the code and the row's words
const int echoBlock = anzframe;            // the whole parameter block

FrameRequest Request(uint16_t code, uint16_t index, int echoWords, bool flush = false)
{
    FrameRequest r;
    r.code = code;
    r.index = index;
    r.echoWords = echoWords;
    r.flush = flush;
    return r;
}

LinkResult Failed(LinkFailure why, int frame, const FrameRequest &req, int got)
{
    LinkResult r;
    r.failure = why;
    r.frame = frame;
    r.code = req.code;
    // For the third-root frames the reported index is the sensor address held in value, not the
    // table position.
    r.index = req.code == CMD_3RDROOT_BLOCK || req.code == CMD_3RDROOT_START ? req.value : req.index;
    r.got = got;
    return r;
}

// Runs the steps in order, stopping at the first failure; `take` (may be null) gets each answer.
template <class Take> LinkResult RunSteps(SensorLink &link, const std::vector<FrameRequest> &steps, Take take)
{
    LinkResult r;
    // r starts out ok, so the loop runs until a step fails or every step is done.
    for (size_t i = 0; i < steps.size() && r.ok(); ++i) {
        if (link.onStep)
            link.onStep(int(i) + 1, int(steps.size()));
        r = ExchangeFrame(link, steps[i]);
        // An answer that passes its checks but that take rejects becomes LINK_REFUSED, with all 36
        // bytes counted as received.
        if (r.ok() && !take(steps[i]))
            r = Failed(LINK_REFUSED, 0, steps[i], frameBytes);
        if (!r.ok())
            r.frame = int(i) + 1;
    }
    // onStep(0, 0) marks the end of the sequence, whether it succeeded or failed.
    if (link.onStep)
        link.onStep(0, 0);
    return r;
}

bool TakeNothing(const FrameRequest &)
{
    return true;
}

// A read answer's words 2.. once it came.
void AnswerWords(const SensorLink &link, uint16_t *words)
{
    UnpackWords(link.readBuf, words);
}

} // namespace

const char *CommandName(uint16_t code)
{
    switch (code) {
    case CMD_WRITE_PARA: return "write block";
    case CMD_WRITE_ROW: return "write row";
    case CMD_READ_PARA: return "read block";
    case CMD_READ_ROW: return "read row";
    case CMD_GET_DATA: return "data";
    case CMD_STORE_EEPROM: return "store EEPROM";
    case CMD_IDENTIFY: return "identify";
    case CMD_LOAD_EEPROM: return "load EEPROM";
    case CMD_WRITE_CF: return "write factors";
    case CMD_WRITE_OFFSET: return "write offsets";
    case CMD_READ_CALIB: return "read calibration";
    case CMD_CALC_OFFSET: return "measure offsets";
    case CMD_AUTO_SEND: return "auto send";
    case CMD_3RDROOT_START: return "third-root start";
    case CMD_3RDROOT_BLOCK: return "third-root block";
    case CMD_SET_BAUDRATE: return "set baud rate";
    default: return "command";
    }
}

std::string LinkResultText(const LinkResult &r)
{
    if (r.ok())
        return "ok";
    char where[96];
    // Only these codes print their index, for example "frame 3 (read row 0)".
    const bool indexed = r.code == CMD_WRITE_PARA || r.code == CMD_WRITE_ROW || r.code == CMD_READ_PARA ||
                         r.code == CMD_READ_ROW || r.code == CMD_3RDROOT_BLOCK || r.code == CMD_SET_BAUDRATE;
    if (indexed)
        std::snprintf(where, sizeof where, "frame %d (%s %u)", r.frame, CommandName(r.code), unsigned(r.index));
    else
        std::snprintf(where, sizeof where, "frame %d (%s)", r.frame, CommandName(r.code));
    std::string why;
    switch (r.failure) {
    case LINK_TIMEOUT: why = "no answer (time-out)"; break;
    case LINK_SHORT: why = "short answer, " + std::to_string(r.got) + " of 36 bytes (time-out)"; break;
    case LINK_LONG: why = "long answer, " + std::to_string(r.got) + " bytes instead of 36"; break;
    case LINK_WRONG_MARK: why = "refused: wrong answer mark"; break;
    case LINK_WRONG_ECHO: why = "refused: wrong echo"; break;
    case LINK_REFUSED: why = "refused: the answer is not the one asked for"; break;
    case LINK_CLOSED: why = "the connection was closed"; break;
    case LINK_BUSY: why = "not sent: another exchange is waiting for its answer"; break;
    default: break;
    }
    return std::string(where) + ": " + why;
}

void StartFrame(SensorLink &link, const FrameRequest &req)
{
    // With eventsFirst, pending UI events are handled before this request's buffer is built.
    if (req.eventsFirst)
        ProcessSystemEvents();
    order = req.code;
    BuildRequest(link.writeBuf, FrameSource{link.packet, link.cf, link.offsets}, req.code, req.index, req.value,
                 req.count);
    // The flush comes after the build and before the answer is armed, so leftover bytes are
    // dropped before the wait begins.
    if (req.flush)
        FlushLink(link);
    ArmAnswer(link);
    SendFrame(link, req.tcpWriteMs);
}

LinkResult FinishFrame(SensorLink &link, const FrameRequest &req)
{
    const bool tcp = link.protocol == PROTOCOL_TCP;
    // On TCP the received count is derived from the bytesToRead countdown; otherwise dataSize
    // holds it.
    const int got = tcp ? frameBytes - link.bytesToRead : link.dataSize;
    // Too few bytes: a closed TCP connection is reported first, then a short answer if any byte
    // arrived, else a time-out. A negative bytesToRead means more than 36 bytes came.
    if (link.bytesToRead > 0) {
        if (tcp && link.tcpcon == 0)
            return Failed(LINK_CLOSED, 0, req, got);
        return Failed(got > 0 ? LINK_SHORT : LINK_TIMEOUT, 0, req, got);
    }
    if (link.bytesToRead < 0)
        return Failed(LINK_LONG, 0, req, got);
    // echoWords 0 skips the check. A failed check counts as a wrong mark when bytes 0..1 are not
    // 0x00 and answerMark, and as a wrong echo otherwise.
    if (req.echoWords > 0 && !EchoMatches(link.readBuf, frameBytes, link.writeBuf, req.echoWords))
        return Failed(link.readBuf[0] != 0x00 || link.readBuf[1] != answerMark ? LINK_WRONG_MARK : LINK_WRONG_ECHO, 0,
                      req, got);
    return {};
}

LinkResult ExchangeFrame(SensorLink &link, const FrameRequest &req)
{
    StartFrame(link, req);
    if (link.requestRefused)
        return Failed(LINK_BUSY, 1, req, 0); // nothing was sent; the exchange that waits goes on

    WaitAnswer(link, req.answerLimit);
    LinkResult r = FinishFrame(link, req);
    // A single exchange is reported as frame 1; the sequence runners overwrite this.
    r.frame = 1;
    // Exactly one of onFailure or onSuccess runs per exchange that was sent, once its result is
    // known.
    if (!r.ok() && link.onFailure)
        link.onFailure();
    else if (r.ok() && link.onSuccess)
        link.onSuccess();
    return r;
}

void CheckEcho(int n)
{
    // Works on the window's mainLink and judges the answer against the code kept in order by the
    // request that was just written.
    ArmAnswer();
    WaitAnswer(answerTimeout);
    if (requestRefused) {
        comecho = 0;
        return;
    }
    FrameRequest req;
    req.code = order;
    req.echoWords = n;
    // comecho is 1 for a good answer and 0 otherwise, including a refused request.
    comecho = FinishFrame(mainLink, req).ok() ? 1 : 0;
    if (!comecho)
        SetPopupTimeout();
    else
        ShowLinkWorks();
}

void RunLinkJobs(std::vector<LinkJob> &jobs)
{
    struct Running {
        LinkJob *job;
        size_t next = 0;
        double deadline = 0;
    };
    std::vector<Running> running;
    for (LinkJob &job : jobs) {
        job.result = {};
        if (job.steps.empty())
            continue;
        StartFrame(*job.link, job.steps[0]);
        // Every job's first frame goes out before any answer is awaited, so the links work side by
        // side. A job with no steps keeps its cleared result.
        running.push_back({&job, 0, Timer() + job.steps[0].answerLimit});
    }
    while (!running.empty()) {
        // The earliest deadline bounds the wait, so no step overruns its limit by much more than a
        // millisecond.
        double soonest = running[0].deadline;
        for (const Running &r : running)
            soonest = std::min(soonest, r.deadline);
        bool anyDone = false;
        // If no link has an answer yet, events are awaited until the soonest deadline.
        for (const Running &r : running)
            anyDone = anyDone || PollAnswer(*r.job->link);
        if (!anyDone && soonest > Timer())
            WaitForEvents(soonest - Timer() + 0.001);
        for (size_t i = 0; i < running.size();) {
            Running &r = running[i];
            SensorLink &link = *r.job->link;
            // A step ends once its answer is in or its deadline has passed; FinishFrame then tells
            // which.
            if (!PollAnswer(link) && Timer() <= r.deadline) {
                ++i;
                continue;
            }
            EndAnswerWait(link);
            const FrameRequest &step = r.job->steps[r.next];
            LinkResult res = FinishFrame(link, step);
            if (res.ok() && r.job->take && !r.job->take(step, link))
                res = Failed(LINK_REFUSED, 0, step, frameBytes);
            // A job leaves the list at its first failure or after its last step. The next job
            // moves into the erased slot, so i is not advanced.
            if (!res.ok() || ++r.next == r.job->steps.size()) {
                // Example: a failure while r.next is 2, the third step, gives frame 3. A finished
                // job gets frame 0.
                res.frame = res.ok() ? 0 : int(r.next) + 1;
                r.job->result = res;
                running.erase(running.begin() + long(i));
                continue;
            }
            StartFrame(link, r.job->steps[r.next]);
            // Each step's deadline counts from its own send.
            r.deadline = Timer() + r.job->steps[r.next].answerLimit;
            ++i;
        }
    }
}

// ---- sequences ----------------------------------------------------------------------------------

std::vector<FrameRequest> ReadParaSteps(bool eeprom)
{
    std::vector<FrameRequest> steps;
    if (eeprom) {
        // With eeprom the sensor first loads its stored set, and only the code has to echo.
        FrameRequest load = Request(CMD_LOAD_EEPROM, 0, echoCode, true);
        load.tcpWriteMs = tcpWriteTimeoutMs;
        steps.push_back(load);
    }
    for (uint16_t block = 1; block <= 2; ++block)
        steps.push_back(Request(CMD_READ_PARA, block, echoNone, true));
    for (uint16_t r = 0; r < anzVec; ++r)
        steps.push_back(Request(CMD_READ_ROW, r, echoNone, true));
    return steps;
}

std::vector<FrameRequest> WriteParaSteps(bool eeprom)
{
    std::vector<FrameRequest> steps;
    for (uint16_t block = 1; block <= 2; ++block)
        steps.push_back(Request(CMD_WRITE_PARA, block, echoBlock, block == 1));
    for (uint16_t r = 0; r < anzVec; ++r) {
        steps.push_back(Request(CMD_WRITE_ROW, r, echoRow));
        // Each row write handles pending events first, so the window stays responsive through the
        // rows.
        steps.back().eventsFirst = true;
    }
    if (eeprom)
        steps.push_back(Request(CMD_STORE_EEPROM, 0, echoCode));
    return steps;
}

bool TakeParaAnswer(const FrameRequest &req, const uint16_t *w, uint16_t *packet)
{
    if (req.code == CMD_LOAD_EEPROM)
        return true;
    if (!ParaAnswerFits(w, req.code, req.index))
        return false;
    if (req.code == CMD_READ_PARA)
        std::memcpy(packet + (req.index == 1 ? 0 : anzframe - 3), w + 3, (anzframe - 3) * sizeof *w);
    else
        std::memcpy(packet + ppRowStart + anzRowWords * req.index, w + 3, anzRowWords * sizeof *w);
    return true;
}

// ---- operations ---------------------------------------------------------------------------------

void StopAutoSending(SensorLink &link)
{
    // An auto-send request with index 0, sent after a flush and with no wait for an answer.
    BuildRequest(link.writeBuf, FrameSource{link.packet, link.cf, link.offsets}, CMD_AUTO_SEND, 0, 0, 0);
    FlushLink(link);
    SendFrame(link);
}

FrameRequest IdentifyRequest(const SensorLink &link)
{
    FrameRequest req = Request(CMD_IDENTIFY, 0, echoNone, true);
    req.tcpWriteMs = identTcpWriteTimeoutMs;
    // Over TCP the identification answer gets its own, separate limit.
    req.answerLimit = link.protocol == PROTOCOL_TCP ? identAnswerTimeoutTcp : answerTimeout;
    return req;
}

LinkResult Identify(SensorLink &link, char text[37])
{
    StopAutoSending(link);
    DelayWithEvents(identPause); // lets a sensor that was sending by itself fall silent
    LinkResult r = ExchangeFrame(link, IdentifyRequest(link));
    if (r.ok()) {
        // The raw 36 answer bytes are taken as the text, with a terminator added at byte 36.
        std::memcpy(text, link.readBuf, 36);
        text[36] = '\0';
    }
    return r;
}

LinkResult ReadParameters(SensorLink &link, bool eeprom, uint16_t *packet)
{
    // Each answer is unpacked and handed to TakeParaAnswer, so a mismatched block or row stops the
    // sequence as LINK_REFUSED.
    return RunSteps(link, ReadParaSteps(eeprom), [&](const FrameRequest &req) {
        uint16_t words[anzframe];
        AnswerWords(link, words);
        return TakeParaAnswer(req, words, packet);
    });
}

LinkResult WriteParameters(SensorLink &link, bool eeprom)
{
    const LinkResult r = RunSteps(link, WriteParaSteps(eeprom), TakeNothing);
    // The wait is skipped only when a step before the store frame failed.
    if (eeprom && (r.ok() || r.code == CMD_STORE_EEPROM))
        DelayWithEvents(storeEepromWait); // the sensor stores the set now, whatever the echo said
    return r;
}

LinkResult ReadDataFrame(SensorLink &link, uint16_t *words)
{
    const LinkResult r = ExchangeFrame(link, Request(CMD_GET_DATA, 0, echoNone, true));
    if (r.ok())
        AnswerWords(link, words);
    return r;
}

LinkResult ReadCalibration(SensorLink &link, uint16_t cf[3], uint16_t offsets[3])
{
    const LinkResult r = ExchangeFrame(link, Request(CMD_READ_CALIB, 0, echoNone, true));
    if (r.ok()) {
        uint16_t w[anzframe];
        AnswerWords(link, w);
        for (int c = 0; c < 3; c++) {
            // Answer words 2..4 hold the factors and words 5..7 the offsets.
            cf[c] = w[2 + c];
            offsets[c] = w[5 + c];
        }
    }
    return r;
}

LinkResult WriteCalibFactors(SensorLink &link, const uint16_t cf[3])
{
    // The factors are stored in the link first because BuildRequest reads them from link.cf.
    std::memcpy(link.cf, cf, sizeof link.cf);
    return ExchangeFrame(link, Request(CMD_WRITE_CF, 0, echoCalibWords, true));
}

LinkResult WriteOffsets(SensorLink &link, const uint16_t offsets[3])
{
    // The offsets are stored in the link first because BuildRequest reads them from link.offsets.
    std::memcpy(link.offsets, offsets, sizeof link.offsets);
    return ExchangeFrame(link, Request(CMD_WRITE_OFFSET, 0, echoCode, true));
}

LinkResult MeasureOffsets(SensorLink &link, uint16_t offsets[3])
{
    const LinkResult r = ExchangeFrame(link, Request(CMD_CALC_OFFSET, 0, echoNone, true));
    if (r.ok()) {
        uint16_t w[anzframe];
        AnswerWords(link, w);
        for (int c = 0; c < 3; c++)
            offsets[c] = w[2 + c];
    }
    return r;
}

void Calc3rdRoot()
{
    double x = 0.0;
    for (int i = 0; i < anz3rdRoot; i++) {
        double v = 1000.0 * std::pow(x, thirdRootExponent);
        // Example: i = 1 gives x = 16 and v ≈ 2519.8, which truncates to 2519. The last entry, i =
        // 255, is the root of 4080 and is about 15980.
        data3rdRoot[i] = static_cast<uint16_t>(v);
        x += thirdRootStep;
    }
}

LinkResult SendThirdRootTable(SensorLink &link)
{
    Calc3rdRoot();
    FrameRequest start = Request(CMD_3RDROOT_START, 0, echoCode, true);
    start.value = addr3rdRoot;
    LinkResult r = ExchangeFrame(link, start);
    if (!r.ok())
        return r;
    DelayNoEvents(thirdRootStartWait); // the sensor needs it after the start frame
    int frame = 1;
    // The 256 words go out in 18 blocks of 14 and a last block of 4, so 19 block frames follow the
    // start frame.
    for (int first = 0; first < anz3rdRoot; first += max3rdRootBlock) {
        const int n = anz3rdRoot - first < max3rdRootBlock ? anz3rdRoot - first : max3rdRootBlock;
        // Echoed: mark, code, address, count and the n values.
        FrameRequest block = Request(CMD_3RDROOT_BLOCK, static_cast<uint16_t>(first), n + 4);
        // value carries the sensor address of the block; index is the table position BuildRequest
        // reads from.
        block.value = static_cast<uint16_t>(addr3rdRoot + first);
        block.count = static_cast<uint16_t>(n);
        r = ExchangeFrame(link, block);
        ++frame;
        if (!r.ok()) {
            // The start frame counts as frame 1, so the first block is frame 2.
            r.frame = frame;
            return r;
        }
    }
    return {};
}

LinkResult SetSensorBaudrate(SensorLink &link, uint16_t index)
{
    return ExchangeFrame(link, Request(CMD_SET_BAUDRATE, index, echoBaudIndex, true));
}
