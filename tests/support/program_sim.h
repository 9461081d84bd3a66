#pragma once
// The program's real panels linked over TCP/IP to a tinctor-sim of the test's own.
// (The including test also includes support/sim_process.cpp, as the test programs do.)
#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>
#include <vector>

#include "link/transport.h"
#include "support/program_panels.h"
#include "support/sim_process.h"

class ProgramWithSim : public ::testing::Test {
protected:
    ProgramPanels program;
    SimProcess sim;

    void SetUp() override
    {
        ASSERT_TRUE(program.started);
        sim.onFailure = [](const QString &m) { ADD_FAILURE() << m.toStdString(); };
        ASSERT_TRUE(sim.Start(true, false)) << sim.error.toStdString();
        ASSERT_TRUE(ConnectTcp(sim.tcpPort)) << szStatus;
    }
    void TearDown() override { answerTimeout = answerTimeoutDefault; }

    // For tests that need a time-out but not its length: they need not wait out the real one.
    static void ShortenAnswerTimeout() { answerTimeout = 1.0; }

    // The frames the sim received (tx = false) or sent, as 18 words each.
    std::vector<std::vector<uint16_t>> Frames(bool tx)
    {
        std::vector<std::vector<uint16_t>> out;
        for (const SimFrame &f : sim.Log()) {
            if (f.tx != tx)
                continue;
            std::vector<uint16_t> w;
            for (int k = 0; k + 1 < f.bytes.size(); k += 2)
                w.push_back(uint16_t(uint8_t(f.bytes[k]) << 8 | uint8_t(f.bytes[k + 1])));
            out.push_back(w);
        }
        return out;
    }

    // "dump ram" / "dump eeprom": the sensor's 247 parameter words.
    std::vector<uint16_t> Dump(const char *memory)
    {
        std::vector<uint16_t> words;
        for (const QString &line : sim.Control(QString("dump ") + memory))
            for (const QString &w : line.split(' ', Qt::SkipEmptyParts))
                words.push_back(uint16_t(w.toUInt()));
        return words;
    }
};
