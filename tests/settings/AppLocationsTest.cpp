// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestFolder.h"

#include "settings/AppLocations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// Checks which folders AppLocations works out from the program's own folder and from environment
// values: data folders, language folders, the place for backups and the unfinished write entry.
// The values come in as arguments, so the tests neither read nor change the process environment.
// Tests whose answer depends on files that exist build them in a TestFolder first; the others use
// literal paths only. An empty path or std::nullopt stands for a place or file that is not there.
struct DataDirsCase {
    const char* name;
    const char* variable; // $XDG_DATA_DIRS; unset when null
    Paths dirs;
};

// GoogleTest finds this through argument-dependent lookup, so a failure shows the case's name
// rather than the bytes of the struct.
void PrintTo(const DataDirsCase& c, std::ostream* out) {
    *out << c.name;
}

class DataDirsTest : public ::testing::TestWithParam<DataDirsCase> {};

TEST_P(DataDirsTest, TakesTheAbsoluteFoldersInOrderElseTheDefaults) {
    EXPECT_EQ(AppLocations::dataDirs(GetParam().variable), GetParam().dirs);
}

// The fallback when the variable names no absolute folder, be it unset, empty or all relative.
const Paths kDefaultDataDirs = {"/usr/local/share", "/usr/share"};

// The last case splits at the colons into "", "/a", "", "rel", "/b/" and ""; only "/a" and "/b/"
// are absolute and stay. The slash at the end of "/b/" is kept, and it counts, since paths with
// and without one compare unequal. Case names become part of the test names, so they need to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Variables, DataDirsTest,
    ::testing::Values(DataDirsCase{"Unset", nullptr, kDefaultDataDirs},
                      DataDirsCase{"Empty", "", kDefaultDataDirs},
                      DataDirsCase{"OnlyRelative", "share:data", kDefaultDataDirs},
                      DataDirsCase{"One", "/opt/share", {"/opt/share"}},
                      DataDirsCase{"InOrder", "/b/share:/a/share", {"/b/share", "/a/share"}},
                      DataDirsCase{"EmptyAndRelativeSkipped", ":/a::rel:/b/:", {"/a", "/b/"}}),
    [](const ::testing::TestParamInfo<DataDirsCase>& info) { return info.param.name; });

TEST(AppLocationsLanguageDirs, BesideTheProgramThenTheInstallationThenEachDataFolder) {
    // The installation's folder comes from the parent of the program's folder: /opt/lowband/bin
    // gives /opt/lowband/share/lowband. "/d2/" ends in a slash and still gives "/d2/lowband",
    // without a doubled separator.
    const AppLocations where =
        AppLocations::forProgram("/opt/lowband/bin", "/home/u/.config", {"/d1", "/d2/"}, {});
    EXPECT_EQ(where.languageDirs,
              (Paths{"/opt/lowband/bin", "/opt/lowband/share/lowband", "/d1/lowband", "/d2/lowband"}));
}

TEST(AppLocationsLanguageDirs, AFolderIsSearchedOnce) {
    // From /usr/bin the installation's folder is /usr/share/lowband, the same as the first data
    // folder gives. It keeps its earlier place and is not listed again.
    const AppLocations where = AppLocations::forProgram("/usr/bin", "/home/u/.config", {"/usr/share", "/x"}, {});
    EXPECT_EQ(where.languageDirs, (Paths{"/usr/bin", "/usr/share/lowband", "/x/lowband"}));
}

TEST(AppLocationsLanguageFile, TheFirstFolderThatHasTheFileWins) {
    testing::TestFolder folder("lowband-locations");
    const fs::path prefix = folder.path() / "prefix";
    const fs::path data = folder.path() / "data";
    // The folders have to exist before the files are written, because std::ofstream creates no
    // folders. "bin" gets no language file, so the search has to go past it.
    for (const fs::path& dir : {prefix / "bin", prefix / "share" / "lowband", data / "lowband"}) {
        fs::create_directories(dir);
    }
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // any lookup.
    std::ofstream(prefix / "share" / "lowband" / "english.ini") << "[cnmain]\n";
    std::ofstream(data / "lowband" / "english.ini") << "[cnmain]\n";
    std::ofstream(data / "lowband" / "chinese.ini") << "[cnmain]\n";
    const AppLocations where = AppLocations::forProgram(prefix / "bin", folder.path() / "config", {data}, {});
    EXPECT_EQ(where.languageFile("english"), prefix / "share" / "lowband" / "english.ini");
    EXPECT_EQ(where.languageFile("chinese"), data / "lowband" / "chinese.ini");
    EXPECT_EQ(where.languageFile("french"), std::nullopt);
}

