// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"
#include "link/SerialTrace.h"

#include <functional>
#include <vector>

namespace lowband {

// A serial port that hands every frame it sends and every batch of bytes it
// receives to its sinks, with the time since the port was opened, and
// otherwise is the port it wraps.
class TracingSerialControl : public SerialControl {
public:
    using Clock = std::function<long long()>; // microseconds, steady

    explicit TracingSerialControl(SerialControl& port, Clock clock = steadyMicroseconds);

    // Sinks are not owned; one added twice gets each line twice.
    void addSink(TraceSink& sink) { sinks_.push_back(&sink); }

    bool open(const std::string& device, SerialOpenError& error) override;
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    void discardInput() override { port_.discardInput(); }
    void write(const std::vector<std::uint8_t>& bytes) override;
    int bytesToWrite() const override { return port_.bytesToWrite(); }
    void discardOutput() override { port_.discardOutput(); }
    int bytesAvailable() const override { return port_.bytesAvailable(); }
    std::vector<std::uint8_t> readAll() override;
    void setReceiveThreshold(int bytes) override { port_.setReceiveThreshold(bytes); }

    static long long steadyMicroseconds();

private:
    void trace(bool fromTool, const std::vector<std::uint8_t>& bytes);

    SerialControl& port_;
    Clock clock_;
    std::vector<TraceSink*> sinks_;
    long long openedUs_ = 0;
};

} // namespace lowband
