// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SafeFileWriter.h"
#include "settings/FileError.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace lowband {
namespace {

namespace fs = std::filesystem;

// Exercises SafeFileWriter on real files, links, FIFOs, sockets and devices in a temporary folder.
// Most tests write through writeFile() or failureOf(), then compare the target's contents, its
// mode and the folder's listing, since a leftover temporary would show up as an extra name. Faults
// are injected by replacing single members of SystemCalls, which lets a test fail one step of the
// save while the others run as usual. The last tests use the longer route: fill the file at
// stagingPath() by name, then commit() it or let the writer go out of scope.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Uses lstat, so a symlink reports its own mode and not its target's. The result includes the file
// type bits; callers mask with 07777 for the permissions or apply the S_IS macros for the type.
mode_t modeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

class SafeFileWriterTest : public ::testing::Test {
protected:
    std::vector<std::string> names() const { return testing::fileNames(folder); }
    // Expects the write to throw and hands back the error for inspection. With the default `calls`
    // nothing is replaced. A write that succeeds marks the test failed and returns a placeholder
    // error, so the checks after it still run.
    FileError failureOf(const fs::path& target, const std::string& bytes,
                        SafeFileWriter::SystemCalls calls = {}) {
        try {
            SafeFileWriter::writeFile(target, bytes, std::move(calls));
        } catch (const FileError& error) {
            return error;
        }
        ADD_FAILURE() << "the write to " << target << " succeeded";
        return FileError(FileFailure::WriteError, target, TextMessage::plain("none"));
    }

    testing::TestFolder scratch{"lowband-writer"};
    fs::path folder = scratch.path();
};

TEST_F(SafeFileWriterTest, ANewFileGetsThePlainCreateModeAndNoTemporaryStays) {
    // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
    // of 022, the expected mode is 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    SafeFileWriter::writeFile(folder / "new.dat", std::string("abc"));
    EXPECT_EQ(readText(folder / "new.dat"), "abc");
    EXPECT_EQ(modeOf(folder / "new.dat") & 07777, 0666 & ~mask);
    EXPECT_EQ(names(), std::vector<std::string>{"new.dat"});
}

TEST_F(SafeFileWriterTest, ReplacingKeepsThePermissionBitsOfTheOldFile) {
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0604}}) {
        const fs::path path = folder / "kept.ini";
        std::ofstream(path) << "old";
        // Set explicitly because the mode of a file made by ofstream depends on the umask. From
        // the second round on, the file already exists and its mode is changed from the previous
        // one.
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        SafeFileWriter::writeFile(path, std::string("new"));
        EXPECT_EQ(readText(path), "new");
        EXPECT_EQ(modeOf(path) & 07777, mode) << std::oct << mode;
    }
}

TEST_F(SafeFileWriterTest, AWriteFailingPartWayLeavesTheOldFileAndNoTemporary) {
    const fs::path path = folder / "channels.dat";
    std::ofstream(path) << "the old contents";
    std::size_t calls = 0;
    // The first call really writes at most 100 of the 1000 bytes; later calls fail as a full disk
    // would. The writer must therefore continue after the short write to meet the error, and its
    // message has to count the 100 bytes already written.
    const SafeFileWriter::WriteCall diskFullAfter100Bytes = [&](int fd, const void* data, std::size_t size) {
        if (calls++ == 0) {
            return ::write(fd, data, std::min<std::size_t>(size, 100));
        }
        errno = ENOSPC;
        return ssize_t{-1};
    };
    // Naming one member replaces that call alone; the others keep their defaults.
    const FileError error = failureOf(path, std::string(1000, 'x'), {.write = diskFullAfter100Bytes});
    EXPECT_EQ(error.failure(), FileFailure::WriteError);
    EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("after 100 bytes: No space left on device"), std::string::npos)
        << error.what();
    EXPECT_EQ(readText(path), "the old contents");
    EXPECT_EQ(names(), std::vector<std::string>{"channels.dat"});
}

