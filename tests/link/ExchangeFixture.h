// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RadioModel.h"
#include "RecordingListener.h"
#include "radio/RadioImage.h"
#include "support/ScriptedSerial.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace lowband::testing {

using Bytes = std::vector<std::uint8_t>;

// What a read or write exchange runs against: the virtual clock, a line of
// 1 ms a byte with the radio model on it, and a listener that records.
class ExchangeFixture : public ::testing::Test {
protected:
    ExchangeFixture() { serial.bytePeriodUs = 1000; }

    // An expected conversation, frame by frame; the times are not compared.
    struct Dialogue {
        std::vector<RadioModel::Frame> frames;
        void tool(Bytes bytes) { frames.push_back({true, std::move(bytes), 0, 0}); }
        void radio(Bytes bytes) { frames.push_back({false, std::move(bytes), 0, 0}); }
    };

    // The opening of both exchanges: 02 'PROGRAM' -> 06; 02 -> identification; 06 -> 06.
    static Dialogue opening(const Bytes& identification) {
        Dialogue d;
        d.tool({0x02, 0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D});
        d.radio({0x06});
        d.tool({0x02});
        d.radio(identification);
        d.tool({0x06});
        d.radio({0x06});
        return d;
    }

    // command AH AL 08, where AH AL = block * 8, high byte first.
    static Bytes addressed(std::uint8_t command, int block) {
        return {command, static_cast<std::uint8_t>(block * 8 >> 8),
                static_cast<std::uint8_t>(block * 8 & 0xFF), 0x08};
    }

    // 57 AH AL 08 D0..D7: a read's data reply, and a write's frame.
    static Bytes dataFrame(int block, const RadioImage& memory) {
        Bytes frame = addressed(0x57, block);
        for (auto b : memory.block(block)) {
            frame.push_back(b);
        }
        return frame;
    }

    VirtualClock clock;
    ScriptedSerial serial{clock};
    RadioModel radio{clock, serial};
    RecordingListener listener{clock};
    RadioImage image;
};

// One answer replaced, and whether the exchange still succeeds.
struct AnswerCase {
    const char* name;
    int frame; // the tool's frame whose answer is replaced
    Bytes answer;
    bool succeeds;
};

// Names the case in a failure instead of dumping its bytes.
inline void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace lowband::testing
