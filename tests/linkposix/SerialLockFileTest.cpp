// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/posix/SerialLockFile.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace lowband::testing {
namespace {

namespace fs = std::filesystem;
using Outcome = SerialLockFile::Outcome;

// Checks how SerialLockFile takes, refuses and gives back the lock file of a device, mostly in a
// test folder handed to its constructor. Helpers build the text of a lock and read one back; the
// fixture knows the file expected for kDevice and can leave one there beforehand. The tests then
// call take() and compare its outcome, the path and what the file holds. A lock counts as held by
// its flock or, when nobody flocks it, by its lines and its age.
constexpr const char* kDevice = "/dev/ttyUSB0";

std::string textOf(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A missing or empty file yields no lines and so an empty string.
std::string firstLineOf(const fs::path& file) {
    const std::vector<std::string> lines = linesOf(file);
    return lines.empty() ? "" : lines.front();
}

// The link names the running executable itself, whatever argv[0] says; the folders are cut off.
std::string thisProgram() {
    return fs::read_symlink("/proc/self/exe").filename().string();
}

std::string thisHost() {
    utsname names{};
    EXPECT_EQ(::uname(&names), 0);
    return names.nodename;
}

// The process id of a child that has ended and been reaped.
pid_t endedProcess() {
    const pid_t child = ::fork();
    // The child leaves through _exit, so it runs none of the test program's exit handlers and
    // flushes none of its copied buffers.
    if (child == 0) {
        ::_exit(0);
    }
    EXPECT_GT(child, 0);
    int status = 0;
    // Until it is waited for, an ended child is a zombie whose id still exists. Reaping frees the
    // id, so a lock naming it has no holder.
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return child;
}

std::string lockLines(const std::string& pid, const std::string& program, const std::string& host) {
    return pid + "\n" + program + "\n" + host + "\n";
}

TEST(SerialLockFileName, IsTheDevicePathBelowDevWithItsSlashesAsUnderscores) {
    // "/dev/" is cut off before slashes turn into underscores, so /dev/pts/3 gives pts_3. A path
    // outside /dev keeps its first slash as an underscore: /tmp/lb-r gives _tmp_lb-r.
    for (const auto& [device, name] :
         {std::pair{"/dev/ttyUSB0", "LCK..ttyUSB0"}, std::pair{"/tmp/lb-r", "LCK.._tmp_lb-r"},
          std::pair{"/dev/serial/by-id/x", "LCK..serial_by-id_x"}, std::pair{"/dev/pts/3", "LCK..pts_3"}}) {
        EXPECT_EQ(SerialLockFile::fileNameFor(device), name) << device;
    }
}

class SerialLockFileTest : public ::testing::Test {
protected:
    fs::path lockPath() const { return folder.path() / "LCK..ttyUSB0"; }
    // A lock left by another program, in the words it wrote.
    void leaveLock(const std::string& text) const { std::ofstream(lockPath()) << text; }

    // Locks made in a test body are destroyed before the fixture, so the folder is still there
    // when their destructors run.
    TestFolder folder{"lowband-lock-folder"};
};

// The lines Qt's serial port writes and reads to tell whether the holder still runs.
TEST_F(SerialLockFileTest, ATakenLockNamesThisProcessAndGoesWhenLetGo) {
    SerialLockFile lock({folder.path()});
    ASSERT_EQ(lock.take(kDevice), Outcome::Taken);
    EXPECT_EQ(lock.path(), lockPath());
    const std::vector<std::string> lines = linesOf(lockPath());
    // An assertion that ends the test, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 5u) << textOf(lockPath());
    EXPECT_EQ(lines[0], std::to_string(::getpid()));
    EXPECT_EQ(lines[1], thisProgram());
    EXPECT_EQ(lines[2], thisHost());
    // Where the system has no machine id, the fourth line goes unchecked, though there must still
    // be five.
    if (fs::exists("/etc/machine-id")) {
        EXPECT_EQ(lines[3], firstLineOf("/etc/machine-id"));
    }
    // The kernel draws a new boot id at each start, which tells a process id of this run from the
    // same number in an earlier one.
    EXPECT_EQ(lines[4], firstLineOf("/proc/sys/kernel/random/boot_id"));

    lock.release();
    EXPECT_FALSE(fs::exists(lockPath()));
    EXPECT_TRUE(lock.path().empty());
}

TEST_F(SerialLockFileTest, ALockGoesWithItsHolder) {
    {
        // The inner scope ends without release(), so the destructor has to remove the file.
        SerialLockFile lock({folder.path()});
        ASSERT_EQ(lock.take(kDevice), Outcome::Taken);
        EXPECT_TRUE(fs::exists(lockPath()));
    }
    EXPECT_FALSE(fs::exists(lockPath()));
}

TEST_F(SerialLockFileTest, TakingAnotherDeviceLetsTheFirstGo) {
    SerialLockFile lock({folder.path()});
    ASSERT_EQ(lock.take(kDevice), Outcome::Taken);
    ASSERT_EQ(lock.take("/dev/ttyUSB1"), Outcome::Taken);
    // One name in the folder shows both that the first lock has gone and that the second was made.
    EXPECT_EQ(fileNames(folder.path()), std::vector<std::string>{"LCK..ttyUSB1"});
}

// Two holders in one process still keep each other off: the lock is on the
// open file, not the process.
TEST_F(SerialLockFileTest, ALockHeldIsRefusedToASecondTakerAndLeftAlone) {
    SerialLockFile holder({folder.path()});
    ASSERT_EQ(holder.take(kDevice), Outcome::Taken);
    const std::string text = textOf(lockPath());
    SerialLockFile second({folder.path()});
    EXPECT_EQ(second.take(kDevice), Outcome::Held);
    EXPECT_TRUE(second.path().empty());
    // A refused take must not empty or rewrite the file, which is still the holder's.
    EXPECT_EQ(textOf(lockPath()), text);
    holder.release();
    EXPECT_EQ(second.take(kDevice), Outcome::Taken);
}

// Whatever the file says: its flock is the holder's word that it still runs.
TEST_F(SerialLockFileTest, ALockWhoseFileIsFlockedIsHeldThoughItsProcessIdHasEnded) {
    // These lines alone would let the lock be taken over, as the case ProcessEnded shows, so the
    // refusal below comes from the flock.
    leaveLock(lockLines(std::to_string(endedProcess()), thisProgram(), thisHost()));
    const int other = ::open(lockPath().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    SerialLockFile lock({folder.path()});
    EXPECT_EQ(lock.take(kDevice), Outcome::Held);
    EXPECT_TRUE(fs::exists(lockPath()));
    ::close(other);
    // Closing the descriptor dropped the flock. The lock is now judged by its lines, which name an
    // ended process.
    EXPECT_EQ(lock.take(kDevice), Outcome::Taken);
}

// A lock nobody flocks, judged by its lines: Qt's serial port writes the
// process id, program and host; older programs wrote the process id alone,
// padded to ten places.
struct LeftLock {
    const char* name;
    // A function, so that the text is made when the test runs. The parameters are built earlier,
    // when the tests are registered, and the id of a child ended then could be in use again.
    std::function<std::string()> text;
    Outcome outcome;
    int ageSeconds = 0; // how long ago the file was written
};

void PrintTo(const LeftLock& c, std::ostream* os) {
    *os << c.name;
}

class LeftLockTest : public SerialLockFileTest, public ::testing::WithParamInterface<LeftLock> {};

TEST_P(LeftLockTest, IsTakenOverOnlyWhenItsHolderHasGone) {
    const LeftLock& c = GetParam();
    // Called once and kept: a second call could fork another child, and its other process id would
    // spoil the comparison below.
    const std::string text = c.text();
    leaveLock(text);
    // Set after the writing, which stamps the file with the present time. An age of 60 makes it
    // look a minute old.
    fs::last_write_time(lockPath(), fs::file_time_type::clock::now() - std::chrono::seconds(c.ageSeconds));
    SerialLockFile lock({folder.path()});
    EXPECT_EQ(lock.take(kDevice), c.outcome);
    if (c.outcome == Outcome::Taken) {
        // A lock taken over is written anew with this process's id, not just left in place.
        EXPECT_EQ(firstLineOf(lockPath()), std::to_string(::getpid()));
    } else {
        EXPECT_EQ(textOf(lockPath()), text);
        EXPECT_TRUE(lock.path().empty());
    }
}

// Neighbouring cases differ in one point. ProgramRuns and ProcessIdReusedByAnotherProgram both
// name a living process, but in the second the program is not the one running under that id.
// ProcessEnded and AnotherHost both name an ended one, but an id from another host cannot be
// looked up here, so that lock stays held. An empty file is held when fresh and taken over after
// 60 seconds.
INSTANTIATE_TEST_SUITE_P(
    Holders, LeftLockTest,
    ::testing::Values(
        LeftLock{"ProcessEnded",
                 [] { return lockLines(std::to_string(endedProcess()), thisProgram(), thisHost()); },
                 Outcome::Taken},
        LeftLock{"ProcessIdReusedByAnotherProgram",
                 [] { return lockLines(std::to_string(::getpid()), "lowband-another-program", thisHost()); },
                 Outcome::Taken},
        LeftLock{"ProgramRuns",
                 [] { return lockLines(std::to_string(::getpid()), thisProgram(), thisHost()); },
                 Outcome::Held},
        LeftLock{"OldStyleLockOfARunningProgram",
                 [] {
                     const std::string pid = std::to_string(::getpid());
                     // Padded on the left: the id 1234 gets six spaces before it and a newline
                     // after.
                     return std::string(10 - pid.size(), ' ') + pid + "\n";
                 },
                 Outcome::Held},
        LeftLock{"OldStyleLockOfAnEndedProgram",
                 [] {
                     const std::string pid = std::to_string(endedProcess());
                     return std::string(10 - pid.size(), ' ') + pid + "\n";
                 },
                 Outcome::Taken},
        LeftLock{"NoProcessId", [] { return lockLines("lowband", thisProgram(), thisHost()); },
                 Outcome::Taken, 60},
        // Made, and not yet filled by the program taking the device.
        LeftLock{"EmptyJustMade", [] { return std::string(); }, Outcome::Held},
        LeftLock{"EmptyLeftBehind", [] { return std::string(); }, Outcome::Taken, 60},
        LeftLock{
            "AnotherHost",
            [] { return lockLines(std::to_string(endedProcess()), thisProgram(), "lowband-another-host"); },
            Outcome::Held}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SerialLockFileTest, TheFirstFolderThatCanHoldTheLockIsUsed) {
    const fs::path first = folder.path() / "first";
    const fs::path second = folder.path() / "second";
    fs::create_directory(first);
    fs::create_directory(second);
    // The missing folder is passed over, and of the two that exist the earlier one wins.
    SerialLockFile lock({folder.path() / "missing", first, second});
    ASSERT_EQ(lock.take(kDevice), Outcome::Taken);
    EXPECT_EQ(lock.path(), first / "LCK..ttyUSB0");
    EXPECT_TRUE(fileNames(second).empty());
}

TEST_F(SerialLockFileTest, NoFolderThatExistsIsNoPlace) {
    SerialLockFile lock({folder.path() / "missing", folder.path() / "gone"});
    EXPECT_EQ(lock.take(kDevice), Outcome::NoPlace);
    EXPECT_TRUE(lock.path().empty());
}

TEST_F(SerialLockFileTest, AFolderThatCannotBeWrittenIsPassedOverAndAloneIsNoPlace) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root may write any folder";
    }
    const fs::path closed = folder.path() / "closed";
    const fs::path open = folder.path() / "open";
    fs::create_directory(closed);
    fs::create_directory(open);
    // Mode 0555 lets the folder be listed and entered, but no file can be made in it.
    ASSERT_EQ(::chmod(closed.c_str(), 0555), 0);
    SerialLockFile alone({closed});
    EXPECT_EQ(alone.take(kDevice), Outcome::NoPlace);
    SerialLockFile lock({closed, open});
    ASSERT_EQ(lock.take(kDevice), Outcome::Taken);
    EXPECT_EQ(lock.path(), open / "LCK..ttyUSB0");
    ::chmod(closed.c_str(), 0755);
}

} // namespace
} // namespace lowband::testing