// A call that fails with EIO; a close still closes, so that nothing leaks.
int failingCall(int) {
    errno = EIO;
    return -1;
}
int failingClose(int fd) {
    ::close(fd);
    // Set after the real close, which could otherwise change errno before the caller reads it.
    errno = EIO;
    return -1;
}
// Moves nothing, so the temporary is still there for the writer to clean up and the old file stays
// under its name.
int failingRename(const char*, const char*) {
    errno = EIO;
    return -1;
}

// One case of the parameterised test below: a label, the set of calls with a single one replaced,
// and the wording expected for that step.
struct CommitFault {
    const char* name;
    SafeFileWriter::SystemCalls calls;
    const char* cause; // what the message says
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Without it, a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const CommitFault& c, std::ostream* os) {
    *os << c.name;
}

// Adds GetParam() to the writer fixture, so the cases share its folder and failureOf().
class SafeFileWriterCommitFault : public SafeFileWriterTest,
                                  public ::testing::WithParamInterface<CommitFault> {};

TEST_P(SafeFileWriterCommitFault, LeavesTheOldFileAndReportsTheCause) {
    const fs::path path = folder / "channels.dat";
    std::ofstream(path) << "the old contents";
    const FileError error = failureOf(path, "new contents", GetParam().calls);
    EXPECT_EQ(error.failure(), FileFailure::WriteError);
    const std::string message = error.what();
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    // "Input/output error" is the system's text for EIO, so this checks that errno survives the
    // clean-up between the failing call and the message.
    EXPECT_NE(message.find(std::string(GetParam().cause) + ": Input/output error"), std::string::npos)
        << message;
    EXPECT_EQ(readText(path), "the old contents");
    EXPECT_EQ(names(), std::vector<std::string>{"channels.dat"}) << "no temporary stays";
}

// The three steps between the last written byte and the finished replacement. A failure in one of
// them must leave the old contents in place, unlike a failure after the rename, which the next
// test covers.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileWriterCommitFault,
    ::testing::Values(CommitFault{"fsync", {.fsync = failingCall}, "flushing to disk failed"},
                      CommitFault{"close", {.close = failingClose}, "closing failed"},
                      CommitFault{"rename", {.rename = failingRename}, "replacing the file failed"}));

TEST_F(SafeFileWriterTest, AFolderThatCannotBeFlushedAfterTheRenameFailsTheWrite) {
    const fs::path path = folder / "channels.dat";
    std::ofstream(path) << "the old contents";
    bool flushedAFolder = false;
    const auto failingFolder = [&](int fd) {
        struct stat status {};
        // Proves that the descriptor passed in belongs to a folder and not to the file. errno is
        // set only afterwards, so that fstat cannot overwrite it.
        flushedAFolder = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode);
        errno = EIO;
        return -1;
    };
    const FileError error = failureOf(path, "new contents", {.fsyncFolder = failingFolder});
    EXPECT_TRUE(flushedAFolder);
    EXPECT_EQ(error.failure(), FileFailure::WriteError);
    EXPECT_NE(std::string(error.what()).find("flushing its folder to disk failed"), std::string::npos)
        << error.what();
    EXPECT_NE(std::string(error.what()).find("Input/output error"), std::string::npos) << error.what();
    // The rename has happened: the new bytes are there, and no temporary.
    EXPECT_EQ(readText(path), "new contents");
    EXPECT_EQ(names(), std::vector<std::string>{"channels.dat"});
}

TEST_F(SafeFileWriterTest, AFileSystemThatCannotFlushFoldersAtAllIsNoFailure) {
    const auto cannotFlushFolders = [](int) {
        // EINVAL is taken to mean that folders cannot be flushed here, so the save counts as done.
        // EIO from the same call, in the test above, is a real failure.
        errno = EINVAL;
        return -1;
    };
    SafeFileWriter::writeFile(folder / "channels.dat", std::string("new contents"),
                              {.fsyncFolder = cannotFlushFolders});
    EXPECT_EQ(readText(folder / "channels.dat"), "new contents");
}

