// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CliRunner.h"
#include "support/TestFolder.h"

#include "files/ChannelDataFile.h"
#include "lowband/Version.h"
#include "radio/RadioImage.h"

#include <QMimeDatabase>
#include <QProcess>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using ::testing::HasSubstr;
using testing::runProgram;

const std::string kAppId = kApplicationId;

// `cmake --install` of this build into a fresh prefix, then the whole tree
// moved to another one, the way a user unpacks a copy somewhere else.
class InstalledTreeTest : public ::testing::Test {
protected:
    InstalledTreeTest() {
        const fs::path first = folder.path() / "first";
        const CliRun install =
            runProgram(LOWBAND_CMAKE_COMMAND, {"--install", LOWBAND_BUILD_DIR, "--prefix", first.string()},
                       folder.path(), home());
        EXPECT_EQ(install.exitCode, 0) << install.err;
        fs::create_directories(prefix().parent_path());
        fs::rename(first, prefix());
        fs::create_directories(noData());
        fs::create_directories(home());
        ChannelDataFile::save(folder.path() / "radio.dat", RadioImage());
    }

    fs::path prefix() const { return folder.path() / "elsewhere" / "opt"; }
    fs::path home() const { return folder.path() / "home"; }
    // Data folders with no Lowband in them, so that an installed package
    // cannot stand in for the tree's own files.
    fs::path noData() const { return folder.path() / "nodata"; }

    CliRun runInstalled(const std::string& program, const std::vector<std::string>& arguments) const {
        QProcessEnvironment environment;
        environment.insert("XDG_DATA_DIRS", QString::fromStdString(noData().string()));
        return runProgram(prefix() / "bin" / program, arguments, folder.path(), home(), environment);
    }

    testing::TestFolder folder{"lowband-installed"};
};

TEST_F(InstalledTreeTest, HoldsTheProgramsAndTheDesktopFiles) {
    for (const std::string& relative : std::vector<std::string>{
             "bin/lowband", "bin/lowband-cli", "bin/lowband-radio", "share/lowband/english.ini",
             "share/lowband/chinese.ini", "share/applications/" + kAppId + ".desktop",
             "share/icons/hicolor/scalable/apps/" + kAppId + ".svg",
             "share/metainfo/" + kAppId + ".metainfo.xml", "share/mime/packages/" + kAppId + ".xml",
             "share/man/man1/lowband.1.gz", "share/man/man1/lowband-cli.1.gz",
             "share/man/man1/lowband-radio.1.gz", "share/doc/lowband/copyright",
             "share/doc/lowband/README.md", "share/doc/lowband/channel-json.md",
             "share/doc/lowband/chirp-csv.md", "share/bash-completion/completions/lowband-cli"}) {
        EXPECT_TRUE(fs::is_regular_file(prefix() / relative)) << relative;
    }
}

// The help names the document where the package puts it.
TEST_F(InstalledTreeTest, HelpNamesTheInstalledDocuments) {
    EXPECT_EQ(fs::path(LOWBAND_DOC_FOLDER).filename(), "lowband");
    EXPECT_EQ(fs::path(LOWBAND_DOC_FOLDER).parent_path().filename(), "doc");
    const CliRun help = runInstalled("lowband-cli", {"show", "--help"});
    EXPECT_THAT(help.out, HasSubstr(LOWBAND_DOC_FOLDER "/channel-json.md"));
}

TEST_F(InstalledTreeTest, AMovedCopyFindsItsLanguageFiles) {
    for (const char* language : {"english", "chinese"}) {
        const CliRun moved = runInstalled("lowband-cli", {"show", "radio.dat", "--language", language});
        const CliRun built =
            testing::runCli({"show", "radio.dat", "--language", language}, folder.path(), home());
        EXPECT_EQ(moved.exitCode, 0) << moved.err;
        EXPECT_EQ(moved.err, "");
        EXPECT_EQ(moved.out, built.out) << language;
    }
    // Without them it says where it looked, and shows the same texts built in.
    fs::remove_all(prefix() / "share" / "lowband");
    const CliRun bare = runInstalled("lowband-cli", {"show", "radio.dat", "--language", "chinese"});
    EXPECT_THAT(bare.err, HasSubstr("No language file \"chinese.ini\" in " + (prefix() / "bin").string() +
                                    " or " + (prefix() / "share" / "lowband").string()));
    EXPECT_EQ(bare.out,
              testing::runCli({"show", "radio.dat", "--language", "chinese"}, folder.path(), home()).out);
}

