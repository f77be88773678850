// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "support/ScriptedSerial.h"
#include "support/VirtualClock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lowband::testing {

// The radio's side of the clone exchanges, in process, on a ScriptedSerial.
// It recognises the tool's frames byte by byte as they leave the line and
// answers each one. Every frame in both directions is kept in `dialogue`, so a
// test can compare the whole conversation. `alter` may replace or drop (nullopt)
// any answer, by the index of the tool's frame it answers.
class RadioModel {
public:
    struct Frame {
        bool fromTool;
        std::vector<std::uint8_t> bytes;
        long long firstByteUs; // when its first byte was on the line
        long long lastByteUs;
        bool operator==(const Frame& o) const { return fromTool == o.fromTool && bytes == o.bytes; }
    };
    using Answer = std::optional<std::vector<std::uint8_t>>;

    RadioModel(VirtualClock& clock, ScriptedSerial& serial) : clock_(clock), serial_(serial) {
        for (std::size_t i = 0; i < RadioImage::kSize; ++i) {
            memory[i] = static_cast<std::uint8_t>((i * 7 + 3) & 0xFF);
        }
        serial_.onLineByte = [this](std::uint8_t b) { take(b); };
    }

    RadioImage memory;
    std::vector<std::uint8_t> identification{0x50, 0x31, 0x32, 0x33, 0x34, 0x00, 0x36, 0x37};
    long long turnaroundUs = 300; // from the tool's last byte to the first answer byte
    int answerChunk = 1;          // as ScriptedSerial::reply; 0 = all bytes in one arrival
    long long byteGapUs = 0;      // extra pause between answer bytes (split replies)
    std::function<Answer(int frameIndex, const std::vector<std::uint8_t>& frame, Answer answer)> alter;

    std::vector<Frame> dialogue;
    int toolFrames = 0;

    // The tool's frame at frameIndex is answered with `answer` (nullopt: not at all).
    void answerFrame(int frameIndex, Answer answer) {
        alter = [frameIndex, answer = std::move(answer)](int index, const std::vector<std::uint8_t>&,
                                                         Answer usual) {
            return index == frameIndex ? answer : usual;
        };
    }
    // The line fails as the tool's frame at frameIndex has arrived; it goes unanswered.
    void failLineAt(int frameIndex, std::string message) {
        alter = [this, frameIndex, message = std::move(message)](int index, const std::vector<std::uint8_t>&,
                                                                 Answer usual) {
            if (index == frameIndex) {
                serial_.failLine(message);
                return Answer{};
            }
            return usual;
        };
    }

    // The frames sent by the tool, in order.
    std::vector<std::vector<std::uint8_t>> fromTool() const {
        std::vector<std::vector<std::uint8_t>> out;
        for (const auto& f : dialogue) {
            if (f.fromTool) {
                out.push_back(f.bytes);
            }
        }
        return out;
    }

private:
    void take(std::uint8_t b) {
        if (serial_.opens != opensSeen_) {
            // A new exchange on a reopened port starts with the program command again.
            opensSeen_ = serial_.opens;
            programmed_ = false;
            pending_.clear();
        }
        if (pending_.empty()) {
            firstByteUs_ = clock_.nowMicroseconds();
        }
        pending_.push_back(b);
        const std::size_t need = frameLength();
        if (need == 0 || pending_.size() < need) {
            return;
        }
        std::vector<std::uint8_t> frame;
        frame.swap(pending_);
        dialogue.push_back({true, frame, firstByteUs_, clock_.nowMicroseconds()});
        Answer answer = answerTo(frame);
        if (alter) {
            answer = alter(toolFrames, frame, answer);
        }
        ++toolFrames;
        if (answer && !answer->empty()) {
            send(*answer);
        }
    }

    // Bytes the frame now being received needs; 0 while not yet known.
    std::size_t frameLength() const {
        switch (pending_.front()) {
        case 0x02:
            return programmed_ ? 1 : 8;
        case 'R':
            return 4;
        case 'W':
            return 12;
        default:
            return 1;
        }
    }

    Answer answerTo(const std::vector<std::uint8_t>& frame) {
        switch (frame.front()) {
        case 0x02:
            if (!programmed_) {
                programmed_ = true;
                return std::vector<std::uint8_t>{0x06};
            }
            return identification;
        case 0x06:
            return std::vector<std::uint8_t>{0x06};
        case 'R': {
            std::vector<std::uint8_t> reply{'W', frame[1], frame[2], 0x08};
            const std::size_t address = static_cast<std::size_t>(frame[1]) * 256 + frame[2];
            for (std::size_t i = 0; i < 8; ++i) {
                reply.push_back(memory[address + i]);
            }
            return reply;
        }
        case 'W': {
            const std::size_t address = static_cast<std::size_t>(frame[1]) * 256 + frame[2];
            for (std::size_t i = 0; i < 8; ++i) {
                memory[address + i] = frame[4 + i];
            }
            return std::vector<std::uint8_t>{0x06};
        }
        default:
            return std::nullopt;
        }
    }

    void send(const std::vector<std::uint8_t>& bytes) {
        const long long start = clock_.nowMicroseconds() + turnaroundUs;
        const long long perByte = serial_.bytePeriodUs + byteGapUs;
        dialogue.push_back({false, bytes, start, start + perByte * static_cast<long long>(bytes.size())});
        if (byteGapUs == 0) {
            serial_.reply(bytes, turnaroundUs, answerChunk);
            return;
        }
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            serial_.reply({bytes[i]}, turnaroundUs + perByte * static_cast<long long>(i), 1);
        }
    }

    VirtualClock& clock_;
    ScriptedSerial& serial_;
    bool programmed_ = false;
    int opensSeen_ = 0;
    std::vector<std::uint8_t> pending_;
    long long firstByteUs_ = 0;
};

} // namespace lowband::testing
