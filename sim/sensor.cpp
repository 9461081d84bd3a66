/*
 * Simulates the sensor's side of the frame protocol. Respond takes one unpacked request, chooses
 * by the command in word 1, changes the sensor's state (RAM and EEPROM parameter words,
 * calibration factors and offsets, the root table, the baud index) and returns the answer bytes,
 * or an empty string when no answer is sent. Measure builds a virtual measurement from the chosen
 * target with slow drift and noise, passes it through the sensor's correction, and classifies it
 * against the teach table in RAM. DataFrame packs that measurement. PackFrame and UnpackFrame
 * convert between 16-bit words and high-byte-first bytes.
 */
#include "sim/sensor.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {

struct Rgb { int r, g, b; };

// Corrected signals of the targets at power 500, gain AMP4. Target 3 is too dark for INTLIM.
constexpr Rgb kTargets[] = {
    {3000, 900, 700},   // red
    {800, 2800, 1000},  // green
    {700, 1100, 3000},  // blue
    {60, 50, 40},       // dark
    {3300, 3300, 3200}, // white
};

// Added to every raw channel and reproduced, with noise, by C_CALC_OFFSET. Once those offsets are
// stored, the correction removes them again.
constexpr int kDarkOffset[3] = {21, 18, 25};

// The cast truncates toward zero, and the result is then held in the 12-bit range 0..4095.
int Clamp12(double v) { return std::clamp(static_cast<int>(v), 0, 4095); }

// Colour coordinates by calculation mode: 0/2 chromaticity X/Y and mean intensity,
// 1/3 opponent coordinates s/i and maximum M.
void Coordinates(int calcmode, int r, int g, int b, int *x, int *y, int *m)
{
    // At least 1, so a black signal does not divide by zero.
    const double sum = std::max(1, r + g + b);
    if (calcmode == 1 || calcmode == 3) {
        *x = Clamp12(2048 + 2047.0 * (r - g) / sum);
        *y = Clamp12(2048 + 2047.0 * (r + g - 2.0 * b) / (2.0 * sum));
        *m = std::max({r, g, b});
    } else {
        *x = Clamp12(4095.0 * r / sum);
        *y = Clamp12(4095.0 * g / sum);
        *m = (r + g + b) / 3;
    }
}

} // namespace

int TargetCount() { return static_cast<int>(std::size(kTargets)); }

std::string PackFrame(const Frame &w)
{
    std::string out(kFrameBytes, '\0');
    for (int k = 0; k < kFrameWords; ++k) {
        // High byte first: 0x00AA becomes the bytes 0x00, 0xAA.
        out[2 * k] = static_cast<char>(w[k] >> 8);
        out[2 * k + 1] = static_cast<char>(w[k] & 0xFF);
    }
    return out;
}

Frame UnpackFrame(const char *bytes)
{
    Frame w{};
    for (int k = 0; k < kFrameWords; ++k)
        w[k] = static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * k]) << 8 | static_cast<uint8_t>(bytes[2 * k + 1]));
    return w;
}

Sensor::Sensor()
{
    auto &p = ram;
    p[P_POWER] = 500;
    p[P_PMODE] = 0;
    p[P_AVERAGE] = 4;
    p[P_EVALMODE] = 1;
    p[P_HOLD255] = 0;
    p[P_INTLIM] = 100;
    p[P_MAXVECNO] = kRows;
    p[P_OUTMODE] = 1;
    p[P_TRIGGER] = 0;
    p[P_EXTEACH] = 0;
    p[P_CALCMODE] = 0;
    p[P_DYNWINLO] = 1000;
    p[P_DYNWINHI] = 3000;
    p[P_COLORGROUP] = 0;
    p[P_LEDMODE] = 0;
    p[P_GAIN] = 3;
    p[P_INTEGRAL] = 1;
    // Rows 0..2 are taught with the red, green and blue targets, so a fresh sensor classifies.
    for (int row = 0; row < kRows; ++row) {
        // Each row has 7 words. In 2-D modes w[0]/w[1] are the taught X/Y, w[2] the distance
        // limit, w[3] the intensity and w[4] its band. w[5] is the row's group.
        uint16_t *w = &p[P_TABLE + 7 * row];
        if (row < 3) {
            const Rgb &t = kTargets[row];
            int x, y, m;
            // For red, sum 4600: X = 4095·3000/4600 = 2670, Y = 4095·900/4600 = 801, intensity
            // 1533.
            Coordinates(0, t.r, t.g, t.b, &x, &y, &m);
            w[0] = x; w[1] = y; w[2] = 60; w[3] = m; w[4] = 400;
        }
        w[5] = row;
    }
    // EEPROM starts equal to RAM, so C_LOAD_EEPROM restores these defaults.
    eeprom = ram;
}

