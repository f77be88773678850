// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/ScriptedSerial.h"
#include "support/VirtualClock.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lowband::fuzzing {

// A serial line whose radio answers every frame the tool writes with the next
// piece of the fuzzer's input: one byte of length (0..31 bytes follow) and
// delay (0..7 ms after the frame has left), one of chunking, then the bytes.
// When the input is used up the radio falls silent.
class FuzzedRadio : public testing::ScriptedSerial {
public:
    FuzzedRadio(testing::VirtualClock& clock, const std::uint8_t* data, std::size_t size)
        : ScriptedSerial(clock), data_(data), size_(size) {}

    // Every frame the tool wrote, as written.
    std::vector<std::vector<std::uint8_t>> frames;

    void write(const std::vector<std::uint8_t>& bytes) override {
        ScriptedSerial::write(bytes);
        if (!isOpen()) {
            return;
        }
        frames.push_back(bytes);
        if (at_ + 2 > size_) {
            return;
        }
        const std::uint8_t header = data_[at_++];
        const int chunk = data_[at_++] % 4;
        const std::size_t length = std::min<std::size_t>(header & 0x1F, size_ - at_);
        const long long delayUs = bytePeriodUs * static_cast<long long>(bytes.size()) + (header >> 5) * 1000;
        reply(std::vector<std::uint8_t>(data_ + at_, data_ + at_ + length), delayUs, chunk);
        at_ += length;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace lowband::fuzzing
