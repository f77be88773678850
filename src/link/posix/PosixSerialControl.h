// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"
#include "link/posix/PosixEventLoop.h"
#include "link/posix/SerialLockFile.h"

#include <memory>
#include <termios.h>

namespace lowband {

// The serial control of the terminal tool, on the device's descriptor and a
// PosixEventLoop: 9600 8N1, no flow control, RTS asserted, the device held
// with TIOCEXCL and the lock file the desktop tool's serial port also makes.
// Receive events and line errors reach the exchange through the loop. While a
// reply of several bytes is still on the wire the line is not read, so that
// the reply wakes the program a few times, not once a byte.
class PosixSerialControl : public SerialControl {
public:
    explicit PosixSerialControl(PosixEventLoop& loop, std::unique_ptr<SerialLockFile> lock =
                                                          std::make_unique<SerialLockFile>());
    ~PosixSerialControl() override;
    PosixSerialControl(const PosixSerialControl&) = delete;
    PosixSerialControl& operator=(const PosixSerialControl&) = delete;

    bool open(const std::string& device, SerialOpenError& error) override;
    void close() override;
    bool isOpen() const override { return descriptor_ >= 0; }

    void discardInput() override;
    void write(const std::vector<std::uint8_t>& bytes) override;
    int bytesToWrite() const override { return static_cast<int>(output_.size()); }
    void discardOutput() override;
    int bytesAvailable() const override { return static_cast<int>(input_.size()); }
    std::vector<std::uint8_t> readAll() override;
    void setReceiveThreshold(int bytes) override;

private:
    // A failed open: the descriptor closed, the lock let go, the cause described.
    bool openFailed(const std::string& device, int cause, SerialOpenError& error);
    void lineReady(short revents);
    // Reads all that waits; false when the line failed.
    bool readWaiting();
    // Hands queued bytes to the driver; false when the line failed.
    bool sendQueued();
    // The first failure of an open port: closed, and onError posted once.
    void lineFailed(TextMessage message);
    // The failure of a read or a write with errno `cause`: a device that went
    // away is said so, other causes with the system's text.
    void callFailed(const char* what, int cause);
    // Stops reading until just before the reply can be whole (see QtSerialControl).
    void holdReadsDuringReply(int frameBytes);
    void releaseReads();
    // POLLIN unless reads are held, POLLOUT while bytes wait to be sent.
    void updateWatch();

    PosixEventLoop& loop_;
    std::unique_ptr<SerialLockFile> lock_;
    int descriptor_ = -1;
    termios restored_{}; // the line settings found at open, put back at close
    std::vector<std::uint8_t> input_;
    std::vector<std::uint8_t> output_;
    PosixEventLoop::TimerId replyOnWire_ = 0;
    int threshold_ = 1;
    bool failing_ = false;
    // Lets a posted error report see that the control has gone.
    std::shared_ptr<PosixSerialControl*> self_ = std::make_shared<PosixSerialControl*>(this);
};

} // namespace lowband
