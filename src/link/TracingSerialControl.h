#pragma once

#include "link/SerialControl.h"

#include <ostream>

namespace lowband {

// A serial port that writes every frame it sends ("> 52 00 00 08") and every
// batch of bytes it receives ("< 57 00 00 08 ...") as a line of hexadecimal to
// a stream, and otherwise is the port it wraps.
class TracingSerialControl : public SerialControl {
public:
    TracingSerialControl(SerialControl& port, std::ostream& trace);

    bool open(const std::string& device, SerialOpenError& error) override {
        return port_.open(device, error);
    }
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    void discardInput() override { port_.discardInput(); }
    void write(const std::vector<std::uint8_t>& bytes) override;
    int bytesToWrite() const override { return port_.bytesToWrite(); }
    void discardOutput() override { port_.discardOutput(); }
    int bytesAvailable() const override { return port_.bytesAvailable(); }
    std::vector<std::uint8_t> readAll() override;
    void setReceiveThreshold(int bytes) override { port_.setReceiveThreshold(bytes); }

private:
    void traceLine(char direction, const std::vector<std::uint8_t>& bytes);

    SerialControl& port_;
    std::ostream& trace_;
};

} // namespace lowband
