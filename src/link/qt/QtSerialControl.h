// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"

#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>

class QSocketNotifier;

namespace lowband {

// The serial control on QSerialPort: 9600 8N1, no flow control, RTS asserted.
// Receive events and line errors reach the exchange through the event loop.
// While a reply of several bytes is still on the wire the port is not
// watched, so that the reply wakes the program a few times, not once a byte.
class QtSerialControl : public QObject, public SerialControl {
    Q_OBJECT
public:
    explicit QtSerialControl(QObject* parent = nullptr);

    bool open(const std::string& device, SerialOpenError& error) override;
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }

    void discardInput() override;
    void write(const std::vector<std::uint8_t>& bytes) override;
    int bytesToWrite() const override;
    void discardOutput() override;
    int bytesAvailable() const override;
    std::vector<std::uint8_t> readAll() override;
    void setReceiveThreshold(int bytes) override;

    // The cause of a failed open, from the port's error and the device node.
    static SerialOpenError describeOpenError(const std::string& device, QSerialPort::SerialPortError error,
                                             const std::string& systemText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dataArrived();
    void portError(QSerialPort::SerialPortError error);
    // The first failure of an open port: closed, and onError posted once.
    void lineFailed(TextMessage message);
    // The far end has hung up or the descriptor is in error: the device is gone.
    bool hungUp() const;
    // `what` and Qt's text of the port's error.
    TextMessage withSystemText(TextMessage what) const;
    // Stops watching the line until just before the reply can be whole: the
    // wire time of `frameBytes` (the frame and what is still ahead of it) and
    // of the reply, less a margin. Its first bytes are then taken in one read.
    void holdReadsDuringReply(int frameBytes);
    // Watches the line again; bytes already waiting are read at once.
    void releaseReads();

    QSerialPort port_;
    QPointer<QSocketNotifier> readNotifier_; // QSerialPort's, found at open
    QTimer replyOnWire_;
    int threshold_ = 1;
    bool failing_ = false;
};

} // namespace lowband
