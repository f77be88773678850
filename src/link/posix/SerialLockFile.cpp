// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/SerialLockFile.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace lowband {

namespace {

namespace fs = std::filesystem;

// A lock file younger than this without a process id in it is being written
// by the program taking the device (made, then locked, then filled).
constexpr std::time_t kFreshLockSeconds = 2;

std::string firstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string hostName() {
    utsname names{};
    return ::uname(&names) == 0 ? names.nodename : "";
}

// The program name a lock file records: the executable's own file name.
std::string programNameOf(const std::string& pid) {
    std::error_code error;
    return fs::read_symlink("/proc/" + pid + "/exe", error).filename().string();
}

// The lines Qt's lock files hold, so that either side can tell whether the other still runs.
std::string lockText() {
    std::string machine = firstLine("/etc/machine-id");
    if (machine.empty()) {
        machine = firstLine("/var/lib/dbus/machine-id");
    }
    const std::string pid = std::to_string(::getpid());
    return pid + "\n" + programNameOf(pid) + "\n" + hostName() + "\n" + machine + "\n" +
           firstLine("/proc/sys/kernel/random/boot_id") + "\n";
}

// Whether the program that wrote the lock still runs: its flock is held, or
// its process id is alive under the name it wrote (a process id used again by
// another program does not count). Locks of another host are taken as live.
bool holderRuns(int descriptor) {
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        return errno == EWOULDBLOCK;
    }
    std::string text(256, '\0');
    const ssize_t got = ::pread(descriptor, text.data(), text.size(), 0);
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < 3) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.resize(3);
    if (!lines[2].empty() && lines[2] != hostName()) {
        return true;
    }
    const std::size_t digits = lines[0].find_first_not_of(' ');
    const std::string pid = digits == std::string::npos ? "" : lines[0].substr(digits);
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) {
        // No process id this tool can read: one just made may not have it yet.
        struct stat made {};
        return ::fstat(descriptor, &made) == 0 && std::time(nullptr) - made.st_mtime < kFreshLockSeconds;
    }
    const long number = std::stol(pid);
    if (number <= 0 || (::kill(static_cast<pid_t>(number), 0) != 0 && errno != EPERM)) {
        return false;
    }
    const std::string running = programNameOf(pid);
    return lines[1].empty() || running.empty() || running == lines[1];
}

} // namespace

std::vector<fs::path> SerialLockFile::systemFolders() {
    return {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
            "/tmp",      "/var/tmp",   "/var/lock/lockdev", "/run/lock"};
}

SerialLockFile::SerialLockFile(std::vector<fs::path> folders) : folders_(std::move(folders)) {}

SerialLockFile::~SerialLockFile() {
    release();
}

std::string SerialLockFile::fileNameFor(const std::string& device) {
    std::string name = device.starts_with("/dev/") ? device.substr(5) : device;
    for (char& c : name) {
        c = c == '/' ? '_' : c;
    }
    return "LCK.." + name;
}

fs::path SerialLockFile::placeFor(const std::string& device) const {
    const std::string name = fileNameFor(device);
    for (const fs::path& folder : folders_) {
        const fs::path file = folder / name;
        if (::access(folder.c_str(), R_OK) == 0 &&
            (::access(file.c_str(), F_OK) == 0 || ::access(folder.c_str(), W_OK) == 0)) {
            return file;
        }
    }
    return {};
}

SerialLockFile::Outcome SerialLockFile::take(const std::string& device) {
    release();
    const fs::path file = placeFor(device);
    if (file.empty()) {
        return Outcome::NoPlace;
    }
    // A stale lock is removed and made again, once: a second stale one means
    // another program is taking the device at this moment.
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (create(file)) {
        case Attempt::Made:
            return Outcome::Taken;
        case Attempt::Failed:
            return Outcome::NoPlace;
        case Attempt::Held:
            return Outcome::Held;
        case Attempt::Stale:
            break;
        }
    }
    return Outcome::Held;
}

SerialLockFile::Attempt SerialLockFile::create(const fs::path& file) {
    const int made = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made >= 0) {
        const std::string text = lockText();
        // No sync: after a crash the lock is stale whether it reached the disk or not.
        if (::flock(made, LOCK_EX | LOCK_NB) != 0 ||
            ::write(made, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            ::unlink(file.c_str());
            ::close(made);
            return Attempt::Failed;
        }
        path_ = file;
        descriptor_ = made;
        return Attempt::Made;
    }
    if (errno != EEXIST) {
        return Attempt::Failed;
    }
    const int existing = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (existing < 0) {
        return errno == ENOENT ? Attempt::Stale : Attempt::Held; // gone in between, or unreadable
    }
    const bool live = holderRuns(existing);
    if (!live) {
        ::unlink(file.c_str());
    }
    ::close(existing);
    return live ? Attempt::Held : Attempt::Stale;
}

void SerialLockFile::release() {
    if (descriptor_ < 0) {
        return;
    }
    ::unlink(path_.c_str());
    ::close(descriptor_);
    descriptor_ = -1;
    path_.clear();
}

} // namespace lowband