void Sensor::SetTarget(int t) { target_ = std::clamp(t, 0, TargetCount() - 1); }

int Sensor::Noise(int amplitude)
{
    // This is a linear congruential step. With amplitude 3 the high bits modulo 7 give 0..6, which
    // becomes −3..3.
    noise_ = noise_ * 1103515245u + 12345u;
    return static_cast<int>((noise_ >> 16) % (2 * amplitude + 1)) - amplitude;
}

Measurement Sensor::Measure(double seconds)
{
    Measurement m{};
    const Rgb &t = kTargets[target_];
    // LED mode 3 gives zero signal. Power scales linearly, and each gain step above 3 multiplies
    // by 1.6, so the default gain 3 gives a factor of 1.
    double scale = ram[P_LEDMODE] == 3 ? 0.0 : ram[P_POWER] / 500.0;
    scale *= std::pow(1.6, static_cast<int>(ram[P_GAIN] % 8) - 3);
    // ±1.5% over a 10 s period. Blue is divided by it while red and green are multiplied, so the
    // hue moves and not only the brightness.
    const double drift = 1.0 + 0.015 * std::sin(seconds * 2 * M_PI / 10.0);
    const int sig[3] = {Clamp12(t.r * scale * drift + Noise(3)), Clamp12(t.g * scale * drift + Noise(3)),
                        Clamp12(t.b * scale / drift + Noise(3))};
    int raw[3];
    for (int c = 0; c < 3; ++c)
        raw[c] = Clamp12(sig[c] * 1024.0 / std::max<int>(1, cf[c]) + kDarkOffset[c]);
    // The sensor's own correction: dark offset off, then white-light factor.
    int corr[3];
    for (int c = 0; c < 3; ++c)
        corr[c] = Clamp12((raw[c] - static_cast<int>(offset[c])) * static_cast<double>(cf[c]) / 1024.0);
    m.r = corr[0]; m.g = corr[1]; m.b = corr[2];
    m.rawR = raw[0]; m.rawG = raw[1]; m.rawB = raw[2];
    const int calcmode = ram[P_CALCMODE];
    Coordinates(calcmode, m.r, m.g, m.b, &m.x, &m.y, &m.intensity);
    // 352 ± 8 over a 60 s period.
    m.temp = 352 + static_cast<int>(std::lround(8 * std::sin(seconds * 2 * M_PI / 60.0)));
    m.trigger = trigger_;

    // 255 means no class and no group, and deltaC −1 means no distance. The frame carries −1 as
    // 65535.
    m.col = 255;
    m.group = 255;
    m.deltaC = -1;
    // Too dark to classify: the dark target with the default limit of 100 stops here.
    if (m.intensity < ram[P_INTLIM])
        return m;
    const int rows = std::min<int>(ram[P_MAXVECNO], kRows);
    const int eval = ram[P_EVALMODE];
    const bool threeD = calcmode == 2 || calcmode == 3;
    double best = 1e9;
    double lastDist = -1;
    for (int row = 0; row < rows; ++row) {
        const uint16_t *w = &ram[P_TABLE + 7 * row];
        const double dx = m.x - w[0], dy = m.y - w[1];
        double dist;
        bool hit;
        if (threeD) {
            const double di = m.intensity - w[2];
            dist = std::sqrt(dx * dx + dy * dy + di * di);
            hit = dist <= w[3];
        } else {
            dist = std::sqrt(dx * dx + dy * dy);
            const bool intOk = std::abs(m.intensity - w[3]) <= w[4];
            // In 2-D the intensity band must always hold. Evaluation mode 2 drops the distance
            // limit, so the nearest row in its band wins.
            hit = intOk && (dist <= w[2] || eval == 2); // MIN DIST: nearest row within its intensity band
        }
        lastDist = dist;
        // Mode 0 keeps the first row that hits; the other modes keep the nearest hit.
        if (hit && (eval == 0 ? m.col == 255 : dist < best)) {
            best = dist;
            m.col = row;
            m.deltaC = static_cast<int>(dist);
        }
    }
    if (m.col == 255) {
        // In mode 0 without a hit, deltaC is the distance to the last row checked, capped at
        // 32767.
        if (eval == 0 && lastDist >= 0)
            m.deltaC = std::min(32767, static_cast<int>(lastDist));
        return m;
    }
    // With colour groups on, the matched row's word 5 is sent as the group; otherwise the row
    // number is.
    m.group = ram[P_COLORGROUP] ? ram[P_TABLE + 7 * m.col + 5] : m.col;
    return m;
}

