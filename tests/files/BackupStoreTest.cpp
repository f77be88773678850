// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/BackupStore.h"

#include "files/ChannelDataFile.h"
#include "files/DataFileError.h"
#include "radio/Bands.h"
#include "radio/ImageTransfer.h"
#include "support/ChannelRow.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lowband {
namespace {

using testing::TestFolder;

// std::tm counts years from 1900 and months from 0, so 2026-12-23 becomes tm_year 126 and tm_mon
// 11. The fields not set here, such as the weekday, stay 0.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

// An image of band `bandIndex` with `channels` programmed channels.
RadioImage imageWith(int bandIndex, int channels) {
    RadioImage image;
    clearImage(image, bandIndex);
    ScreenModel screen;
    screen.selectBand(bandIndex);
    // Index 2 is the band the store names M3; it gets a frequency of its own, while the others
    // share 36.00000.
    const std::string frequency = bandIndex == 2 ? "44.00000" : "36.00000";
    for (int row = 1; row <= channels; ++row) {
        testing::setChannelRow(screen.table, row, {frequency, frequency, "OFF", "OFF", "NO", "NO"});
    }
    buildImage(screen, image);
    // Set after buildImage, so the value stands whatever that call writes. Comparing whole images
    // then also shows whether a backup keeps bytes that the screen model does not carry.
    image[RadioImage::kAlignmentAddress] = 0x5A; // a byte no screen shows
    return image;
}

// Gives each test a store in a temporary folder. The store's own folder lies two levels down and
// is not made here, so a save has to create it, and tests that place files by hand create it
// first.
class BackupStoreTest : public ::testing::Test {
protected:
    TestFolder folder{"lowband-backups"};
    // Must stay declared after `folder`: members are initialised in order of declaration, and this
    // one reads the folder's path.
    BackupStore store{folder.path() / "lowband" / "backups"};
};

TEST_F(BackupStoreTest, AReadIsStoredByDateTimeAndBandAsTheWholeChannelDataFile) {
    const RadioImage image = imageWith(2, 3);
    const std::filesystem::path file = store.save(image, kReadBackup, at(2026, 12, 23, 17, 12, 3));
    EXPECT_EQ(file, store.folder() / "2026-12-23_171203_M3.dat");
    EXPECT_EQ(ChannelDataFile::load(file), image);
    // Loading alone would not prove the length, since a channel data file with extra bytes at its
    // end loads as well.
    EXPECT_EQ(std::filesystem::file_size(file), kDataFileSize);
}

// The file name holds the time only to the second, so three saves with one time want the same
// name. The first gets it plain and the later ones get -2 and -3.
TEST_F(BackupStoreTest, NeverOverwritesABackupTakenInTheSameSecond) {
    const std::tm when = at(2026, 12, 23, 17, 12, 3);
    const std::filesystem::path first = store.save(imageWith(2, 1), kReadBackup, when);
    const std::filesystem::path second = store.save(imageWith(2, 2), kReadBackup, when);
    const std::filesystem::path third = store.save(imageWith(2, 3), kReadBackup, when);
    EXPECT_EQ(second.filename(), "2026-12-23_171203_M3-2.dat");
    EXPECT_EQ(third.filename(), "2026-12-23_171203_M3-3.dat");
    // The first file must still hold its one channel after the two later saves.
    EXPECT_EQ(ChannelDataFile::load(first), imageWith(2, 1));

    const std::vector<BackupEntry> listed = store.list();
    ASSERT_EQ(listed.size(), 3u);
    // The time cannot order these three, so the number at the end has to. Sorting by plain name
    // would fail: '-' comes before '.', so "M3-2.dat" sorts below "M3.dat" and the first backup
    // would look like the newest.
    EXPECT_EQ(listed[0].file, third) << "the last one taken is the newest";
    EXPECT_EQ(listed[2].file, first);
}

// The fingerprint contains a hyphen itself, so reading a name back must tell "7F3A-91C2" from the
// same fingerprint followed by the number -2.
TEST_F(BackupStoreTest, ARadiosFingerprintNamesItsBackupsAndIsListed) {
    const std::tm when = at(2026, 12, 23, 17, 12, 3);
    const std::filesystem::path first = store.save(imageWith(2, 1), kWriteBackup, when, "7F3A-91C2");
    const std::filesystem::path second = store.save(imageWith(2, 1), kWriteBackup, when, "7F3A-91C2");
    // One second later than the other two and without a fingerprint, so it has to be listed first
    // and with an empty fingerprint.
    store.save(imageWith(2, 1), kWriteBackup, at(2026, 12, 23, 17, 12, 4));
    EXPECT_EQ(first.filename(), "before-write_2026-12-23_171203_M3_7F3A-91C2.dat");
    EXPECT_EQ(second.filename(), "before-write_2026-12-23_171203_M3_7F3A-91C2-2.dat");

    const std::vector<BackupEntry> listed = store.list(kWriteBackup);
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].fingerprint, "") << "taken without one";
    EXPECT_EQ(listed[1].file, second);
    EXPECT_EQ(listed[1].fingerprint, "7F3A-91C2");
    // The second file's name ends in "7F3A-91C2-2", yet both entries must give the same
    // fingerprint, with the number left off.
    EXPECT_EQ(listed[2].fingerprint, "7F3A-91C2");
    EXPECT_EQ(listed[2].taken, "2026-12-23 17:12:03");
}

