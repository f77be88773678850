// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/PosixSerialControl.h"

#include "link/SerialOpenFailure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lowband {

namespace {

// 10 bits a byte (start, 8 data, stop) at 9600 baud.
constexpr std::int64_t kByteTimeMicroseconds = 10'000'000 / 9600;
// The share of the wire time of a frame and its reply that the line goes
// unread: the far end's clock may run a little fast, and waking this little
// early still takes all of the reply but its last byte or two in one read.
constexpr std::int64_t kHeldPercent = 97;

SerialOpenRefusal refusalOf(int cause) {
    switch (cause) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return SerialOpenRefusal::NotFound;
    case EACCES:
    case EPERM:
    case EBUSY:
        return SerialOpenRefusal::Refused;
    default:
        return SerialOpenRefusal::Other;
    }
}

// The errors of a line whose device has gone: unplugged, or a pty whose far end closed.
bool deviceGone(int cause) {
    return cause == EIO || cause == ENXIO || cause == ENODEV || cause == EPIPE;
}

} // namespace

PosixSerialControl::PosixSerialControl(PosixEventLoop& loop, std::unique_ptr<SerialLockFile> lock)
    : loop_(loop), lock_(std::move(lock)) {}

PosixSerialControl::~PosixSerialControl() {
    close();
}

bool PosixSerialControl::open(const std::string& device, SerialOpenError& error) {
    close();
    failing_ = false;
    threshold_ = 1;
    if (std::optional<SerialOpenError> refused = refusedDeviceName(device)) {
        error = std::move(*refused);
        return false;
    }
    switch (lock_->take(device)) {
    case SerialLockFile::Outcome::Taken:
        break;
    case SerialLockFile::Outcome::Held:
        error = describeSerialOpenFailure(device, SerialOpenRefusal::Refused, "");
        return false;
    case SerialLockFile::Outcome::NoPlace:
        error = describeSerialOpenFailure(device, SerialOpenRefusal::Other,
                                          "no lock folder for serial ports can be written (/var/lock)");
        return false;
    }
    descriptor_ = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor_ < 0 || ::ioctl(descriptor_, TIOCEXCL) != 0 || ::tcgetattr(descriptor_, &restored_) != 0) {
        return openFailed(device, errno, error);
    }
    termios line = restored_;
    ::cfmakeraw(&line);
    line.c_cflag &= ~(CSIZE | CSTOPB | PARENB | CRTSCTS);
    line.c_cflag |= CS8 | CLOCAL | CREAD;
    line.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    line.c_iflag |= IGNPAR;
    // Reads return what waits, at once.
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
    if (::cfsetispeed(&line, B9600) != 0 || ::cfsetospeed(&line, B9600) != 0 ||
        ::tcsetattr(descriptor_, TCSANOW, &line) != 0) {
        return openFailed(device, errno, error);
    }
    // A pty has no modem lines and refuses RTS, which is no fault of the link.
    const int requestToSend = TIOCM_RTS;
    ::ioctl(descriptor_, TIOCMBIS, &requestToSend);
    loop_.watch(descriptor_, POLLIN, [this](short revents) { lineReady(revents); });
    return true;
}

bool PosixSerialControl::openFailed(const std::string& device, int cause, SerialOpenError& error) {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    lock_->release();
    error = describeSerialOpenFailure(device, refusalOf(cause), std::strerror(cause));
    return false;
}

void PosixSerialControl::close() {
    if (replyOnWire_ != 0) {
        loop_.cancelTimer(replyOnWire_);
        replyOnWire_ = 0;
    }
    if (descriptor_ >= 0) {
        loop_.unwatch(descriptor_);
        ::tcsetattr(descriptor_, TCSANOW, &restored_);
        ::ioctl(descriptor_, TIOCNXCL);
        ::close(descriptor_);
        descriptor_ = -1;
    }
    lock_->release();
    input_.clear();
    output_.clear();
}

void PosixSerialControl::discardInput() {
    releaseReads();
    if (isOpen()) {
        ::tcflush(descriptor_, TCIFLUSH);
    }
    input_.clear();
}

void PosixSerialControl::discardOutput() {
    output_.clear();
    if (isOpen()) {
        ::tcflush(descriptor_, TCOFLUSH);
        updateWatch();
    }
}

void PosixSerialControl::setReceiveThreshold(int bytes) {
    if (bytes != threshold_) {
        releaseReads();
    }
    threshold_ = bytes;
}

std::vector<std::uint8_t> PosixSerialControl::readAll() {
    std::vector<std::uint8_t> taken;
    taken.swap(input_);
    return taken;
}

