// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Runs the built lowband-radio as a child process and speaks to it as the programming tool would.
// RunningRadio starts it and takes the pty's path from the first line it prints; Port opens that
// path and exchanges raw bytes. Most exchanges begin with handshake(), after which blocks can be
// read or written. finish() collects the exit status and has to come before a test judges the
// error text or a saved file, since the process may still be writing until then.
extern char** environ;

namespace lowband {
namespace {

using namespace lowband::testing;

// A safety net so that a broken emulator fails the test instead of hanging it; no answer is timed.
constexpr int kPatienceMs = 10'000;

class RunningRadio {
public:
    // Its standard error goes to `errors`.
    RunningRadio(std::vector<std::string> arguments, const std::filesystem::path& errors) {
        // out[0] is the end read here, and out[1] becomes the radio's standard output.
        int out[2];
        if (::pipe(out) != 0) {
            throw std::runtime_error("pipe failed");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string program = std::string(LOWBAND_BIN_DIR) + "/lowband-radio";
        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        // argv points into the strings themselves, so `arguments` must not change between this
        // loop and the spawn. The list has to end with a null pointer.
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        // posix_spawn returns the error number itself, with 0 for success. `environ` gives the
        // radio this process's environment.
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        // The write end is closed here right after the spawn. If it stayed open, fgets below would
        // never see the end of the output when the radio exits without printing a path.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            throw std::runtime_error("cannot start " + program);
        }
        stdout_ = ::fdopen(out[0], "r");
        char line[256] = {};
        // Blocks until the radio prints a line or exits, so a path also means that the pty is
        // there. An exit without a line leaves the path empty, which the tests of refused starts
        // rely on.
        path_ = std::fgets(line, sizeof line, stdout_) ? line : "";
        if (!path_.empty() && path_.back() == '\n') {
            path_.pop_back();
        }
    }
    // Ends a radio that no test has finished. SIGKILL cannot be ignored, and waitpid then leaves
    // no zombie behind.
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
        // Pass false only when the radio is expected to exit by itself, because waitpid below has
        // no time limit.
        if (terminate) {
            ::kill(pid_, SIGTERM);
        }
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Keeps the destructor from signalling a process that has already been collected, whose id
        // may by then belong to another.
        pid_ = -1;
        // Death by a signal gives -1, so a radio killed by SIGTERM is not mistaken for one that
        // handled it and returned 0.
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
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal. Raw mode is needed
    // because a terminal otherwise echoes input, holds it back until a line ends and translates
    // some control bytes. A failed open shows in isOpen().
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
    int fd() const { return fd_; }