TEST(AppLocationsBackups, BesideAPortableCopyElseInTheDataHome) {
    testing::TestFolder folder("lowband-locations");
    const fs::path portable = folder.path() / "portable";
    fs::create_directories(portable);
    // This setup.ini sets the portable folder apart from "bin" below, which is never created and
    // so holds none.
    std::ofstream(portable / "setup.ini") << "[setup]\n";
    EXPECT_EQ(AppLocations::forProgram(portable, "/home/u/.config", {}, "/home/u/.local/share").backupsFolder,
              portable / "backups");
    // A portable copy needs no home folders at all: with all of them empty the answer is the same.
    EXPECT_EQ(AppLocations::forProgram(portable, {}, {}, {}).backupsFolder, portable / "backups");
    const fs::path installed = folder.path() / "bin";
    EXPECT_EQ(AppLocations::forProgram(installed, "/home/u/.config", {}, "/home/u/.local/share").backupsFolder,
              fs::path("/home/u/.local/share/lowband/backups"));
    // Without a data home the result is an empty path, with no fallback to the program's folder.
    EXPECT_EQ(AppLocations::forProgram(installed, "/home/u/.config", {}, {}).backupsFolder, fs::path())
        << "an installed program's folder is no place for backups";
}

TEST(AppLocationsBackups, TheUnfinishedWriteEntryLivesInTheStateHomeOrBesideAPortableCopy) {
    testing::TestFolder folder("lowband-locations");
    const fs::path portable = folder.path() / "portable";
    fs::create_directories(portable);
    std::ofstream(portable / "setup.ini") << "[setup]\n";
    // The state home is the fifth argument. The data home before it stays empty, which shows that
    // this entry does not depend on it.
    EXPECT_EQ(AppLocations::forProgram(portable, "/home/u/.config", {}, {}, "/home/u/.local/state").unfinishedWriteFile,
              portable / "unfinished-write.ini");
    const fs::path installed = folder.path() / "bin";
    EXPECT_EQ(AppLocations::forProgram(installed, "/home/u/.config", {}, {}, "/home/u/.local/state").unfinishedWriteFile,
              fs::path("/home/u/.local/state/lowband/unfinished-write.ini"));
    EXPECT_EQ(AppLocations::forProgram(installed, "/home/u/.config", {}, {}, {}).unfinishedWriteFile, fs::path());
    EXPECT_EQ(AppLocations::stateHome("/xdg/state", "/home/u"), fs::path("/xdg/state"));
    // A relative value is treated like an unset one, and the default below the home folder is
    // used.
    EXPECT_EQ(AppLocations::stateHome("relative", "/home/u"), fs::path("/home/u/.local/state"));
    EXPECT_EQ(AppLocations::stateHome(nullptr, nullptr), fs::path());
}

TEST(AppLocationsBackups, DataHomeFromTheEnvironment) {
    EXPECT_EQ(AppLocations::dataHome("/x/data", "/home/u"), fs::path("/x/data"));
    EXPECT_EQ(AppLocations::dataHome("relative", "/home/u"), fs::path("/home/u/.local/share"));
    EXPECT_EQ(AppLocations::dataHome(nullptr, "/home/u"), fs::path("/home/u/.local/share"));
    // An empty home counts as none. Joined as it stands, it would give the relative path
    // ".local/share", which depends on the current folder.
    EXPECT_EQ(AppLocations::dataHome(nullptr, ""), fs::path());
    EXPECT_EQ(AppLocations::dataHome(nullptr, nullptr), fs::path());
}

} // namespace
} // namespace lowband