// The three are saved out of time order, so the expected list cannot come from the order of
// saving.
TEST_F(BackupStoreTest, ListsNewestFirstWithDateBandAndProgrammedChannels) {
    store.save(imageWith(0, 2), kReadBackup, at(2026, 1, 5, 9, 0, 0));
    store.save(imageWith(2, 5), kReadBackup, at(2026, 12, 23, 17, 12, 3));
    store.save(imageWith(0, 0), kReadBackup, at(2025, 12, 31, 23, 59, 59));
    // A file whose name does not follow the backup pattern must be passed over without an error.
    std::ofstream(store.folder() / "notes.txt") << "not a backup";

    const std::vector<BackupEntry> listed = store.list();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].taken, "2026-12-23 17:12:03");
    EXPECT_EQ(listed[0].band, "M3");
    EXPECT_EQ(listed[0].programmedChannels, 5);
    EXPECT_EQ(listed[1].taken, "2026-01-05 09:00:00");
    EXPECT_EQ(listed[1].band, "M1");
    EXPECT_EQ(listed[1].programmedChannels, 2);
    EXPECT_EQ(listed[2].taken, "2025-12-31 23:59:59");
    // An image without a programmed channel is still a whole backup and is listed with a count of
    // 0.
    EXPECT_EQ(listed[2].programmedChannels, 0);
}

// Both bad files have well-formed backup names, one for each kind, so only their content can rule
// them out: one holds 5 bytes, the other none.
TEST_F(BackupStoreTest, AFileThatIsNoWholeChannelDataFileIsNoBackup) {
    std::filesystem::create_directories(store.folder());
    std::ofstream(store.folder() / "2026-02-01_120000_M2.dat") << "short";
    std::ofstream(store.folder() / "before-write_2026-02-01_130000_M2.dat");
    const std::filesystem::path whole = store.save(imageWith(1, 2), kWriteBackup, at(2026, 2, 1, 11, 0, 0));
    const std::vector<BackupEntry> listed = store.list();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].file, whole);
}

TEST_F(BackupStoreTest, AProcessStoppedWhileStoringLeavesNoBackupName) {
    std::filesystem::create_directories(store.folder());
    // The store has to be killed for real, which would end the test program too, so it runs in a
    // child process and the parent looks at the folder afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes past 512 bytes end the process, as a file-size limit or a kill on the way does.
        const rlimit limit{512, 512};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The file is longer than the 512 bytes allowed, so the kernel sends SIGXFSZ during the
        // write and its default action ends the child. If the save came through, the child would
        // exit normally and the parent's WIFSIGNALED check would fail.
        store.save(imageWith(0, 1), kWriteBackup, at(2026, 3, 1, 10, 0, 0));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the limit must stop the store part-way";
    // A partly written file may remain, but not under a name ending in .dat, because that is how a
    // backup is recognised.
    for (const std::string& name : testing::fileNames(store.folder())) {
        EXPECT_FALSE(name.ends_with(".dat")) << name;
    }
    EXPECT_TRUE(store.list().empty());
}

