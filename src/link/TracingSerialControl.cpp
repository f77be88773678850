// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TracingSerialControl.h"

#include <chrono>

namespace lowband {

// Passes calls on to a wrapped serial port and hands the bytes that go by to the sinks. Outgoing
// bytes are traced before the port gets them, incoming ones once readAll has taken them from it.
// Trace times count from the clock reading made in open, so open has to come first. The wrapped
// port's callbacks are taken over here and forward to whatever this object's callbacks hold at
// that moment.
TracingSerialControl::TracingSerialControl(SerialControl& port, Clock clock)
    : port_(port), clock_(std::move(clock)) {
    // The exchanges set this object's callbacks; the port's own call them.
    port_.onReceive = [this] {
        if (onReceive) {
            onReceive();
        }
    };
    port_.onError = [this](const TextMessage& message) {
        if (onError) {
            onError(message);
        }
    };
}

long long TracingSerialControl::steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool TracingSerialControl::open(const std::string& device, SerialOpenError& error) {
    openedUs_ = clock_();
    return port_.open(device, error);
}

void TracingSerialControl::write(const std::vector<std::uint8_t>& bytes) {
    trace(true, bytes);
    port_.write(bytes);
}

std::vector<std::uint8_t> TracingSerialControl::readAll() {
    std::vector<std::uint8_t> bytes = port_.readAll();
    // A read that finds nothing leaves no line in the trace.
    if (!bytes.empty()) {
        trace(false, bytes);
    }
    return bytes;
}

void TracingSerialControl::trace(bool fromTool, const std::vector<std::uint8_t>& bytes) {
    if (sinks_.empty()) {
        return;
    }
    const TraceLine line{clock_() - openedUs_, fromTool, bytes};
    for (TraceSink* sink : sinks_) {
        sink->traceLine(line);
    }
}

} // namespace lowband
