// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/QtSerialControl.h"

#include "link/SerialOpenFailure.h"

#include <QEvent>
#include <QMetaObject>
#include <QSocketNotifier>

#include <cerrno>

#include <poll.h>
#include <sys/ioctl.h>

namespace lowband {

namespace {

// 10 bits a byte (start, 8 data, stop) at 9600 baud.
constexpr std::int64_t kByteTimeMicroseconds = 10'000'000 / 9600;
// The share of the wire time of a frame and its reply that the line goes
// unwatched: the far end's clock may run a little fast, and waking this little
// early still takes all of the reply but its last byte or two in one read.
constexpr std::int64_t kHeldPercent = 97;

} // namespace

QtSerialControl::QtSerialControl(QObject* parent) : QObject(parent) {
    connect(&port_, &QSerialPort::readyRead, this, &QtSerialControl::dataArrived);
    connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialControl::portError);
    replyOnWire_.setSingleShot(true);
    replyOnWire_.setTimerType(Qt::PreciseTimer);
    connect(&replyOnWire_, &QTimer::timeout, this, &QtSerialControl::releaseReads);
}

bool QtSerialControl::open(const std::string& device, SerialOpenError& error) {
    close();
    failing_ = false;
    threshold_ = 1;
    if (std::optional<SerialOpenError> refused = refusedDeviceName(device)) {
        error = std::move(*refused);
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
    // RTS straight through the driver: a pty has no modem lines and refuses
    // it, which is no fault of the link, and QSerialPort would word an error
    // text for that refusal while the exchange waits to start.
    const int requestToSend = TIOCM_RTS;
    ::ioctl(port_.handle(), TIOCMBIS, &requestToSend);
    for (QSocketNotifier* notifier : port_.findChildren<QSocketNotifier*>()) {
        notifier->installEventFilter(this);
        if (notifier->type() == QSocketNotifier::Read) {
            readNotifier_ = notifier;
        }
    }
    return true;
}

// Qt reads the port when its notifier fires. A read that returns 0 leaves
// errno as it was, so it is cleared here: a failed read with no cause is an
// end of file.
bool QtSerialControl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::SockAct) {
        errno = 0;
    }
    return QObject::eventFilter(watched, event);
}

SerialOpenError QtSerialControl::describeOpenError(const std::string& device,
                                                   QSerialPort::SerialPortError error,
                                                   const std::string& systemText) {
    // Qt reports a busy device (EBUSY, a lock file) as a permission error.
    const SerialOpenRefusal refusal = error == QSerialPort::DeviceNotFoundError ? SerialOpenRefusal::NotFound
                                      : error == QSerialPort::PermissionError   ? SerialOpenRefusal::Refused
                                                                                : SerialOpenRefusal::Other;
    return describeSerialOpenFailure(device, refusal, systemText);
}

void QtSerialControl::close() {
    replyOnWire_.stop();
    if (port_.isOpen()) {
        port_.close();
    }
}

void QtSerialControl::discardInput() {
    releaseReads();
    if (port_.isOpen()) {
        port_.clear(QSerialPort::Input);
    }
}

void QtSerialControl::setReceiveThreshold(int bytes) {
    if (bytes != threshold_) {
        releaseReads();
    }
    threshold_ = bytes;
}

void QtSerialControl::write(const std::vector<std::uint8_t>& bytes) {
    if (!port_.isOpen()) {
        return;
    }
    int driverHolds = 0;
    if (::ioctl(port_.handle(), TIOCOUTQ, &driverHolds) != 0) {
        driverHolds = 0;
    }
    const int ahead = driverHolds + static_cast<int>(port_.bytesToWrite());
    const qint64 queued =
        port_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    if (queued != static_cast<qint64>(bytes.size())) {
        // A frame the port took only part of can never be answered.
        lineFailed(withSystemText(TextMessage::of("LineWriteFailed")));
        return;
    }
    // Hands the bytes to the line driver now rather than at the next loop pass.
    port_.flush();
    holdReadsDuringReply(ahead + static_cast<int>(bytes.size()));
}

// A 1-byte reply is watched for at once: there is nothing to gather, and a
// timer could only make it late. A reply sent early (a pty with nothing pacing
// it) or a hang-up waits for the timer at most.
void QtSerialControl::holdReadsDuringReply(int frameBytes) {
    if (threshold_ <= 1 || !readNotifier_ || !port_.isOpen()) {
        return;
    }
    const std::int64_t onWire = (static_cast<std::int64_t>(frameBytes) + threshold_) * kByteTimeMicroseconds;
    readNotifier_->setEnabled(false);
    replyOnWire_.start(static_cast<int>(onWire * kHeldPercent / 100 / 1000));
}

void QtSerialControl::releaseReads() {
    replyOnWire_.stop();
    if (readNotifier_ && port_.isOpen()) {
        readNotifier_->setEnabled(true);
    }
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
    // QSerialPort watches the line again whenever it is read.
    if (replyOnWire_.isActive() && readNotifier_) {
        readNotifier_->setEnabled(false);
    }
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
    // The failed call's errno: Qt emits this signal straight after it.
    const int cause = errno;
    if (error == QSerialPort::NoError || error == QSerialPort::UnsupportedOperationError ||
        error == QSerialPort::TimeoutError) {
        return;
    }
    const bool readFailed = error == QSerialPort::ReadError || error == QSerialPort::ResourceError;
    if (readFailed && (cause == EAGAIN || cause == EINTR) && !hungUp()) {
        // Nothing to read after all, on a line still up. Qt has stopped
        // reading it; setting the buffer size starts reading again.
        port_.clearError();
        port_.setReadBufferSize(port_.readBufferSize());
        return;
    }
    // A failed read with no cause is an end of file (see eventFilter).
    if (error == QSerialPort::ResourceError || hungUp() || (readFailed && cause == 0)) {
        lineFailed(TextMessage::of("LineDeviceGone"));
        return;
    }
    lineFailed(withSystemText(error == QSerialPort::ReadError    ? TextMessage::of("LineReadFailed")
                              : error == QSerialPort::WriteError ? TextMessage::of("LineWriteFailed")
                                                                 : TextMessage::of("LinePortFailed")));
}

bool QtSerialControl::hungUp() const {
    pollfd descriptor{static_cast<int>(port_.handle()), POLLIN, 0};
    return port_.isOpen() && ::poll(&descriptor, 1, 0) > 0 &&
           (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

TextMessage QtSerialControl::withSystemText(TextMessage what) const {
    return TextMessage::of("LineErrorCause", std::move(what), port_.errorString().toStdString());
}

void QtSerialControl::lineFailed(TextMessage message) {
    if (failing_ || !port_.isOpen()) {
        return;
    }
    failing_ = true;
    close();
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