TEST_F(SafeFileWriterTest, ShortWritesAreContinued) {
    const SafeFileWriter::WriteCall sevenAtATime = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    };
    // 1032 is 147 times 7 plus 3, so at least 148 calls are needed and the length does not end on
    // a full piece. Restarting from the first byte or stopping early would change the contents or
    // the length.
    const std::string bytes(1032, 'q');
    SafeFileWriter::writeFile(folder / "short.dat", bytes, {.write = sevenAtATime});
    EXPECT_EQ(readText(folder / "short.dat"), bytes);
}

TEST_F(SafeFileWriterTest, ANameOfTheLongestLegalLengthCanBeSaved) {
    // 255 bytes is the usual Linux limit for one name. A temporary named by adding something to
    // the target's name would exceed it and could not be created.
    const fs::path path = folder / std::string(255, 'n');
    SafeFileWriter::writeFile(path, std::string("long"));
    EXPECT_EQ(readText(path), "long");
    EXPECT_EQ(names().size(), 1u);
}

TEST_F(SafeFileWriterTest, ASymlinkIsFollowedAndStaysALink) {
    fs::create_directory(folder / "real");
    std::ofstream(folder / "real" / "target.dat") << "old";
    // A relative target counts from the folder that holds the link, not from the working
    // directory. The second link reaches it through one more step, so both kinds of resolution are
    // needed in one save.
    fs::create_symlink("real/target.dat", folder / "relative-link");
    fs::create_symlink(folder / "relative-link", folder / "link-to-link");
    // The target does not exist yet; the save has to create it there instead of replacing the
    // link.
    fs::create_symlink(folder / "real" / "made-by-save.dat", folder / "dangling");

    SafeFileWriter::writeFile(folder / "link-to-link", std::string("through two links"));
    SafeFileWriter::writeFile(folder / "dangling", std::string("a new file where the link points"));

    EXPECT_TRUE(fs::is_symlink(folder / "relative-link"));
    EXPECT_TRUE(fs::is_symlink(folder / "link-to-link"));
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(readText(folder / "real" / "target.dat"), "through two links");
    EXPECT_EQ(readText(folder / "real" / "made-by-save.dat"), "a new file where the link points");
    EXPECT_EQ(names(), (std::vector<std::string>{"dangling", "link-to-link", "real", "relative-link"}));
}

TEST_F(SafeFileWriterTest, ALinkLoopIsRefused) {
    // The two links point at each other, so following them never reaches a file. The refusal must
    // come as an error and leave the links alone.
    fs::create_symlink(folder / "b", folder / "a");
    fs::create_symlink(folder / "a", folder / "b");
    const FileError error = failureOf(folder / "a", "x");
    EXPECT_NE(std::string(error.what()).find("Too many levels of symbolic links"), std::string::npos)
        << error.what();
    EXPECT_TRUE(fs::is_symlink(folder / "a"));
}

TEST_F(SafeFileWriterTest, ACharacterDeviceIsWrittenAndNotReplaced) {
    // Through a link, so that the test never names the system's node itself.
    fs::create_symlink("/dev/null", folder / "null");
    SafeFileWriter::writeFile(folder / "null", std::string("gone"));
    // A save that renamed a temporary over the target would leave a regular file here.
    EXPECT_TRUE(S_ISCHR(modeOf("/dev/null")));
    EXPECT_TRUE(fs::is_symlink(folder / "null"));
    EXPECT_EQ(names(), std::vector<std::string>{"null"});
}

