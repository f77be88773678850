// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

// Starts the emulator program with posix_spawn, its standard output tied to a pipe, and blocks in
// the constructor until one line has come through that pipe. That line becomes path(), so a
// constructed object has its path at once. The read end stays open while the object lives; the
// destructor ends the child, reaps it and closes the pipe. Copying is deleted because two owners
// would signal one process id and close one descriptor twice.
extern char** environ;

namespace lowband::testing {

// lowband-radio run as a child process without Qt: its first line of output
// is the path of the pseudo-terminal it answers on. Its error output is the
// test's.
class RadioEmulatorChild {
public:
    RadioEmulatorChild(const std::string& binDir, const std::vector<std::string>& arguments) {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0) {
            throw std::system_error(errno, std::generic_category(), "no pipe for lowband-radio's output");
        }
        std::string program = binDir + "/lowband-radio";
        // argv wants char*, not const char*, so the arguments are copied into strings that must
        // live until the spawn call is done.
        std::vector<std::string> words = arguments;
        std::vector<char*> argv{program.data()};
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        const int spawned = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(output[1]);
        // With the parent's write end closed, the child's exit shows in firstLine() as a read of 0
        // bytes instead of an endless wait.
        output_ = output[0];
        // posix_spawn returns its error number and need not set errno.
        if (spawned != 0) {
            pid_ = -1;
            ::close(output_);
            throw std::system_error(spawned, std::generic_category(), program + " did not start");
        }
        try {
            path_ = firstLine();
        } catch (...) {
            // A constructor that throws gets no destructor call, so the child is ended here.
            stop();
            throw;
        }
    }
    ~RadioEmulatorChild() { stop(); }
    RadioEmulatorChild(const RadioEmulatorChild&) = delete;
    RadioEmulatorChild& operator=(const RadioEmulatorChild&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string firstLine() const {
        std::string line;
        char c = 0;
        while (true) {
            pollfd ready{output_, POLLIN, 0};
            // The five seconds start anew for each byte.
            if (::poll(&ready, 1, 5000) != 1) {
                throw std::runtime_error("lowband-radio printed no pty path");
            }
            if (::read(output_, &c, 1) != 1) {
                throw std::runtime_error("lowband-radio ended before printing its pty path");
            }
            if (c == '\n') {
                return line;
            }
            line += c;
        }
    }

    // SIGTERM as a user's Ctrl-C would, and SIGKILL for an emulator that hangs.
    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            bool ended = false;
            for (int tries = 0; tries < 300 && !ended; ++tries) {
                // waitpid gives 0 while the child still runs; 300 tries of 10 ms make about three
                // seconds.
                ended = ::waitpid(pid_, &status, WNOHANG) != 0;
                if (!ended) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            if (!ended) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
            // A reaped id may be given to another process, so it is forgotten.
            pid_ = -1;
        }
        if (output_ >= 0) {
            ::close(output_);
            output_ = -1;
        }
    }

    pid_t pid_ = -1;
    int output_ = -1;
    std::string path_;
};

} // namespace lowband::testing