// Listing the store also clears up after stopped writes. A file goes only if it has the
// temporary's name form and is old enough; the other two files here each meet just one of these
// conditions.
TEST_F(BackupStoreTest, TheListRemovesTemporariesLeftOverADayAgo) {
    std::filesystem::create_directories(store.folder());
    const std::filesystem::path stale = store.folder() / ".lb0123abcd.tmp";
    const std::filesystem::path recent = store.folder() / ".lb89abcdef.tmp";
    const std::filesystem::path otherName = store.folder() / ".lbnotmine.tmp";
    for (const auto& file : {stale, recent, otherName}) {
        std::ofstream(file) << "part of a backup";
    }
    // One minute more than the 24 hours, so the time the test itself takes cannot matter at the
    // limit.
    const auto dayAndMinuteAgo =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24) - std::chrono::minutes(1);
    std::filesystem::last_write_time(stale, dayAndMinuteAgo);
    std::filesystem::last_write_time(otherName, dayAndMinuteAgo);
    EXPECT_TRUE(store.list().empty());
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(recent)) << "a write may still be under way";
    EXPECT_TRUE(std::filesystem::exists(otherName)) << "not the safe writer's";
}

TEST_F(BackupStoreTest, KindsShareTheFolderAndAreToldApartByTheirPrefix) {
    // Made here from the prefix alone and not taken from a ready constant, since the prefix is
    // what decides the kind.
    constexpr BackupKind kOther{"before-write_"};
    store.save(imageWith(0, 1), kReadBackup, at(2026, 3, 1, 10, 0, 0));
    const std::filesystem::path other = store.save(imageWith(0, 1), kOther, at(2026, 3, 1, 11, 0, 0));
    EXPECT_EQ(other.filename(), "before-write_2026-03-01_110000_M1.dat");
    EXPECT_EQ(store.list().size(), 2u);
    ASSERT_EQ(store.list(kOther).size(), 1u);
    EXPECT_EQ(store.list(kOther)[0].kindPrefix, "before-write_");
    // The read kind has no prefix, and every name begins with an empty one. A plain starts-with
    // check would therefore count the other file here too.
    ASSERT_EQ(store.list(kReadBackup).size(), 1u);
    EXPECT_EQ(store.list(kReadBackup)[0].taken, "2026-03-01 10:00:00");
}

// The file name needs some word in the place of the band, but the listed entry gives an empty band
// and not "unknown".
TEST_F(BackupStoreTest, AnImageWithNoBandIsNamedUnknown) {
    RadioImage image = imageWith(0, 1);
    image[RadioImage::kBandCodeAddress] = kNoBandCode;
    EXPECT_EQ(store.save(image, kReadBackup, at(2026, 3, 1, 10, 0, 0)).filename(),
              "2026-03-01_100000_unknown.dat");
    EXPECT_EQ(store.list()[0].band, "");
}

TEST_F(BackupStoreTest, AFolderThatCannotBeMadeIsReportedByName) {
    // A regular file takes the name of the parent folder, so creating the folders below it must
    // fail, whatever rights the test runs with.
    std::ofstream(folder.path() / "lowband") << "a file where the folder should be";
    try {
        store.save(imageWith(0, 1), kReadBackup, at(2026, 3, 1, 10, 0, 0));
        FAIL() << "no error";
    } catch (const DataFileError& error) {
        EXPECT_NE(std::string(error.what()).find(store.folder().string()), std::string::npos) << error.what();
    }
}

// Nothing has been saved yet, so the folder does not exist; listing treats that as empty and does
// not throw.
TEST_F(BackupStoreTest, AMissingFolderHasNoBackups) {
    EXPECT_TRUE(store.list().empty());
}

// A store with an empty path can be built and listed; only saving throws, and its message names
// the two environment variables that could have given a folder.
TEST(BackupStoreFolder, NoFolderKeepsNothingAndSaysWhy) {
    const BackupStore nowhere{std::filesystem::path()};
    try {
        nowhere.save(imageWith(0, 1), kWriteBackup);
        FAIL() << "no error";
    } catch (const DataFileError& error) {
        EXPECT_NE(std::string(error.what()).find("neither HOME nor XDG_DATA_HOME"), std::string::npos)
            << error.what();
    }
    EXPECT_TRUE(nowhere.list().empty());
}

} // namespace
} // namespace lowband
