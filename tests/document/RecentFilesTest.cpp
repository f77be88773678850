// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/RecentFiles.h"

#include "settings/IniFile.h"

#include <gtest/gtest.h>

namespace lowband {
namespace {

using Files = std::vector<std::string>;

// Checks the list of recently used files: its order and limit, its round trip through the INI
// settings, and what it refuses to hold. Adding puts a name in front, while store and load carry
// the list through numbered keys.
TEST(RecentFiles, NewestFirstWithoutRepeatsAndAtMostEight) {
    RecentFiles recent;
    for (int i = 1; i <= 10; ++i) {
        recent.add("/data/" + std::to_string(i) + ".dat");
    }
    // A name already listed moves to the front instead of appearing twice, so the list stays at
    // eight; 1 and 2 had already dropped out.
    recent.add("/data/5.dat");
    EXPECT_EQ(recent.files(), (Files{"/data/5.dat", "/data/10.dat", "/data/9.dat", "/data/8.dat",
                                     "/data/7.dat", "/data/6.dat", "/data/4.dat", "/data/3.dat"}));
    recent.remove("/data/9.dat");
    EXPECT_EQ(recent.files().size(), 7u);
    EXPECT_EQ(recent.files()[2], "/data/8.dat");
}

TEST(RecentFiles, KeptInSetupIniBesideItsOtherKeys) {
    IniFile settings("[setup]\r\nFirst=1\r\nlanguage=english\r\n");
    RecentFiles recent;
    recent.add("/data/b.dat");
    recent.add("/data/电台 a.dat");
    recent.store(settings);
    EXPECT_EQ(settings.readString("setup", "language", ""), "english");

    // Loading from the written text shows that the names survive being saved, including blanks and
    // non-ASCII letters.
    const RecentFiles loaded = RecentFiles::load(IniFile(settings.content()));
    EXPECT_EQ(loaded.files(), (Files{"/data/电台 a.dat", "/data/b.dat"}));

    RecentFiles fewer;
    fewer.add("/data/c.dat");
    fewer.store(settings);
    EXPECT_EQ(RecentFiles::load(settings).files(), Files{"/data/c.dat"})
        << "the slots no longer used are emptied";
}

TEST(RecentFiles, NamesSetupIniCannotGiveBackAreNotKept) {
    RecentFiles recent;
    // Empty, broken by a newline, or with outer blanks or quotes: add() ignores such names.
    for (const char* name : {"", "/a\nb.dat", " /lead.dat", "\"/q.dat\"", "/trail.dat "}) {
        recent.add(name);
    }
    EXPECT_TRUE(recent.files().empty());
}

TEST(RecentFiles, AHandEditedListLosesRepeatsAndGaps) {
    // Slots 1 and 4 are absent, and the differing case of the keys does not matter.
    const IniFile settings("[Recent]\nfile2=/x.dat\nFILE3=/x.dat\nFile5=/y.dat\n");
    EXPECT_EQ(RecentFiles::load(settings).files(), (Files{"/x.dat", "/y.dat"}));
}

} // namespace
} // namespace lowband
