// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/UnfinishedWrite.h"

#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lowband::testing {
namespace {

// Checks that the entry for an unfinished write comes back from its file unchanged and that
// clearing removes the file, while a store without a file drops what it is given.
TEST(UnfinishedWriteStore, KeepsTheEntryWholeUntilCleared) {
    TestFolder folder("unfinished");
    // Nothing here creates the two inner folders, so record must do it.
    const UnfinishedWriteStore store(folder.path() / "state" / "lowband" / "unfinished-write.ini");
    EXPECT_FALSE(store.load().has_value());
    store.clear(); // nothing to clear is no fault

    // The spaces and the semicolon in the paths must survive the trip through the file.
    const UnfinishedWrite entry{"/dev/serial/by-id/usb-Prolific_0-port0", "50 4C 42 34 37 F4 01 00",
                                "/home/op/My backups/before-write_2026-12-25_173000_M1.dat",
                                "/home/op/channels;1.dat", "2026-12-25 17:30:00"};
    store.record(entry);
    EXPECT_EQ(store.load(), entry);
    store.clear();
    EXPECT_FALSE(store.load().has_value());
    EXPECT_FALSE(std::filesystem::exists(store.file()));
}

TEST(UnfinishedWriteStore, WithoutAFileKeepsNothing) {
    const UnfinishedWriteStore store{{}};
    EXPECT_FALSE(store.kept());
    store.record({"/dev/ttyUSB0", "", "", "", ""});
    EXPECT_FALSE(store.load().has_value());
}

} // namespace
} // namespace lowband::testing
