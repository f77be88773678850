// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ChannelDataFile.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lowband {
namespace {

namespace fs = std::filesystem;

// The cast keeps the low byte: address 20 gives 265, stored as 9. As 13 is odd, any 256 addresses
// in a row get 256 different values, so a byte that is moved, lost or swapped with a near one
// shows up.
RadioImage pattern() {
    RadioImage image;
    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        image[a] = static_cast<std::uint8_t>(a * 13 + 5);
    }
    return image;
}

// Each test works in a folder of its own, named after the process and the test, so that runs side
// by side do not meet. It is emptied before and removed after the test, which lets names() compare
// the whole content of the folder.
class ChannelDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have names such as "IsRefusedWithItsOwnFailure/0"; the slash would
        // otherwise split the name into a folder and a subfolder.
        std::replace(test.begin(), test.end(), '/', '_');
        folder = fs::temp_directory_path() / ("lowband-files-" + std::to_string(::getpid()) + "-" + test);
        // A run that was broken off may have left a folder behind under the same process number.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<std::uint8_t> readBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // istreambuf_iterator reads the raw characters. The formatted istream_iterator would skip
        // bytes that happen to be white space.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<std::uint8_t> fileOf(const RadioImage& image) const {
        const auto bytes = ChannelDataFile::encode(image);
        return {bytes.begin(), bytes.end()};
    }
    // The folder holds nothing but these names.
    std::vector<std::string> names() const { return testing::fileNames(folder); }
    // Loads a file that must be refused and returns the reason, checking on the way that the error
    // carries the path both in its text and as a value.
    DataFileFailure loadFailure(const fs::path& path) const {
        try {
            ChannelDataFile::load(path);
        } catch (const DataFileError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
            EXPECT_EQ(error.path(), path);
            return error.failure();
        }
        // FAIL() returns without a value and so cannot be used in a function that returns one.
        // ADD_FAILURE() marks the test as failed and goes on; the value after it is only there to
        // return something, and no test here expects it.
        ADD_FAILURE() << path << " loaded";
        return DataFileFailure::ReadError;
    }

    fs::path folder;
};

// Lengths, offset and tag are written out as literals: 1024 image bytes and 8 tag bytes make 1032.
// A change to the format's constants then fails here, where the round-trip tests would still pass.
TEST_F(ChannelDataFileTest, FileIsTheImageBlocksThenTheTag) {
    const RadioImage image = pattern();
    const auto bytes = ChannelDataFile::encode(image);
    ASSERT_EQ(bytes.size(), 1032u);
    EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), bytes.begin()));
    const std::uint8_t tag[8] = {0x4C, 0x42, 0x43, 0x48, 0x44, 0x41, 0x54, 0x31};
    EXPECT_TRUE(std::equal(bytes.begin() + 1024, bytes.end(), tag));
}

TEST_F(ChannelDataFileTest, SaveThenLoadRestoresEveryByte) {
    const fs::path path = folder / "channels.dat";
    ChannelDataFile::save(path, pattern());
    EXPECT_EQ(readBytes(path), fileOf(pattern()));
    EXPECT_EQ(ChannelDataFile::load(path), pattern());
    // After a successful save the target is alone in the folder, with no temporary beside it.
    EXPECT_EQ(names(), std::vector<std::string>{"channels.dat"});
}

TEST_F(ChannelDataFileTest, ALongerFileLoadsAndItsExtraBytesAreIgnored) {
    const fs::path path = folder / "long.dat";
    std::vector<std::uint8_t> bytes = fileOf(pattern());
    bytes.insert(bytes.end(), {1, 2, 3, 4, 5});
    writeBytes(path, bytes);
    EXPECT_EQ(ChannelDataFile::load(path), pattern());
}

// One damaged file: a good one is cut to `length`, then one tag byte is changed. A tag byte may be
// given only with the full length of 1032, as it is reached at index 1024 plus its number.
struct BadFileCase {
    const char* name;
    std::size_t length;
    int changedTagByte; // -1: none
    DataFileFailure failure;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the folder fixture with the parameter, so that each case gets a folder of its own and can
// use the fixture's helpers.
class BadFileTest : public ChannelDataFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, IsRefusedWithItsOwnFailure) {
    const fs::path path = folder / GetParam().name;
    std::vector<std::uint8_t> bytes = fileOf(pattern());
    bytes.resize(GetParam().length);
    if (GetParam().changedTagByte >= 0) {
        // Flips a single bit, the smallest change a tag check has to notice.
        bytes[1024 + static_cast<std::size_t>(GetParam().changedTagByte)] ^= 0x01;
    }
    writeBytes(path, bytes);
    EXPECT_EQ(loadFailure(path), GetParam().failure);
}

// 1031 is one byte short of a whole file, and 1024 is a bare image without its tag. Bytes 0 and 7
// are the two ends of the tag, so a comparison that leaves out either end is caught.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFileCase{"short.dat", 1031, -1, DataFileFailure::TooShort},
                      BadFileCase{"empty.dat", 0, -1, DataFileFailure::TooShort},
                      BadFileCase{"raw.bin", 1024, -1, DataFileFailure::TooShort},
                      BadFileCase{"tag0.dat", 1032, 0, DataFileFailure::WrongIdentification},
                      BadFileCase{"tag7.dat", 1032, 7, DataFileFailure::WrongIdentification}));

TEST_F(ChannelDataFileTest, AMissingFileCannotBeOpened) {
    EXPECT_EQ(loadFailure(folder / "missing.dat"), DataFileFailure::CannotOpen);
}

