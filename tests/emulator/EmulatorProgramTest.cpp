// Starts the built lowband-radio and talks to it over its pty with plain POSIX.
#include "EngineDriver.h"

#include "emulator/DefaultRadioMemory.h"
#include "files/ChannelDataFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

extern char** environ;

namespace lowband {
namespace {

using namespace lowband::testing;

// A safety net so that a broken emulator fails the test instead of hanging it; no answer is timed.
constexpr int kPatienceMs = 10'000;

class RunningRadio {
public:
    explicit RunningRadio(std::vector<std::string> arguments) {
        int out[2];
        if (::pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string program = std::string(LOWBAND_BIN_DIR) + "/lowband-radio";
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + program);
        }
        stdout_ = ::fdopen(out[0], "r");
        char line[256] = {};
        if (!std::fgets(line, sizeof line, stdout_)) {
            throw std::runtime_error("no pty path on the first line");
        }
        path_ = line;
        if (!path_.empty() && path_.back() == '\n') {
            path_.pop_back();
        }
    }
    ~RunningRadio() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (stdout_) {
            std::fclose(stdout_);
        }
    }

    const std::string& path() const { return path_; }

    // Sends SIGTERM, or none, and returns the exit status.
    int finish(bool terminate) {
        if (terminate) {
            ::kill(pid_, SIGTERM);
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t pid_ = -1;
    FILE* stdout_ = nullptr;
    std::string path_;
};

// The tool's end of the cable.
class Port {
public:
    explicit Port(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_NOCTTY)) {
        termios raw{};
        if (fd_ >= 0 && ::tcgetattr(fd_, &raw) == 0) {
            ::cfmakeraw(&raw);
            ::tcsetattr(fd_, TCSANOW, &raw);
        }
    }
    ~Port() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool isOpen() const { return fd_ >= 0; }

    // Sends a frame and collects `expected` bytes of answer (fewer if the line ends first).
    Bytes exchange(const Bytes& frame, std::size_t expected) {
        if (::write(fd_, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
            return {};
        }
        return read(expected);
    }

    Bytes read(std::size_t expected) {
        Bytes answer;
        while (answer.size() < expected) {
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, kPatienceMs) <= 0) {
                break;
            }
            std::uint8_t buffer[64];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got <= 0) {
                lineEnded_ = true;
                break;
            }
            answer.insert(answer.end(), buffer, buffer + got);
        }
        return answer;
    }

    bool lineEnded() const { return lineEnded_; }

private:
    int fd_;
    bool lineEnded_ = false;
};

void Handshake(Port& port) {
    ASSERT_EQ(port.exchange(kProgram, 1), kAck);
    ASSERT_EQ(port.exchange({0x02}, 8).at(0), 0x50);
    ASSERT_EQ(port.exchange(kAck, 1), kAck);
}

class EmulatorProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("lowband-radio-run-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::filesystem::path folder_;
};

TEST_F(EmulatorProgram, AnswersOverItsPtyAndLeavesCleanlyOnSigterm) {
    const auto link = folder_ / "radio";
    RunningRadio radio({"--link", link.string()});
    EXPECT_EQ(std::filesystem::read_symlink(link), radio.path());
    {
        Port port(link.string());
        ASSERT_TRUE(port.isOpen()) << radio.path();
        Handshake(port);
        EXPECT_EQ(port.exchange(ReadRequest(122), 12), BlockFrame(122, BlockOf(DefaultRadioMemory(), 122)));
    }
    // The tool closing and opening the port again does not end the radio's session.
    {
        Port again(radio.path());
        EXPECT_EQ(again.exchange(kAck, 1), kAck);
    }
    EXPECT_EQ(radio.finish(true), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
}

TEST_F(EmulatorProgram, SavesAFinishedWriteAndExitsWhenAsked) {
    const auto saved = folder_ / "saved.dat";
    RunningRadio radio({"--save", saved.string(), "--exit-after-write", "--split"});
    Port port(radio.path());
    Handshake(port);
    RadioImage written = DefaultRadioMemory();
    written[0x123] = 0x42;
    written[RadioImage::kBandCodeAddress] = 0xF6;
    for (int block = 0; block <= RadioImage::kLastWrittenBlock; ++block) {
        ASSERT_EQ(port.exchange(BlockFrame(block, BlockOf(written, block)), 1), kAck) << "block " << block;
    }
    EXPECT_EQ(radio.finish(false), 0);
    EXPECT_EQ(ChannelDataFile::load(saved), written);
}

TEST_F(EmulatorProgram, HangsUpAfterTheBlockItWasToldOf) {
    RunningRadio radio({"--hangup-after-block", "1"});
    Port port(radio.path());
    Handshake(port);
    EXPECT_EQ(port.exchange(ReadRequest(0), 12).size(), 12u);
    EXPECT_EQ(port.exchange(kAck, 1), kAck);
    EXPECT_EQ(port.exchange(ReadRequest(1), 12).size(), 12u);
    EXPECT_EQ(radio.finish(false), 0);
    EXPECT_TRUE(port.read(1).empty());
    EXPECT_TRUE(port.lineEnded());
}

TEST_F(EmulatorProgram, RefusesAnImageItCannotLoadNamingIt) {
    const auto missing = folder_ / "missing.dat";
    EXPECT_THROW(RunningRadio({"--image", missing.string()}), std::runtime_error);
}

} // namespace
} // namespace lowband