    // Sends a frame and collects `expected` bytes of answer (fewer if the line ends first).
    Bytes exchange(const Bytes& frame, std::size_t expected) {
        // A failed or short write returns an empty answer at once instead of waiting for a reply
        // to half a frame.
        if (::write(fd_, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
            return {};
        }
        return read(expected);
    }

    Bytes read(std::size_t expected) {
        Bytes answer;
        // An answer may arrive in pieces, so reading goes on until enough has come. Surplus bytes
        // in the last piece are kept: with 1 expected and 2 received, the result has 2 and a
        // comparison with the right answer fails.
        while (answer.size() < expected) {
            pollfd wait{fd_, POLLIN, 0};
            // The time limit starts anew for each piece. Running out of it returns what has come
            // so far and leaves lineEnded_ false.
            if (::poll(&wait, 1, kPatienceMs) <= 0) {
                break;
            }
            std::uint8_t buffer[64];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            // Once the radio has closed its side, read gives 0 or an error; both count as the end
            // of the line.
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

// Takes the radio into its session: the program command is acknowledged, 0x02 brings 8 bytes of
// identification beginning with 0x50, and an acknowledge is answered by another. A failed ASSERT
// leaves only this function, so the calling test goes on.
void handshake(Port& port) {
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

    std::string errors() const {
        std::ifstream file(errorsPath());
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    std::filesystem::path errorsPath() const { return folder_ / "stderr.txt"; }

    std::filesystem::path folder_;
};

TEST_F(EmulatorProgram, AnswersOverItsPtyAndLeavesCleanlyOnSigterm) {
    const auto link = folder_ / "radio";
    RunningRadio radio({"--link", link.string()}, errorsPath());
    // Holds right after construction, so the link must be in place before the radio prints its
    // path.
    EXPECT_EQ(std::filesystem::read_symlink(link), radio.path());
    {
        Port port(link.string());
        ASSERT_TRUE(port.isOpen()) << radio.path();
        handshake(port);
        // Block 122 starts at 122 * 8 = 0x3D0. The answer is 4 bytes of header and 8 of data.
        EXPECT_EQ(port.exchange(readRequest(122), 12), blockFrame(122, blockOf(defaultRadioMemory(), 122)));
    }
    // The tool closing and opening the port again does not end the radio's session.
    {
        Port again(radio.path());
        // This acknowledge belongs to the block read through the first port. An answer to it shows
        // that the session outlived the closing.
        EXPECT_EQ(again.exchange(kAck, 1), kAck);
    }
    EXPECT_EQ(radio.finish(true), 0);
    EXPECT_FALSE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
}

// Waits until the log has a line ending in `name`; false once patience runs out.
bool logShows(const std::filesystem::path& log, const std::string& name) {
    // Looks every 10 ms, up to 1000 times, and opens the file anew each time so that lines added
    // since are seen.
    for (int waited = 0; waited < kPatienceMs; waited += 10) {
        std::ifstream file(log);
        for (std::string line; std::getline(file, line);) {
            if (line.ends_with(name)) {
                return true;
            }
        }
        ::usleep(10'000);
    }
    return false;
}

TEST_F(EmulatorProgram, ForgetsAnExchangeTheToolLeftMidFrame) {
    const auto log = folder_ / "frames.log";
    RunningRadio radio({"--log", log.string()}, errorsPath());
    Port port(radio.path());
    handshake(port);
    // A tool dies in the middle of a write frame.
    ASSERT_EQ(::write(port.fd(), "\x57\x00\x10\x08\xAA", 5), 5);
    // Waits for the radio's own word that it dropped the frame, since a fixed sleep might be too
    // short.
    ASSERT_TRUE(logShows(log, "exchange timed out"));
    // The next tool's stray acknowledge is no frame any more: only its program command is answered.
    EXPECT_EQ(port.exchange(cat({kAck, kProgram}), 1), kAck);
    EXPECT_EQ(port.exchange({0x02}, 8).at(0), 0x50);
    EXPECT_EQ(radio.finish(true), 0);
}

TEST_F(EmulatorProgram, ALineWithoutARadioEchoesOrAnswersNoise) {
    {
        RunningRadio echo({"--echo"}, errorsPath());
        Port port(echo.path());
        EXPECT_EQ(port.exchange(kProgram, kProgram.size()), kProgram);
        EXPECT_EQ(port.exchange({0x02}, 1), Bytes{0x02}) << "no identification follows";
    }
    RunningRadio noise({"--noise", "--seed=3"}, errorsPath());
    Port port(noise.path());
    const Bytes answer = port.exchange(kProgram, kProgram.size());
    ASSERT_EQ(answer.size(), kProgram.size());
    for (std::size_t i = 0; i < answer.size(); ++i) {
        // A byte equal to the one sent would pass for an echo, and 0x06 for an acknowledge, so
        // noise may be neither.
        EXPECT_NE(answer[i], kProgram[i]) << "byte " << i;
        EXPECT_NE(answer[i], 0x06) << "byte " << i;
    }
}

TEST_F(EmulatorProgram, TwoUnitsAreTwoRadiosWithTheirOwnBytes) {
    // Reads a whole radio block by block. The checks inside are EXPECT, because ASSERT returns
    // without a value and cannot be used in a lambda that returns one.
    const auto memoryOf = [&](std::vector<std::string> arguments) {
        RunningRadio radio(std::move(arguments), errorsPath());
        Port port(radio.path());
        handshake(port);
        Bytes memory;
        for (int block = 0; block < static_cast<int>(RadioImage::kBlockCount); ++block) {
            const Bytes answer = port.exchange(readRequest(block), 12);
            EXPECT_EQ(answer.size(), 12u) << "block " << block;
            // Skips the 4 header bytes, or fewer if the answer was cut short, so the start never
            // passes the end.
            memory.insert(memory.end(), answer.begin() + std::min<std::ptrdiff_t>(4, answer.size()),
                          answer.end());
            EXPECT_EQ(port.exchange(kAck, 1), kAck);
        }
        return memory;
    };
    const Bytes first = memoryOf({"--unit", "1"});
    const Bytes second =
        memoryOf({"--unit=2", "--alignment", "F0 F1 F2 F3 F4 F5 F6 F7 F8 F9 FA FB FC FD FE FF"});
    // The sizes must be right before the fixed addresses below are used.
    ASSERT_EQ(first.size(), RadioImage::kSize);
    ASSERT_EQ(second.size(), RadioImage::kSize);
    const RadioImage factory = defaultRadioMemory();
    EXPECT_EQ(first[0x3D2], factory[0x3D2]) << "the band stays";
    EXPECT_NE(Bytes(first.begin(), first.begin() + 16), Bytes(second.begin(), second.begin() + 16));
    EXPECT_NE(Bytes(first.begin() + 0x218, first.begin() + 0x290),
              Bytes(second.begin() + 0x218, second.begin() + 0x290));
    for (std::size_t i = 0; i < 16; ++i) {
        // The 16 alignment bytes fill 0x3F0 to 0x3FF in the order given, so the last one, 0xFF, is
        // at 0x3FF.
        EXPECT_EQ(second[0x3F0 + i], 0xF0 + i);
    }
}

TEST_F(EmulatorProgram, SavesAFinishedWriteAndExitsWhenAsked) {
    const auto saved = folder_ / "saved.dat";
    RunningRadio radio({"--save", saved.string(), "--exit-after-write", "--split"}, errorsPath());
    Port port(radio.path());
    handshake(port);
    RadioImage written = defaultRadioMemory();
    written[0x123] = 0x42;
    written[RadioImage::kBandCodeAddress] = 0xF6;
    // Stops at the last block a write covers. The blocks after it are never sent and must be saved
    // as the radio had them, which is why `written` starts from the default memory.
    for (int block = 0; block <= RadioImage::kLastWrittenBlock; ++block) {
        ASSERT_EQ(port.exchange(blockFrame(block, blockOf(written, block)), 1), kAck) << "block " << block;
    }
    // No signal is sent: the radio has to end by itself after the last block.
    EXPECT_EQ(radio.finish(false), 0);
    EXPECT_EQ(ChannelDataFile::load(saved), written);
}

TEST_F(EmulatorProgram, HangsUpAfterTheBlockItWasToldOf) {
    RunningRadio radio({"--hangup-after-block", "1"}, errorsPath());
    Port port(radio.path());
    handshake(port);
    EXPECT_EQ(port.exchange(readRequest(0), 12).size(), 12u);
    EXPECT_EQ(port.exchange(kAck, 1), kAck);
    EXPECT_EQ(port.exchange(readRequest(1), 12).size(), 12u);
    // Waiting for the exit first makes the end of the line certain, so the read below does not
    // have to sit out its time limit.
    EXPECT_EQ(radio.finish(false), 0);
    EXPECT_TRUE(port.read(1).empty());
    EXPECT_TRUE(port.lineEnded());
    EXPECT_NE(errors().find("hung up after block 1"), std::string::npos) << errors();
}

TEST_F(EmulatorProgram, KeepsAFinishedAlignmentValueAndLogsTheFrames) {
    const auto saved = folder_ / "saved.dat";
    const auto log = folder_ / "frames.log";
    const RadioImage before = defaultRadioMemory();
    {
        RunningRadio radio({"--save", saved.string(), "--log", log.string()}, errorsPath());
        Port port(radio.path());
        // A second engine on the same memory, used only to work out the identification that the
        // running radio should give.
        RadioEngine model(before);
        for (const auto& [frame, answer] : entryDialogue(before, model.identification())) {
            ASSERT_EQ(port.exchange(frame, answer.size()), answer) << hexText(frame);
        }
        // Frequency trim: opened, stepped to 0x67, finished.
        for (const Bytes& frame :
             {Bytes{0x43, 0x01}, keyFrame(0x13, 1), keyFrame(0x17, 1), keyFrame(0x13, 2), keyFrame(0x17, 2),
              keyFrame(0x17, 1), keyFrame(0x17, 2), Bytes{'f', 0x65}, Bytes{'f', 0x67}}) {
            ASSERT_EQ(port.exchange(frame, 1), kAck) << hexText(frame);
        }
        // Reading block 127 also ends the test mode. It begins at 0x3F8, just after the trimmed
        // byte at 0x3F7, so its data is still that of `before`.
        EXPECT_EQ(port.exchange({0x52, 0x03, 0xF8, 0x08}, 12), blockFrame(127, blockOf(before, 127)));
        EXPECT_EQ(radio.finish(true), 0);
    }
    RadioImage expected = before;
    // The finished trim is the only byte that may differ in the saved file; the steps on the way
    // to it leave no trace.
    expected[0x3F7] = 0x67;
    EXPECT_EQ(ChannelDataFile::load(saved), expected);

    std::ifstream lines(log);
    std::vector<std::string> logged;
    for (std::string line; std::getline(lines, line);) {
        logged.push_back(line);
    }
    // 48 frames of the entry dialogue, then the nine of the trim and the read that leaves test
    // mode.
    ASSERT_EQ(logged.size(), 48u + 10u);
    EXPECT_EQ(logged[0], "02 50 52 4F 47 52 41 4D  program");
    // 0x67 is 103 in decimal, and the value's address is logged along with it.
    EXPECT_EQ(logged[logged.size() - 2], "66 67  value f 103 -> 0x3F7");
    EXPECT_EQ(logged.back(), "52 03 F8 08  leave test mode");
}

TEST_F(EmulatorProgram, RefusesAnImageItCannotLoadNamingIt) {
    const auto missing = folder_ / "missing.dat";
    RunningRadio radio({"--image", missing.string()}, errorsPath());
    EXPECT_EQ(radio.path(), "") << "no pty when the memory cannot be loaded";
    // Status 1 is for a start that fails, while a wrong command line gives 2, so a script can tell
    // them apart.
    EXPECT_EQ(radio.finish(false), 1);
    EXPECT_NE(errors().find(missing.string()), std::string::npos) << errors();
}

TEST_F(EmulatorProgram, AWrongCommandLineIsStatusTwoAndOneLine) {
    RunningRadio radio({"--frobnicate"}, errorsPath());
    EXPECT_EQ(radio.path(), "");
    EXPECT_EQ(radio.finish(false), 2);
    // Compares the whole output, so a second line or a changed ending would fail here.
    EXPECT_EQ(errors(), "lowband-radio: unknown option --frobnicate. See lowband-radio --help.\n");
}

} // namespace
} // namespace lowband