TEST_F(ChannelDataFileTest, AFolderAndAFifoAreRefusedAsNoFile) {
    // A folder can be opened for reading on Linux, so a successful open does not yet prove that
    // there is a file.
    EXPECT_EQ(loadFailure(folder), DataFileFailure::NotAFile);
    // Nobody writes into the FIFO: a blocking open would wait for ever.
    ASSERT_EQ(::mkfifo((folder / "fifo.dat").c_str(), 0600), 0);
    EXPECT_EQ(loadFailure(folder / "fifo.dat"), DataFileFailure::NotAFile);
}

// The first write call really stores 100 bytes and the second reports a full disk, so the save
// fails with a part already written. The old file must keep its bytes, and the unfinished one must
// be gone.
TEST_F(ChannelDataFileTest, AWriteFailingPartWayLeavesTheOldFileAndNoTemporary) {
    const fs::path path = folder / "channels.dat";
    RadioImage old;
    old[7] = 0x77;
    ChannelDataFile::save(path, old);
    const std::vector<std::uint8_t> before = readBytes(path);

    std::size_t calls = 0;
    const ChannelDataFile::WriteCall diskFullAfter100Bytes = [&](int fd, const void* data, std::size_t size) {
        if (calls++ == 0) {
            return ::write(fd, data, std::min<std::size_t>(size, 100));
        }
        // save() takes its reason from errno, so it is set just before the return. The result is
        // written as ssize_t because both returns of the lambda must have the same type as the one
        // of ::write.
        errno = ENOSPC;
        return ssize_t{-1};
    };
    try {
        ChannelDataFile::save(path, pattern(), diskFullAfter100Bytes);
        FAIL() << "saved";
    } catch (const DataFileError& error) {
        EXPECT_EQ(error.failure(), DataFileFailure::WriteError);
        const std::string message = error.what();
        EXPECT_NE(message.find(path.string()), std::string::npos) << message;
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    }
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(names(), std::vector<std::string>{"channels.dat"});
}

// write() may take fewer bytes than asked without any error. At 7 bytes a call the 1032 bytes need
// 148 calls, the last one for 3 bytes, and each must go on where the one before stopped.
TEST_F(ChannelDataFileTest, ShortWritesAreContinued) {
    const fs::path path = folder / "channels.dat";
    const ChannelDataFile::WriteCall sevenAtATime = [](int fd, const void* data, std::size_t size) {
        return ::write(fd, data, std::min<std::size_t>(size, 7));
    };
    ChannelDataFile::save(path, pattern(), sevenAtATime);
    EXPECT_EQ(ChannelDataFile::load(path), pattern());
}

TEST_F(ChannelDataFileTest, AFolderInPlaceOfTheTargetIsRefusedAndKeptWithNoTemporary) {
    const fs::path target = folder / "taken.dat";
    // The folder is not empty, so the check below also shows that nothing in it was touched.
    fs::create_directories(target / "inside");
    try {
        ChannelDataFile::save(target, pattern());
        FAIL() << "saved";
    } catch (const DataFileError& error) {
        EXPECT_EQ(error.failure(), DataFileFailure::NotAFile);
        EXPECT_NE(std::string(error.what()).find(target.string()), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(names(), std::vector<std::string>{"taken.dat"});
}

// The temporary is made in the target's own folder, so a missing folder already fails at that
// step, and the message carries the system's text for the reason.
TEST_F(ChannelDataFileTest, AMissingFolderCannotTakeTheTemporary) {
    try {
        ChannelDataFile::save(folder / "no-such-folder" / "channels.dat", pattern());
        FAIL() << "saved";
    } catch (const DataFileError& error) {
        EXPECT_EQ(error.failure(), DataFileFailure::CannotCreate);
        EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
            << error.what();
    }
}

TEST_F(ChannelDataFileTest, SavingKeepsTheModeOfTheFileItReplaces) {
    const fs::path path = folder / "shared.dat";
    ChannelDataFile::save(path, RadioImage());
    // Set explicitly, so that the expected mode does not depend on the umask of whoever runs the
    // test.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    ChannelDataFile::save(path, pattern());
    // The new content arrives as a new file with a mode of its own. Unless the old mode is carried
    // over, group and others could lose their right to read.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST_F(ChannelDataFileTest, ARawDumpIsTheImageBytesAlone) {
    const fs::path path = folder / "dump.bin";
    ChannelDataFile::saveRaw(path, pattern());
    const RadioImage image = pattern();
    // 1024 bytes with no tag behind them, which is why load() refuses such a file as too short and
    // loadRaw() is needed.
    EXPECT_EQ(readBytes(path), std::vector<std::uint8_t>(image.bytes().begin(), image.bytes().end()));
    EXPECT_EQ(ChannelDataFile::loadRaw(path), pattern());
}

TEST_F(ChannelDataFileTest, ARawDumpOfAnotherLengthIsRefused) {
    // A dump has no tag to identify it, so the length is the only check and must match exactly.
    // Unlike load(), one extra byte is refused, and so is a complete channel data file with its 8
    // tag bytes.
    for (const std::size_t length : {std::size_t{0}, std::size_t{1023}, std::size_t{1025}, kDataFileSize}) {
        const fs::path path = folder / ("dump" + std::to_string(length) + ".bin");
        writeBytes(path, std::vector<std::uint8_t>(length, 0x5A));
        try {
            ChannelDataFile::loadRaw(path);
            ADD_FAILURE() << length << " bytes loaded";
        } catch (const DataFileError& error) {
            EXPECT_EQ(error.failure(), DataFileFailure::WrongLength);
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace lowband
