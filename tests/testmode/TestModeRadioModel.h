// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ScriptedSerial.h"
#include "support/VirtualClock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lowband::testing {

using Frame = std::vector<std::uint8_t>;

// The radio's side of the test mode, in-process on a ScriptedSerial. A frame is
// what the tool sent back to back; a pause of a few byte periods ends it. Each
// frame is recorded and answered as the radio answers it.
class TestModeRadioModel {
public:
    TestModeRadioModel(VirtualClock& clock, ScriptedSerial& serial) : clock_(clock), serial_(serial) {
        serial_.onLineByte = [this](std::uint8_t b) { lineByte(b); };
        for (std::size_t i = 0; i < memory.size(); ++i) {
            memory[i] = static_cast<std::uint8_t>(i * 7);
        }
    }

    std::array<std::uint8_t, 1024> memory{};
    std::uint8_t bandCode = 0x01;
    std::string serviceString = "LOWBAND";
    bool silent = false;
    // Answers a frame instead of the usual reply when it returns one.
    std::function<std::optional<Frame>(const Frame&)> answerOverride;

    std::vector<Frame> frames; // every frame received, in order

    // The frames received from index `from` on.
    std::vector<Frame> framesFrom(std::size_t from) const {
        return {frames.begin() + static_cast<long>(std::min(from, frames.size())), frames.end()};
    }

private:
    void lineByte(std::uint8_t b) {
        pending_.push_back(b);
        const int generation = ++generation_;
        clock_.at(clock_.nowMicroseconds() + 3 * serial_.bytePeriodUs, [this, generation] {
            if (generation == generation_) {
                frameEnded();
            }
        });
    }

    void frameEnded() {
        Frame frame;
        frame.swap(pending_);
        frames.push_back(frame);
        if (silent) {
            return;
        }
        std::optional<Frame> answer;
        if (answerOverride) {
            answer = answerOverride(frame);
        }
        if (!answer) {
            answer = usualAnswer(frame);
        }
        if (!answer->empty()) {
            serial_.reply(*answer, 500);
        }
    }

    Frame usualAnswer(const Frame& frame) const {
        const Frame ack{0x06};
        if (frame == Frame{0x02}) {
            return {0x50, 0x4C, 0x42, 0x34, 0x37, bandCode, 0x00, 0x00};
        }
        if (frame.size() == 4 && frame[0] == 0x52) {
            const std::size_t address = static_cast<std::size_t>(frame[1] << 8 | frame[2]);
            Frame block{0x57, frame[1], frame[2], 0x08};
            block.insert(block.end(), memory.begin() + static_cast<long>(address),
                         memory.begin() + static_cast<long>(address + 8));
            return block;
        }
        if (frame.size() == 2) {
            switch (frame[0]) {
            case 'B':
                return {0x62, 0x4E, 0x06};
            case 'M':
            case 'm':
                return {0x47, 0x00, 0x06};
            default:
                break;
            }
        }
        if (frame.size() == serviceString.size() && frame[0] != 0x02 &&
            !std::equal(serviceString.begin(), serviceString.end(), frame.begin())) {
            return {};
        }
        return ack;
    }

    VirtualClock& clock_;
    ScriptedSerial& serial_;
    Frame pending_;
    int generation_ = 0;
};

} // namespace lowband::testing
