// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SafeFileReader.h"
#include "settings/FileError.h"
#include "settings/IniFile.h"
#include "settings/LanguageTexts.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace lowband {
namespace {

namespace fs = std::filesystem;

// Drives SafeFileReader against real files in a temporary folder and checks both the bytes it
// returns and the FileError it throws. Tests of refusals go through failureOf(), which turns the
// thrown error into a value, so that its failure kind and its message can be checked separately.
// The same errors are then rendered through LanguageTexts and englishText(), which ties the
// reader's refusals to the wording shown to a user.
class SafeFileReaderTest : public ::testing::Test {
protected:
    // Construction and a first read sit in one try block, so a refusal at either step is caught.
    // If neither throws, the test is marked failed and a placeholder error lets the caller finish
    // its checks.
    FileError failureOf(const fs::path& path) {
        try {
            SafeFileReader reader(path);
            reader.read(16);
        } catch (const FileError& error) {
            return error;
        }
        ADD_FAILURE() << path << " was read";
        return FileError(FileFailure::ReadError, path, TextMessage::plain("none"));
    }

    testing::TestFolder scratch{"lowband-reader"};
    fs::path folder = scratch.path();
};

TEST_F(SafeFileReaderTest, ARegularFileIsReadInPiecesAndItsSizeIsKnownFirst) {
    std::ofstream(folder / "data") << "0123456789";
    SafeFileReader reader(folder / "data");
    EXPECT_EQ(reader.size(), 10u);
    EXPECT_EQ(reader.read(4), (std::vector<std::uint8_t>{'0', '1', '2', '3'}));
    // Asking for more than is left is no error: 10 bytes less the 4 already read gives 6, and a
    // read at the end gives an empty vector.
    EXPECT_EQ(reader.read(100).size(), 6u);
    EXPECT_TRUE(reader.read(1).empty());
}

TEST_F(SafeFileReaderTest, OnlyRegularFilesAreTaken) {
    // The FIFO has no writer: a blocking open would wait forever.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_directory(folder / "a-folder");
    // The kind reported below is that of the link's target, a character device, so the link itself
    // is followed.
    fs::create_symlink("/dev/null", folder / "null");
    for (const auto& [name, kind] : {std::pair{"pipe", "a FIFO"}, std::pair{"a-folder", "a folder"},
                                     std::pair{"null", "a character device"}}) {
        const FileError error = failureOf(folder / name);
        EXPECT_EQ(error.failure(), FileFailure::NotAFile) << name;
        EXPECT_NE(std::string(error.what()).find(std::string("it is ") + kind + ", not a file"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(SafeFileReaderTest, AMissingFileCannotBeOpened) {
    const FileError error = failureOf(folder / "missing");
    EXPECT_EQ(error.failure(), FileFailure::CannotOpen);
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos) << error.what();
}

TEST_F(SafeFileReaderTest, AWholeFileAboveTheLimitIsRefusedBeforeReading) {
    const fs::path path = folder / "big.ini";
    std::ofstream(path) << "x";
    // The suffix matters: shifting a plain int by 40 would be undefined. 2 to the 40th is
    // 1099511627776, the number looked for in the message.
    fs::resize_file(path, 1ull << 40); // sparse: a terabyte that takes no space
    try {
        SafeFileReader::readWhole(path, 1024);
        FAIL() << "read";
    } catch (const FileError& error) {
        EXPECT_EQ(error.failure(), FileFailure::TooLarge);
        EXPECT_NE(std::string(error.what()).find("1099511627776 bytes"), std::string::npos) << error.what();
    }
    std::ofstream(folder / "small.ini") << "[a]";
    // The limit is inclusive: three bytes pass a limit of 3.
    EXPECT_EQ(SafeFileReader::readWhole(folder / "small.ini", 3).size(), 3u);
}

// The sentence around the system's reason follows the language; the reason
// itself stays as the system gives it. what() stays English, for the terminal.
TEST_F(SafeFileReaderTest, RefusalsAreSaidInTheLanguageInForce) {
    // The settings passed in are empty, so the Chinese wording does not depend on an entry in
    // them.
    const LanguageTexts chinese = LanguageTexts::fromFile(IniFile(), "chinese");
    fs::create_directory(folder / "a-folder");
    const FileError refused = failureOf(folder / "a-folder");
    EXPECT_EQ(chinese.text(refused.message()),
              "“" + (folder / "a-folder").string() + "”：无法读取：它是文件夹，不是文件");
    EXPECT_EQ(englishText(refused.message()), refused.what());

    const FileError missing = failureOf(folder / "missing");
    EXPECT_EQ(chinese.text(missing.message()),
              "“" + (folder / "missing").string() + "”：无法打开该文件：" + std::strerror(ENOENT));

    try {
        IniFile::load(folder / "a-folder");
        FAIL() << "a folder was read as setup.ini";
    } catch (const IniFileError& error) {
        EXPECT_EQ(chinese.text(error.message()),
                  "无法读取 " + (folder / "a-folder").string() + "：无法读取：它是文件夹，不是文件");
        EXPECT_EQ(englishText(error.message()), error.what());
    }
}

TEST_F(SafeFileReaderTest, ControlBytesInTheNameAreEscapedInTheMessage) {
    const FileError error = failureOf(folder / "bad\x1b[2Jname");
    // The escape byte must appear as the four visible characters \x1B, while the printable rest of
    // the name stays as it is.
    EXPECT_NE(std::string(error.what()).find("bad\\x1B[2Jname"), std::string::npos) << error.what();
    EXPECT_EQ(std::string(error.what()).find('\x1b'), std::string::npos);
}

} // namespace
} // namespace lowband
