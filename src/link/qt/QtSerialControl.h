// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialControl.h"

#include <QObject>
#include <QSerialPort>

namespace lowband {

// The serial control on QSerialPort: 9600 8N1, no flow control, RTS asserted.
// Receive events and line errors reach the exchange through the event loop.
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
    void setReceiveThreshold(int bytes) override { threshold_ = bytes; }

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

    QSerialPort port_;
    int threshold_ = 1;
    bool failing_ = false;
};

} // namespace lowband
