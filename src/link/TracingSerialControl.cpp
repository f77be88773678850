#include "link/TracingSerialControl.h"

#include <cstdio>

namespace lowband {

TracingSerialControl::TracingSerialControl(SerialControl& port, std::ostream& trace)
    : port_(port), trace_(trace) {
    port_.onReceive = [this] {
        if (onReceive) {
            onReceive();
        }
    };
    port_.onError = [this](const std::string& message) {
        if (onError) {
            onError(message);
        }
    };
}

void TracingSerialControl::write(const std::vector<std::uint8_t>& bytes) {
    traceLine('>', bytes);
    port_.write(bytes);
}

std::vector<std::uint8_t> TracingSerialControl::readAll() {
    std::vector<std::uint8_t> bytes = port_.readAll();
    if (!bytes.empty()) {
        traceLine('<', bytes);
    }
    return bytes;
}

void TracingSerialControl::traceLine(char direction, const std::vector<std::uint8_t>& bytes) {
    trace_ << direction;
    for (const std::uint8_t byte : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        trace_ << hex;
    }
    trace_ << std::endl;
}

} // namespace lowband
