// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestFolder.h"

#include "cli/CliEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

namespace lowband {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// An installation in a fresh folder: the program's folder bin/, the data
// folder share/lowband/ and the user's config home config/.
class CliEnvironmentTest : public ::testing::Test {
protected:
    // The folder member is already built when this body runs, so the paths below can be used. The
    // folder for setup.ini is made but not the file, so a test starts without a setup file unless
    // it writes one.
    CliEnvironmentTest() {
        for (const fs::path& dir : {bin(), installedData(), config() / "lowband"}) {
            fs::create_directories(dir);
        }
    }

    fs::path bin() const { return folder.path() / "bin"; }
    // This path is never handed to the environment. It has to be found from bin(), as the warning
    // about a missing language file shows by naming it.
    fs::path installedData() const { return folder.path() / "share" / "lowband"; }
    fs::path config() const { return folder.path() / "config"; }
    fs::path setupFile() const { return config() / "lowband" / "setup.ini"; }

    static void writeFile(const fs::path& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    // A language file whose MNarrow text names the language and the folder.
    static void writeLanguage(const fs::path& dir, const std::string& name) {
        // For the folder bin and the name french the text becomes "french in bin", so one string
        // tells both which file was read and from where.
        writeFile(dir / (name + ".ini"),
                  "[cnmain]\nMNarrow=" + name + " in " + dir.filename().string() + "\n");
    }

    // Each call builds a new environment, but all of them write to the same err, so warnings add
    // up within a test. Warnings also come after construction, so err must outlive the
    // environment.
    CliEnvironment environment() {
        return CliEnvironment(AppLocations::forProgram(bin(), config(), {}, {}), "show", err);
    }

    testing::TestFolder folder{"lowband-cli-environment"};
    std::ostringstream err;
};

struct ChoiceCase {
    const char* name;
    const char* setup; // content of setup.ini; no file when null
    // Empty when the command line names no language.
    std::optional<std::string> option;
    const char* language;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one from the fixture.
class LanguageChoiceTest : public CliEnvironmentTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoiceTest, TakesTheOptionThenSetupThenEnglish) {
    if (GetParam().setup != nullptr) {
        writeFile(setupFile(), GetParam().setup);
    }
    // All three files exist, so a wrong choice shows up as another language's text and not as a
    // missing file.
    for (const char* name : {"english", "chinese", "french"}) {
        writeLanguage(bin(), name);
    }
    const CliEnvironment env = environment();
    EXPECT_EQ(env.languageName(GetParam().option), GetParam().language);
    const LanguageTexts texts = env.texts(GetParam().option);
    EXPECT_EQ(texts.text("MNarrow"), std::string(GetParam().language) + " in bin");
    EXPECT_EQ(texts.languageName(), GetParam().language);
    // Having no setup file at all is normal and must not give a warning.
    EXPECT_EQ(err.str(), "");
}

// One row writes [Setup] and Language, another [setup] and language: both must be found, so the
// case of section and key does not matter.
INSTANTIATE_TEST_SUITE_P(
    Sources, LanguageChoiceTest,
    ::testing::Values(ChoiceCase{"NothingGiven", nullptr, std::nullopt, "english"},
                      ChoiceCase{"SetupWithoutLanguage", "[setup]\nFirst=1\n", std::nullopt, "english"},
                      ChoiceCase{"SetupLanguage", "[Setup]\nLanguage=chinese\n", std::nullopt, "chinese"},
                      ChoiceCase{"OptionBeforeSetup", "[setup]\nlanguage=chinese\n", "french", "french"},
                      ChoiceCase{"OptionWithoutSetup", nullptr, "chinese", "chinese"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return info.param.name; });

TEST_F(CliEnvironmentTest, AMissingLanguageFileIsAWarningNamingTheFoldersAndGivesTheBuiltInTexts) {
    // The English file says "english in bin". Getting "Narrow" below therefore proves that the
    // built-in text was used and not this file.
    writeLanguage(bin(), "english");
    const LanguageTexts texts = environment().texts("klingon");
    EXPECT_EQ(texts.text("MNarrow"), "Narrow");
    // This exact comparison has to come before the next environments are made, since their
    // warnings land in the same stream.
    EXPECT_EQ(err.str(), "lowband-cli show: warning: No language file \"klingon.ini\" in " + bin().string() +
                             " or " + installedData().string() + ": the built-in texts are used.\n");
    // A shipped language keeps its own texts without its file.
    EXPECT_EQ(environment().texts("chinese").text("MNarrow"),
              LanguageTexts::fromFile(IniFile(), "chinese").text("MNarrow"));
    // Keeps the comparison above meaningful: the built-in Chinese text must differ from the
    // English one.
    EXPECT_NE(environment().texts("chinese").text("MNarrow"), "Narrow");
}

TEST_F(CliEnvironmentTest, AnUnreadableSetupFileIsAWarningAndTheDefaultsApply) {
    fs::create_directories(setupFile()); // a folder where the file should be
    writeLanguage(bin(), "english");
    const CliEnvironment env = environment();
    EXPECT_EQ(err.str(), "") << "read when first needed";
    EXPECT_EQ(env.texts().text("MNarrow"), "english in bin");
    // Ports count from 1 and the array from 0, so port 1 has the device at index 0.
    EXPECT_EQ(env.ports().device(1), PortMap::kDefaultDevices[0]);
    const std::string warning = "lowband-cli show: warning: Cannot read " + setupFile().string();
    EXPECT_THAT(err.str(), HasSubstr(warning));
    // Equal first and last positions mean a single occurrence, although both texts() and ports()
    // needed the file.
    EXPECT_EQ(err.str().find(warning), err.str().rfind(warning)) << "said once";
}

TEST_F(CliEnvironmentTest, PortsComeFromTheSetupFile) {
    writeFile(setupFile(), "[ports]\nCOM3=/dev/ttyUSB7\n");
    const CliEnvironment env = environment();
    // The file says COM3 and the lookup com3, so port names are matched whatever their case.
    EXPECT_EQ(env.ports().resolve("com3"), "/dev/ttyUSB7");
    EXPECT_EQ(env.settings().value("ports", "COM3"), "/dev/ttyUSB7");
}

} // namespace
} // namespace lowband
