// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"
#include "support/VirtualClock.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace lowband::testing {

// A serial port on the virtual clock, wired to an in-process radio model.
//
// Bytes written by the tool leave the line one at a time, one byte period apart
// (1042 us at 9600 baud 8N1 by default); each is recorded in `sent` and handed to
// `onLineByte`, where the radio model reads them. The model answers with
// `reply()`, whose bytes arrive one byte period apart after a delay (or all at
// once with `chunk` = 0). onReceive is posted through the clock whenever an
// arrival brings the waiting count to the threshold or beyond, as the real
// adapters do. discardOutput drops bytes not yet on the line, as a real
// transmit-buffer reset does.
class ScriptedSerial : public SerialControl {
public:
    explicit ScriptedSerial(VirtualClock& clock) : clock_(clock) {}

    // --- what the test sets up and inspects
    long long bytePeriodUs = 1042;
    bool openSucceeds = true;
    SerialOpenError openError{SerialOpenError::Kind::NoSuchDevice, "/dev/ttyUSB0",
                              TextMessage::of("SerialNoDevice", "/dev/ttyUSB0")};
    std::function<void(std::uint8_t)> onLineByte;
    // Sees every write the tool makes to the open port, as it is queued.
    std::function<void(const std::vector<std::uint8_t>&)> onWrite;
    std::vector<std::uint8_t> sent;         // every byte that left the line, in order
    std::vector<std::string> openedDevices; // every successful open
    int opens = 0, closes = 0;

    // Schedules bytes from the radio: they start arriving after delayUs. With
    // chunk > 0 they arrive `chunk` bytes at a time, one byte period per byte;
    // with chunk == 0 all at once.
    void reply(std::vector<std::uint8_t> bytes, long long delayUs = 0, int chunk = 1) {
        long long t = clock_.nowMicroseconds() + delayUs;
        const int generation = generation_;
        if (chunk <= 0) {
            clock_.at(t + bytePeriodUs * static_cast<long long>(bytes.size()),
                      [this, bytes, generation] { arrive(bytes, generation); });
            return;
        }
        for (std::size_t i = 0; i < bytes.size(); i += static_cast<std::size_t>(chunk)) {
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(chunk), bytes.size() - i);
            t += bytePeriodUs * static_cast<long long>(n);
            std::vector<std::uint8_t> part(bytes.begin() + static_cast<long>(i),
                                           bytes.begin() + static_cast<long>(i + n));
            clock_.at(t, [this, part, generation] { arrive(part, generation); });
        }
    }

    // The line fails as an unplugged adapter does: the port closes and onError
    // is posted once.
    void failLine(const std::string& message) {
        if (!open_) {
            return;
        }
        close();
        clock_.post([this, message] {
            if (onError) {
                onError(TextMessage::plain(message));
            }
        });
    }

    // Bytes that are in the receive buffer from this moment on, as if they had
    // just come in; onReceive is posted as for any arrival.
    void receiveNow(const std::vector<std::uint8_t>& bytes) { arrive(bytes, generation_); }

    int threshold() const { return threshold_; }

    // --- SerialControl
    bool open(const std::string& device, SerialOpenError& error) override {
        if (!openSucceeds) {
            error = openError;
            return false;
        }
        open_ = true;
        ++opens;
        ++generation_;
        openedDevices.push_back(device);
        rx_.clear();
        tx_.clear();
        threshold_ = 1;
        return true;
    }
    void close() override {
        if (open_) {
            ++closes;
        }
        open_ = false;
        ++generation_;
        rx_.clear();
        tx_.clear();
    }
    bool isOpen() const override { return open_; }
    void discardInput() override { rx_.clear(); }
    void write(const std::vector<std::uint8_t>& bytes) override {
        if (!open_) {
            return;
        }
        for (auto b : bytes) {
            tx_.push_back(b);
        }
        if (onWrite) {
            onWrite(bytes);
        }
        if (!draining_) {
            scheduleNextByte();
        }
    }
    int bytesToWrite() const override { return static_cast<int>(tx_.size()); }
    void discardOutput() override { tx_.clear(); }
    int bytesAvailable() const override { return static_cast<int>(rx_.size()); }
    std::vector<std::uint8_t> readAll() override {
        std::vector<std::uint8_t> all(rx_.begin(), rx_.end());
        rx_.clear();
        return all;
    }
    void setReceiveThreshold(int bytes) override { threshold_ = bytes; }

private:
    void scheduleNextByte() {
        draining_ = true;
        const int generation = generation_;
        clock_.at(clock_.nowMicroseconds() + bytePeriodUs, [this, generation] {
            draining_ = false;
            if (generation != generation_ || tx_.empty()) {
                if (!tx_.empty()) {
                    scheduleNextByte();
                }
                return;
            }
            const std::uint8_t b = tx_.front();
            tx_.pop_front();
            sent.push_back(b);
            if (!tx_.empty()) {
                scheduleNextByte();
            }
            if (onLineByte) {
                onLineByte(b);
            }
        });
    }

    void arrive(const std::vector<std::uint8_t>& bytes, int generation) {
        if (!open_ || generation != generation_) {
            return; // the port was closed (or reopened) while these were under way
        }
        rx_.insert(rx_.end(), bytes.begin(), bytes.end());
        if (threshold_ > 0 && static_cast<int>(rx_.size()) >= threshold_) {
            clock_.post([this, generation] {
                if (open_ && generation == generation_ && onReceive) {
                    onReceive();
                }
            });
        }
    }

    VirtualClock& clock_;
    bool open_ = false;
    bool draining_ = false;
    int generation_ = 0;
    int threshold_ = 1;
    std::deque<std::uint8_t> rx_;
    std::deque<std::uint8_t> tx_;
};

} // namespace lowband::testing
