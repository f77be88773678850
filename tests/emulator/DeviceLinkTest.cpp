// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator/DeviceLink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lowband {
namespace {

namespace fs = std::filesystem;

// Checks how DeviceLink looks after the symlink that leads to a radio's pty. Constructing one puts
// the link in place over a stale one, and destroying it removes the link only while it still
// points to its own target. Any other kind of file at that path makes the constructor throw. Each
// test works in a folder named after the process id.
class DeviceLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("lowband-radio-link-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(DeviceLinkTest, ReplacesAStaleSymlinkAndRemovesItAgain) {
    const fs::path link = folder_ / "ttyRADIO";
    fs::create_symlink("/dev/pts/999999", link);
    {
        DeviceLink device(link, "/dev/pts/7");
        EXPECT_EQ(fs::read_symlink(link), "/dev/pts/7");
    }
    // symlink_status does not follow the link; a check that did would call a dangling link
    // missing.
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::is_empty(folder_)) << "no temporary left behind";
}

TEST_F(DeviceLinkTest, LeavesALinkThatSomeoneElseHasTakenOver) {
    const fs::path link = folder_ / "ttyRADIO";
    {
        DeviceLink device(link, "/dev/pts/7");
        // create_symlink fails on an existing name, so the old link goes first.
        fs::remove(link);
        fs::create_symlink("/dev/pts/8", link);
    }
    EXPECT_EQ(fs::read_symlink(link), "/dev/pts/8");
}

TEST_F(DeviceLinkTest, NeverReplacesAnotherKindOfFile) {
    const fs::path file = folder_ / "notes.txt";
    std::ofstream(file) << "keep me";
    try {
        DeviceLink device(file, "/dev/pts/7");
        FAIL() << "replaced a file";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(file.string()), std::string::npos) << error.what();
    }
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "keep me");
}

} // namespace
} // namespace lowband