void PosixSerialControl::write(const std::vector<std::uint8_t>& bytes) {
    if (!isOpen()) {
        return;
    }
    // What is still ahead of the frame delays its reply; only a held reply needs to know.
    int ahead = bytesToWrite();
    if (int driverHolds = 0; threshold_ > 1 && ::ioctl(descriptor_, TIOCOUTQ, &driverHolds) == 0) {
        ahead += driverHolds;
    }
    output_.insert(output_.end(), bytes.begin(), bytes.end());
    if (sendQueued()) {
        holdReadsDuringReply(ahead + static_cast<int>(bytes.size()));
    }
}

bool PosixSerialControl::sendQueued() {
    std::size_t sent = 0;
    while (sent < output_.size()) {
        const ssize_t done = ::write(descriptor_, output_.data() + sent, output_.size() - sent);
        if (done > 0) {
            sent += static_cast<std::size_t>(done);
        } else if (done < 0 && errno == EINTR) {
            continue;
        } else if (done < 0 && errno == EAGAIN) {
            break; // the rest when the driver has room
        } else {
            callFailed("LineWriteFailed", done < 0 ? errno : EIO);
            return false;
        }
    }
    output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(sent));
    updateWatch();
    return true;
}

void PosixSerialControl::lineReady(short revents) {
    const int watched = descriptor_;
    if ((revents & POLLOUT) != 0 && !sendQueued()) {
        return;
    }
    const std::size_t before = input_.size();
    // What came before a hang-up is still the reply's.
    if ((revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !readWaiting()) {
        return;
    }
    if (input_.size() > before && threshold_ > 0 && bytesAvailable() >= threshold_ && onReceive) {
        onReceive();
    }
    // The receiver may have closed the port, or opened it anew.
    if ((revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && descriptor_ == watched) {
        lineFailed(TextMessage::of("LineDeviceGone"));
    }
}

// With VMIN and VTIME at 0 a read of a line with nothing waiting returns 0, so
// 0 ends the reading, as does a read that took less than it could (what came
// after it wakes the loop again); a hang-up shows in poll's POLLHUP.
bool PosixSerialControl::readWaiting() {
    std::uint8_t chunk[1024];
    while (isOpen()) {
        const ssize_t got = ::read(descriptor_, chunk, sizeof chunk);
        if (got > 0) {
            input_.insert(input_.end(), chunk, chunk + got);
            if (static_cast<std::size_t>(got) < sizeof chunk) {
                return true;
            }
        } else if (got == 0 || errno == EAGAIN) {
            return true;
        } else if (errno != EINTR) {
            callFailed("LineReadFailed", errno);
            return false;
        }
    }
    return false;
}

void PosixSerialControl::callFailed(const char* what, int cause) {
    lineFailed(deviceGone(cause) ? TextMessage::of("LineDeviceGone")
                                 : TextMessage::of("LineErrorCause", TextMessage::of(what), std::strerror(cause)));
}

// A 1-byte reply is watched for at once: there is nothing to gather, and a
// timer could only make it late. A reply sent early (a pty with nothing pacing
// it) waits for the timer at most; a hang-up is seen at once.
void PosixSerialControl::holdReadsDuringReply(int frameBytes) {
    if (threshold_ <= 1 || !isOpen()) {
        return;
    }
    const std::int64_t onWire = (static_cast<std::int64_t>(frameBytes) + threshold_) * kByteTimeMicroseconds;
    if (replyOnWire_ != 0) {
        loop_.cancelTimer(replyOnWire_);
    }
    replyOnWire_ = loop_.startTimer(std::chrono::microseconds(onWire * kHeldPercent / 100), [this] {
        replyOnWire_ = 0;
        updateWatch();
    });
    updateWatch();
}

void PosixSerialControl::releaseReads() {
    if (replyOnWire_ != 0) {
        loop_.cancelTimer(replyOnWire_);
        replyOnWire_ = 0;
    }
    updateWatch();
}

void PosixSerialControl::updateWatch() {
    if (isOpen()) {
        loop_.setWatchedEvents(descriptor_, static_cast<short>((replyOnWire_ == 0 ? POLLIN : 0) |
                                                               (output_.empty() ? 0 : POLLOUT)));
    }
}

// The first failure of an open port closes it and is reported once, from the
// event loop: a vanished device would otherwise fail every call after it.
void PosixSerialControl::lineFailed(TextMessage message) {
    if (failing_ || !isOpen()) {
        return;
    }
    failing_ = true;
    close();
    loop_.post([control = std::weak_ptr<PosixSerialControl*>(self_), message] {
        if (const std::shared_ptr<PosixSerialControl*> alive = control.lock(); alive && (*alive)->onError) {
            (*alive)->onError(message);
        }
    });
}

} // namespace lowband
