// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/QtSerialControl.h"

#include "link/PortDeviceCheck.h"
#include "settings/PrintableText.h"

#include <QMetaObject>

#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lowband {

QtSerialControl::QtSerialControl(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialControl::dataArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialControl::portError);
}

bool QtSerialControl::open(const std::string& device, SerialOpenError& error) {
    if (port_.isOpen()) {
        port_.close();
    }
    failing_ = false;
    threshold_ = 1;
    if (std::optional<TextMessage> problem = portDeviceProblem(device)) {
        error =
            SerialOpenError{SerialOpenError::Kind::Other, escapeControlBytes(device), std::move(*problem)};
        return false;
    }
    port_.setPortName(QString::fromStdString(device));
    port_.setBaudRate(QSerialPort::Baud9600);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        error = describeOpenError(device, port_.error(), port_.errorString().toStdString());
        port_.clearError();
        return false;
    }
    // A pty has no modem lines and refuses RTS; that is no fault of the link.
    if (!port_.setRequestToSend(true)) {
        port_.clearError();
    }
    return true;
}

SerialOpenError QtSerialControl::describeOpenError(const std::string& device,
                                                   QSerialPort::SerialPortError error,
                                                   const std::string& systemText) {
    SerialOpenError e{SerialOpenError::Kind::Other, device,
                      TextMessage::of("SerialFailed", device, systemText)};
    struct stat node {};
    if (error == QSerialPort::DeviceNotFoundError || ::stat(device.c_str(), &node) != 0) {
        e.kind = SerialOpenError::Kind::NoSuchDevice;
        e.detail = TextMessage::of("SerialNoDevice", device);
    } else if (!S_ISCHR(node.st_mode)) {
        // A plain file or a folder: the system's words ("Inappropriate ioctl
        // for device") would not say what is wrong.
        e.detail = TextMessage::of("SerialNotAPort", device);
    } else if (error == QSerialPort::PermissionError && ::access(device.c_str(), R_OK | W_OK) != 0) {
        e.kind = SerialOpenError::Kind::PermissionDenied;
        const group* owner = ::getgrgid(node.st_gid);
        const std::string groupName = owner ? owner->gr_name : "dialout";
        e.detail = TextMessage::of("SerialNoPermission", device, groupName);
    } else if (error == QSerialPort::PermissionError) {
        // Qt reports a busy device (EBUSY, a lock file) as a permission error;
        // the node itself is readable and writable.
        e.kind = SerialOpenError::Kind::InUse;
        e.detail = TextMessage::of("SerialInUse", device);
    }
    return e;
}

void QtSerialControl::close() {
    if (port_.isOpen()) {
        port_.close();
    }
}

void QtSerialControl::discardInput() {
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Input);
    }
}

void QtSerialControl::write(const std::vector<std::uint8_t>& bytes) {
    if (!port_.isOpen()) {
        return;
    }
    const qint64 queued =
        port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (queued != static_cast<qint64>(bytes.size())) {
        // A frame the port took only part of can never be answered.
        lineFailed(withSystemText(TextMessage::of("LineWriteFailed")));
        return;
    }
    // Hands the bytes to the line driver now rather than at the next loop pass.
    port_.flush();
}

int QtSerialControl::bytesToWrite() const {
    return port_.isOpen() ? static_cast<int>(port_.bytesToWrite()) : 0;
}

void QtSerialControl::discardOutput() {
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Output);
    }
}

int QtSerialControl::bytesAvailable() const {
    return port_.isOpen() ? static_cast<int>(port_.bytesAvailable()) : 0;
}

std::vector<std::uint8_t> QtSerialControl::readAll() {
    const QByteArray data = port_.isOpen() ? port_.readAll() : QByteArray();
    return {data.begin(), data.end()};
}

void QtSerialControl::dataArrived() {
    if (threshold_ > 0 && port_.isOpen() && port_.bytesAvailable() >= threshold_ && onReceive) {
        onReceive();
    }
}

// The first failure of an open port closes it and is reported once, from the
// event loop: a vanished device would otherwise raise errors in a tight loop.
// A device that went away (unplugged, or a pty whose far end closed) is said
// so; Qt's text for it is a stale or misleading system error.
void QtSerialControl::portError(QSerialPort::SerialPortError error) {
    if (error == QSerialPort::NoError || error == QSerialPort::UnsupportedOperationError ||
        error == QSerialPort::TimeoutError) {
        return;
    }
    if (error == QSerialPort::ResourceError || hungUp()) {
        lineFailed(TextMessage::of("LineDeviceGone"));
        return;
    }
    lineFailed(withSystemText(error == QSerialPort::ReadError    ? TextMessage::of("LineReadFailed")
                              : error == QSerialPort::WriteError ? TextMessage::of("LineWriteFailed")
                                                                 : TextMessage::of("LinePortFailed")));
}

bool QtSerialControl::hungUp() const {
    pollfd descriptor{static_cast<int>(port_.handle()), POLLIN, 0};
    return port_.isOpen() && ::poll(&descriptor, 1, 0) > 0 && (descriptor.revents & POLLHUP) != 0;
}

TextMessage QtSerialControl::withSystemText(TextMessage what) const {
    return TextMessage::of("LineErrorCause", std::move(what), port_.errorString().toStdString());
}

void QtSerialControl::lineFailed(TextMessage message) {
    if (failing_ || !port_.isOpen()) {
        return;
    }
    failing_ = true;
    port_.close();
    port_.clearError();
    QMetaObject::invokeMethod(
        this,
        [this, message] {
            if (onError) {
                onError(message);
            }
        },
        Qt::QueuedConnection);
}

} // namespace lowband