std::string Sensor::DataFrame(double seconds)
{
    const Measurement m = Measure(seconds);
    Frame w{};
    w[0] = kAnswerMark;
    w[1] = C_GET_DATA;
    const int v[] = {m.r, m.g, m.b, m.x, m.y, m.intensity, m.col, m.rawR, m.rawG, m.rawB,
                     m.temp, m.group, m.trigger, m.deltaC};
    // The 14 values fill words 2..15 in this order, and negatives wrap to 16-bit values.
    for (int k = 0; k < 14; ++k)
        w[2 + k] = static_cast<uint16_t>(v[k]);
    return PackFrame(w);
}

std::string Sensor::Respond(const Frame &req, double seconds, int *autoSend)
{
    Frame a = req; // every answer not listed below is the echo
    a[0] = kAnswerMark;
    const int cmd = req[1];
    switch (cmd) {
    case C_WRITE_PARA:
        if (req[2] == 1 || req[2] == 2)
            std::copy(req.begin() + 3, req.end(), ram.begin() + (req[2] == 1 ? 0 : 15));
        break;
    case C_WRITE_ROW:
        if (req[2] < kRows)
            std::copy(req.begin() + 3, req.begin() + 10, ram.begin() + P_TABLE + 7 * req[2]);
        break;
    case C_READ_PARA:
        a.fill(0);
        a[0] = kAnswerMark; a[1] = cmd; a[2] = req[2];
        // Exactly 15 words are sent per block. An unknown block answers with zeros after its
        // number.
        if (req[2] == 1 || req[2] == 2)
            std::copy_n(ram.begin() + (req[2] == 1 ? 0 : 15), 15, a.begin() + 3);
        break;
    case C_READ_ROW:
        a.fill(0);
        a[0] = kAnswerMark; a[1] = cmd; a[2] = req[2];
        if (req[2] < kRows)
            std::copy_n(ram.begin() + P_TABLE + 7 * req[2], 7, a.begin() + 3);
        break;
    case C_GET_DATA:
        return DataFrame(seconds);
    case C_STORE_EEPROM: eeprom = ram; break;
    case C_LOAD_EEPROM: ram = eeprom; break;
    case C_IDENTIFY: {
        // Sent as raw text, cut or padded with zeros to one frame length, not as packed words.
        std::string text = ident.substr(0, kFrameBytes);
        text.resize(kFrameBytes, '\0');
        return text;
    }
    case C_WRITE_CF: std::copy_n(req.begin() + 2, 3, cf.begin()); break;
    case C_WRITE_OFFSET: std::copy_n(req.begin() + 2, 3, offset.begin()); break;
    case C_READ_CALIB:
        a.fill(0);
        a[0] = kAnswerMark; a[1] = cmd;
        std::copy(cf.begin(), cf.end(), a.begin() + 2);
        std::copy(offset.begin(), offset.end(), a.begin() + 5);
        break;
    case C_CALC_OFFSET:
        a.fill(0);
        a[0] = kAnswerMark; a[1] = cmd;
        for (int c = 0; c < 3; ++c) {
            offset[c] = static_cast<uint16_t>(kDarkOffset[c] + Noise(2));
            a[2 + c] = offset[c];
        }
        break;
    case C_AUTO_SEND:
        *autoSend = req[2] ? 1 : 0;
        // No answer at all; only the caller's auto-send flag changes.
        return std::string();
    case C_ROOT_START: rootStart = req[2]; break;
    case C_ROOT_BLOCK: {
        // Word 2 is the start address, which kRootBase maps to the table index. Word 3 is the
        // count, at most 14, which is what fits from word 4 to the frame's end. Words outside the
        // table are dropped.
        const int n = std::min<int>(req[3], 14);
        for (int i = 0; i < n; ++i) {
            const int at = req[2] - kRootBase + i;
            if (at >= 0 && at < kRootWords)
                root[at] = req[4 + i];
        }
        break;
    }
    case C_SET_BAUDRATE: baudIndex = req[2]; break;
    default: break;
    }
    return PackFrame(a);
}

} // namespace sim
