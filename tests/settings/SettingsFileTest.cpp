// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace lowband;

namespace {

// Checks how SettingsFile keeps its in-memory reading in step with setup.ini. A reading stays as
// it was until reread() or change() is called. reread() replaces it and records a problem when the
// file cannot be read; change() applies an edit on top of the file's present contents, saves it
// and makes the result the new reading. Every test works in a folder of its own, made in SetUp()
// and removed in TearDown().
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lowband-settings-file-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by an interrupted run could have the same name.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string contentOf(const std::filesystem::path& path) {
        std::ostringstream text;
        // A missing or empty file inserts nothing, and the result is then an empty string.
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    std::filesystem::path dir_;
    std::filesystem::path path_;
};

TEST_F(SettingsFileTest, ARereadTakesTheFileAsItIsNowAndSaysWhyWhenItCannotBeRead) {
    path_ = dir_ / "setup.ini";
    SettingsFile settings(path_);
    EXPECT_EQ(settings.ini().content(), "") << "a missing file reads as an empty one";
    EXPECT_FALSE(settings.problem());

    std::ofstream(path_) << "[Link]\nPort=COM2\n";
    EXPECT_EQ(settings.ini().value("link", "Port"), std::nullopt) << "not read again until asked";
    settings.reread();
    EXPECT_EQ(settings.ini().value("link", "port"), "COM2");

    std::filesystem::remove(path_);
    // The link points to itself, so the name exists but can never be opened. That is a problem to
    // report, unlike a missing file, which reads as empty.
    std::filesystem::create_symlink("setup.ini", path_);
    settings.reread();
    EXPECT_EQ(settings.ini().value("link", "Port"), std::nullopt) << "a file that cannot be read leaves the defaults";
    ASSERT_TRUE(settings.problem());
    EXPECT_NE(std::string(settings.problem()->what()).find(path_.string()), std::string::npos)
        << settings.problem()->what();

    std::filesystem::remove(path_);
    std::ofstream(path_) << "[link]\nPort=COM3\n";
    settings.reread();
    EXPECT_FALSE(settings.problem()) << "readable again";
    EXPECT_EQ(settings.ini().value("link", "Port"), "COM3");
}

TEST_F(SettingsFileTest, AChangeKeepsWhatOthersWroteSinceTheReadingAndBecomesTheReading) {
    path_ = dir_ / "lowband" / "setup.ini";
    SettingsFile settings(path_);
    settings.change([](IniFile& file) { file.writeString("setup", "First", "1"); });
    EXPECT_EQ(contentOf(path_), "[setup]\nFirst=1\n") << "its folder is made";

    // Appended behind the back of `settings`, whose reading lacks this section. Saving that old
    // reading would lose the line.
    std::ofstream(path_, std::ios::app) << "[ports]\nCOM2=/dev/ttyUSB1\n"; // another program's line
    settings.change([](IniFile& file) { file.writeString("recent", "File1", "/tmp/a.dat"); });
    EXPECT_EQ(settings.ini().value("ports", "COM2"), "/dev/ttyUSB1");
    EXPECT_EQ(settings.ini().value("recent", "File1"), "/tmp/a.dat");
    EXPECT_EQ(settings.ini().content(), contentOf(path_));
}

TEST_F(SettingsFileTest, AChangeThatCannotBeSavedThrowsAndLeavesTheReading) {
    // A regular file stands where the parent folder should be, so the folder cannot be made and
    // the save must fail.
    std::ofstream(dir_ / "plain") << "not a folder";
    path_ = dir_ / "plain" / "setup.ini";
    SettingsFile settings(path_);
    EXPECT_THROW(settings.change([](IniFile& file) { file.writeString("setup", "First", "1"); }), IniFileError);
    EXPECT_EQ(settings.ini().content(), "");
}

} // namespace
