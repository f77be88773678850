// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/TextMessage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lowband {

// Why a port could not be opened; the message box names the device and the cause.
struct SerialOpenError {
    enum class Kind { NoSuchDevice, PermissionDenied, InUse, Other };
    Kind kind = Kind::Other;
    std::string device;
    TextMessage detail; // the cause, naming the device

    // The detail line of the box: the cause, or at least the device.
    TextMessage cause() const { return detail.empty() ? TextMessage::plain(device) : detail; }
};

// What the exchanges need of a serial port. One instance per exchange kind
// (read, write, test).
//
// Events are delivered through the GUI thread's event loop (or the test clock),
// never from inside a call to this interface.
class SerialControl {
public:
    virtual ~SerialControl() = default;

    // Opens the device at 9600 baud, 8 data bits, no parity, 1 stop bit, no flow
    // control, RTS asserted. A device that refuses RTS (a pty) is not an error.
    virtual bool open(const std::string& device, SerialOpenError& error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Drops every received byte not yet read.
    virtual void discardInput() = 0;
    // Queues the bytes for sending.
    virtual void write(const std::vector<std::uint8_t>& bytes) = 0;
    // Bytes queued and not yet sent.
    virtual int bytesToWrite() const = 0;
    // Bytes handed over but not yet sent are dropped, as the line's own transmit
    // buffer reset does. Callers drain first where it matters.
    virtual void discardOutput() = 0;
    // Received bytes waiting to be read.
    virtual int bytesAvailable() const = 0;
    // Takes everything waiting.
    virtual std::vector<std::uint8_t> readAll() = 0;

    // onReceive fires once at least this many bytes wait (0 = never).
    virtual void setReceiveThreshold(int bytes) = 0;

    std::function<void()> onReceive;
    // The first read, write or resource error of an open port: the adapter has
    // already closed the port when this runs.
    std::function<void(const TextMessage& message)> onError;
};

} // namespace lowband