// print opens the installed printing library, found from the program's own
// folder; without it print fails naming where it looked, and show, which
// draws nothing, goes on as before.
TEST_F(InstalledTreeTest, AMovedCopyPrintsThroughItsOwnPrintingLibrary) {
    const CliRun printed = runInstalled("lowband-cli", {"print", "radio.dat", "--pdf", "out.pdf", "--dpi", "72"});
    EXPECT_EQ(printed.exitCode, 0) << printed.err;
    std::string head(5, '\0');
    std::ifstream(folder.path() / "out.pdf").read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");

    const fs::path library = prefix() / LOWBAND_LIBRARY_DIR / "liblowband-print.so";
    ASSERT_TRUE(fs::is_regular_file(library));
    fs::remove(library);
    const CliRun unprinted = runInstalled("lowband-cli", {"print", "radio.dat", "--pdf", "new.pdf", "--dpi", "72"});
    EXPECT_EQ(unprinted.exitCode, 1);
    EXPECT_THAT(unprinted.err, HasSubstr("cannot open the printing library"));
    EXPECT_THAT(unprinted.err, HasSubstr(library.string()));
    EXPECT_FALSE(fs::exists(folder.path() / "new.pdf"));
    EXPECT_EQ(runInstalled("lowband-cli", {"show", "radio.dat"}).exitCode, 0);
}

// The terminal tool links no Qt library: only print needs Qt, and it opens
// the printing library for that.
TEST_F(InstalledTreeTest, TheTerminalToolLinksNoQt) {
    const CliRun needed = runProgram("/usr/bin/readelf", {"-d", (prefix() / "bin" / "lowband-cli").string()},
                                     folder.path(), home());
    ASSERT_EQ(needed.exitCode, 0) << needed.err;
    EXPECT_THAT(needed.out, HasSubstr("libstdc++"));
    EXPECT_THAT(needed.out, ::testing::Not(HasSubstr("libQt6")));
}

TEST_F(InstalledTreeTest, EveryProgramPrintsTheProjectVersion) {
    for (const char* program : {"lowband", "lowband-cli", "lowband-radio"}) {
        const CliRun run = runInstalled(program, {"--version"});
        EXPECT_EQ(run.exitCode, 0) << program << ": " << run.err;
        EXPECT_EQ(run.out, std::string(program) + " " + kVersion + "\n");
    }
}

// The validators of the desktop entry and the AppStream metainfo find no
// error (hints and infos may stay).
TEST_F(InstalledTreeTest, DesktopEntryAndMetainfoPassTheirValidators) {
    const CliRun entry = runProgram("/usr/bin/desktop-file-validate",
                                    {(prefix() / "share/applications" / (kAppId + ".desktop")).string()},
                                    folder.path(), home());
    EXPECT_EQ(entry.exitCode, 0) << entry.out << entry.err;
    EXPECT_THAT(entry.out + entry.err, ::testing::Not(HasSubstr("error")));
    const CliRun metainfo = runProgram(
        "/usr/bin/appstreamcli",
        {"validate", "--no-net", (prefix() / "share/metainfo" / (kAppId + ".metainfo.xml")).string()},
        folder.path(), home());
    EXPECT_EQ(metainfo.exitCode, 0) << metainfo.out << metainfo.err;
}

// The MIME type as a desktop sees it: a channel data file by its tag at byte
// 1024, whatever its name; a text or other bytes named *.dat are not one.
TEST_F(InstalledTreeTest, ChannelDataFilesAreRecognisedByTheirTagNotTheirName) {
    qputenv("XDG_DATA_DIRS", QByteArray::fromStdString((prefix() / "share").string() + ":/usr/share"));
    fs::copy_file(folder.path() / "radio.dat", folder.path() / "radio.bin");
    std::ofstream(folder.path() / "notes.dat") << "not a channel data file\n";
    {
        std::ofstream bytes(folder.path() / "bytes.dat", std::ios::binary);
        for (int i = 0; i < 2048; ++i) {
            bytes.put(static_cast<char>((i * 151 + 7) % 256));
        }
    }
    const QMimeDatabase mime;
    auto typeOf = [&](const char* name) {
        return mime.mimeTypeForFile(QString::fromStdString((folder.path() / name).string()))
            .name()
            .toStdString();
    };
    EXPECT_EQ(typeOf("radio.dat"), LOWBAND_DATA_MIME_TYPE);
    EXPECT_EQ(typeOf("radio.bin"), LOWBAND_DATA_MIME_TYPE);
    EXPECT_EQ(typeOf("notes.dat"), "text/plain");
    EXPECT_EQ(typeOf("bytes.dat"), "application/octet-stream");
}

} // namespace
} // namespace lowband
