// SPDX-License-Identifier: GPL-3.0-or-later
// The bash completion the build made from lowband-cli's command table, run in
// bash as the shell runs it on Tab.
#include "support/CliRunner.h"
#include "support/TestFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class BashCompletionTest : public ::testing::Test {
protected:
    BashCompletionTest() {
        for (const char* name : {"radio.dat", "backup.dat", "list.csv", "list.pdf", "notes.txt"}) {
            std::ofstream(folder.path() / name) << name;
        }
        fs::create_directory(folder.path() / "plans");
    }

    // What Tab offers for the command line `words`, the last one being the
    // word under the cursor (the program is the built lowband-cli).
    std::vector<std::string> complete(const std::vector<std::string>& words) const {
        std::string line =
            "source '" LOWBAND_BASH_COMPLETION "'; COMP_WORDS=('" LOWBAND_BIN_DIR "/lowband-cli'";
        for (const std::string& word : words) {
            line += " '" + word + "'";
        }
        line += "); COMP_CWORD=" + std::to_string(words.size()) +
                "; _lowband_cli; printf '%s\\n' \"${COMPREPLY[@]}\"";
        const testing::CliRun bash =
            testing::runProgram("/bin/bash", {"-c", line}, folder.path(), folder.path());
        EXPECT_EQ(bash.exitCode, 0) << bash.err;
        EXPECT_EQ(bash.err, "");
        std::vector<std::string> offered;
        std::istringstream in(bash.out);
        for (std::string word; std::getline(in, word);) {
            if (!word.empty()) {
                offered.push_back(word);
            }
        }
        return offered;
    }

    testing::TestFolder folder{"lowband-completion"};
};

TEST_F(BashCompletionTest, CompletesCommandsAndTheirOptions) {
    EXPECT_THAT(complete({"wr"}), ElementsAre("write"));
    EXPECT_THAT(complete({"ex"}), UnorderedElementsAre("export-raw", "export-csv"));
    EXPECT_THAT(complete({"write", "--po"}), ElementsAre("--port"));
    EXPECT_THAT(complete({"write", "--n"}), ElementsAre("--no-backup"));
    EXPECT_THAT(complete({"help", "ver"}), ElementsAre("verify"));
    // An option of another command is not offered.
    EXPECT_THAT(complete({"show", "--po"}), IsEmpty());
}

TEST_F(BashCompletionTest, APortIsOneThatLowbandCliPortsLists) {
    EXPECT_THAT(complete({"write", "--port", "CO"}), ElementsAre("COM1", "COM2", "COM3", "COM4"));
    EXPECT_THAT(complete({"read", "--port", "=", "COM"}), ElementsAre("COM1", "COM2", "COM3", "COM4"));
}

TEST_F(BashCompletionTest, FilesAreOfferedByWhatTheCommandTakes) {
    // Channel data files (and folders, to look into) as the file to write...
    EXPECT_THAT(complete({"write", "--port", "COM1", ""}),
                UnorderedElementsAre("radio.dat", "backup.dat", "plans"));
    // ...but not once the one operand is there.
    EXPECT_THAT(complete({"write", "--port", "COM1", "radio.dat", ""}), IsEmpty());
    EXPECT_THAT(complete({"diff", "radio.dat", "b"}), ElementsAre("backup.dat"));
    EXPECT_THAT(complete({"import-csv", "l"}), ElementsAre("list.csv"));
    EXPECT_THAT(complete({"print", "radio.dat", "--pdf", "l"}), ElementsAre("list.pdf"));
    EXPECT_THAT(complete({"export-raw", "-o", "n"}), ElementsAre("notes.txt"));
    EXPECT_THAT(complete({"set", "radio.dat", "--band", "M"}),
                ElementsAre("M1", "M2", "M3", "M4", "M5", "M6"));
}

} // namespace
} // namespace lowband
