// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace lowband {
namespace {

// Builds a master and slave descriptor pair, sets the slave raw at 9600 baud and reports failures
// as exceptions carrying errno. Construction either finishes with both descriptors open or closes
// what it had opened and throws. The queries and the destructor work on the same two descriptors,
// where -1 means closed.
[[noreturn]] void fail(const std::string& step) {
    throw std::system_error(errno, std::generic_category(), "cannot create the pseudo-terminal: " + step);
}

} // namespace

PseudoTerminal::PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0) {
        fail("posix_openpt");
    }
    if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        // The destructor does not run when a constructor throws, so the descriptors are closed
        // here; close() may change errno, which fail() reads.
        const int error = errno;
        close();
        errno = error;
        fail("grantpt/unlockpt");
    }
    const char* name = ::ptsname(master_);
    slavePath_ = name ? name : "";
    slave_ = name ? ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) {
        const int error = errno;
        close();
        errno = error;
        fail("opening " + slavePath_);
    }
    // A serial line: no echo, no line editing, no character translation.
    ::cfmakeraw(&raw);
    ::cfsetispeed(&raw, B9600);
    ::cfsetospeed(&raw, B9600);
    if (::tcsetattr(slave_, TCSANOW, &raw) != 0) {
        const int error = errno;
        close();
        errno = error;
        fail("raw mode on " + slavePath_);
    }
}

PseudoTerminal::~PseudoTerminal() {
    close();
}

std::size_t PseudoTerminal::unreadBySlave() const {
    int count = 0;
    // A closed slave or a failed query counts as nothing unread.
    if (slave_ < 0 || ::ioctl(slave_, FIONREAD, &count) != 0) {
        return 0;
    }
    return static_cast<std::size_t>(count);
}

void PseudoTerminal::discardUnread() const {
    if (slave_ >= 0) {
        ::tcflush(slave_, TCIFLUSH);
    }
}

void PseudoTerminal::close() {
    // Setting each descriptor to -1 lets the destructor run after an explicit close() without
    // closing a reused number.
    for (int* fd : {&slave_, &master_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

} // namespace lowband