TEST_F(SafeFileWriterTest, AFifoIsWrittenDirectly) {
    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // O_NONBLOCK lets the read end open before there is a writer. It has to be open before the
    // save, because a FIFO without a reader is refused, as the next test shows.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    SafeFileWriter::writeFile(fifo, std::string("through the pipe"));
    char buffer[64] = {};
    // The text is 16 bytes long. They wait in the pipe after the writer has closed its end because
    // this reader is still open, and the zeroed buffer ends the string.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
    ::close(reader);
    EXPECT_EQ(std::string(buffer), "through the pipe");
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

TEST_F(SafeFileWriterTest, AFifoNobodyReadsIsRefusedAtOnce) {
    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No read end is open here. An ordinary blocking open for writing would wait for one and hang
    // the test.
    const FileError error = failureOf(fifo, "x");
    EXPECT_EQ(error.failure(), FileFailure::CannotOpen);
    EXPECT_NE(std::string(error.what()).find("no program reads from this FIFO"), std::string::npos)
        << error.what();
    EXPECT_TRUE(S_ISFIFO(modeOf(fifo)));
}

TEST_F(SafeFileWriterTest, AFolderAndASocketAreRefusedAndKept) {
    fs::create_directory(folder / "a-folder");
    const fs::path socketPath = folder / "a-socket";
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, so that at least one zero byte of the cleared address remains after the
    // copied path and ends it.
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::copy_n(socketPath.c_str(), socketPath.string().size(), address.sun_path);
    // Binding creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    for (const auto& [name, kind] : {std::pair{"a-folder", "a folder"}, std::pair{"a-socket", "a socket"}}) {
        const FileError error = failureOf(folder / name, "x");
        EXPECT_EQ(error.failure(), FileFailure::NotAFile);
        EXPECT_NE(std::string(error.what()).find(std::string("it is ") + kind + ", not a file"),
                  std::string::npos)
            << error.what();
    }
    ::close(sock);
    EXPECT_TRUE(fs::is_directory(folder / "a-folder"));
    EXPECT_TRUE(fs::is_socket(socketPath));
    EXPECT_EQ(names(), (std::vector<std::string>{"a-folder", "a-socket"}));
}

TEST_F(SafeFileWriterTest, AMissingFolderCannotTakeTheTemporary) {
    // The temporary is the first thing that cannot be made, hence CannotCreate and not CannotOpen.
    const FileError error = failureOf(folder / "no-such-folder" / "x.dat", "x");
    EXPECT_EQ(error.failure(), FileFailure::CannotCreate);
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
}

TEST_F(SafeFileWriterTest, AFileFilledByNameIsCommittedOrDropped) {
    const fs::path path = folder / "printout.pdf";
    std::ofstream(path) << "old printout";
    {
        // Leaves the block without commit(), so its destructor must drop the staged half page and
        // keep the old printout.
        SafeFileWriter unfinished(path);
        std::ofstream(unfinished.stagingPath()) << "half a page";
    }
    EXPECT_EQ(readText(path), "old printout");
    EXPECT_EQ(names(), std::vector<std::string>{"printout.pdf"});

    SafeFileWriter writer(path);
    // The stream is a temporary object: it is flushed and closed at the end of this statement,
    // before commit() takes the file.
    std::ofstream(writer.stagingPath(), std::ios::binary | std::ios::trunc) << "the new printout";
    writer.commit();
    EXPECT_EQ(readText(path), "the new printout");
    EXPECT_EQ(names(), std::vector<std::string>{"printout.pdf"});
}

TEST_F(SafeFileWriterTest, AFileFilledByNameReachesAFifoOnCommit) {
    const fs::path fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Declared outside the block, so the path can still be checked once the writer is gone.
    fs::path staged;
    {
        SafeFileWriter writer(fifo);
        staged = writer.stagingPath();
        // For a FIFO the bytes are staged in another folder, and commit() carries them into the
        // pipe.
        EXPECT_NE(staged.parent_path(), folder);
        std::ofstream(staged, std::ios::binary | std::ios::trunc) << "staged bytes";
        writer.commit();
    }
    char buffer[64] = {};
    // "staged bytes" is 12 bytes long.
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 12);
    ::close(reader);
    EXPECT_EQ(std::string(buffer), "staged bytes");
    EXPECT_FALSE(fs::exists(staged));
}

} // namespace
} // namespace lowband
