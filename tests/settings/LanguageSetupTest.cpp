// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/LanguageSetup.h"
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace lowband {
namespace {

namespace fs = std::filesystem;

// Runs LanguageSetup against a temporary folder tree laid out like an installation, with bin for
// the program, share/lowband for installed data and config for the user's settings. A typical test
// writes the setup.ini and language files it needs, builds a LanguageSetup from locations() and a
// locale name, then checks the loaded texts, the reported problem or the bytes left in setup.ini.
// SetUp creates config but not config/lowband, so a test that puts a setup.ini there has to create
// that folder first.
class LanguageSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart, and the test name keeps tests of one run
        // apart. A parameterised test's name contains a slash, as in Name/0, so dir_ may lie one
        // folder deeper; create_directories makes the parents.
        dir_ = fs::temp_directory_path() / ("lowband-lang-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a run that was killed before TearDown may have left a folder
        // of this name.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "bin");
        fs::create_directories(dir_ / "share" / "lowband");
        fs::create_directories(dir_ / "config");
        // Holds just two keys, so the wording of any other key has to come from somewhere else.
        write(dir_ / "bin" / "english.ini", "[cnmain]\nCaption=Lowband\n[Msg]\nNewSure=Clear?\n");
        write(dir_ / "bin" / "chinese.ini", "[cnmain]\nCaption=\xE4\xB8\xAD\n");
    }
    void TearDown() override { fs::remove_all(dir_); }

    static void write(const fs::path& path, const std::string& bytes) {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the next line of a test reads it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const fs::path& path) { return IniFile::load(path).content(); }

    AppLocations locations() const { return AppLocations::forProgram(dir_ / "bin", dir_ / "config", {}, {}); }
    // Spelled out by hand instead of being taken from AppLocations, so the tests also check where
    // the settings land while bin has no setup.ini.
    fs::path settingsFile() const { return dir_ / "config" / "lowband" / "setup.ini"; }

    fs::path dir_;
};

struct FirstStartCase {
    const char* locale;
    const char* language;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const FirstStartCase& c, std::ostream* os) {
    *os << "{locale \"" << c.locale << "\", " << c.language << "}";
}

// LanguageSetupTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class FirstStart : public LanguageSetupTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStart, WritesFirstAndTheLanguageOfTheLocale) {
    // No setup.ini exists yet, so the locale is the only source for the language.
    const LanguageSetup setup(locations(), GetParam().locale);
    EXPECT_EQ(setup.languageName(), GetParam().language) << "named before the load";
    EXPECT_FALSE(fs::exists(settingsFile())) << "naming it writes nothing";
    LanguageTexts texts = setup.load();
    // For zh_TW.Big5 the file must read First=1 and language=chinese under [setup]. The folder
    // config/lowband does not exist before load(), so load() has to create it as well.
    EXPECT_EQ(read(settingsFile()), std::string("[setup]\nFirst=1\nlanguage=") + GetParam().language + "\n");
    EXPECT_EQ(texts.languageName(), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(Locales, FirstStart,
                         ::testing::Values(FirstStartCase{"zh_CN.UTF-8", "chinese"},
                                           FirstStartCase{"zh_TW.Big5", "chinese"},
                                           FirstStartCase{"zh_HK.UTF-8", "english"},
                                           FirstStartCase{"zh_SG", "english"},
                                           FirstStartCase{"en_US.UTF-8", "english"},
                                           FirstStartCase{"C", "english"}, FirstStartCase{"", "english"}));

TEST(LanguageSetupLocale, ChineseOnlyForThePrcAndTaiwan) {
    // The codeset and modifier after the territory do not count, "-" separates as well as "_", and
    // a script such as Hant may stand between language and territory.
    for (const char* chinese : {"zh_CN", "zh_CN.GB18030", "zh_TW.UTF-8@euro", "zh-Hant-TW", "zh_Hans_CN"}) {
        EXPECT_TRUE(LanguageSetup::isChineseLocale(chinese)) << chinese;
    }
    // Both parts have to match: "zh" has no territory, "en_CN" has the wrong language and "cn_ZH"
    // has them in the wrong order.
    for (const char* other : {"zh", "zh_HK", "zh_MO", "en_CN", "cn_ZH", "POSIX"}) {
        EXPECT_FALSE(LanguageSetup::isChineseLocale(other)) << other;
    }
}

struct LaterStartCase {
    // Becomes the end of the test's name, where googletest accepts letters and digits but no
    // spaces or punctuation.
    const char* name;
    const char* settings;
    const char* language;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const LaterStartCase& c, std::ostream* os) {
    *os << "{" << c.name << ", " << ::testing::PrintToString(std::string(c.settings)) << "}";
}

class LaterStart : public LanguageSetupTest, public ::testing::WithParamInterface<LaterStartCase> {};

// Anything but exactly "0" in First is a later start: setup.ini stays as it is.
TEST_P(LaterStart, LeavesTheSettingsAlone) {
    fs::create_directories(settingsFile().parent_path());
    write(settingsFile(), GetParam().settings);
    // The locale is Chinese on purpose: the cases that say language=english would fail if the
    // locale overrode the file.
    const LanguageSetup setup(locations(), "zh_CN.UTF-8");
    EXPECT_EQ(setup.languageName(), GetParam().language);
    LanguageTexts texts = setup.load();
    // Compared byte for byte, so in the case without a language line none may be added.
    EXPECT_EQ(read(settingsFile()), GetParam().settings);
    EXPECT_EQ(texts.languageName(), GetParam().language);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LaterStart,
    ::testing::Values(LaterStartCase{"One", "[setup]\nFirst=1\nlanguage=english\n", "english"},
                      LaterStartCase{"Empty", "[setup]\nFirst=\nlanguage=english\n", "english"},
                      LaterStartCase{"Other", "[setup]\nFirst=yes\n", "chinese"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LanguageSetupTest, LoadsEveryKeyWithItsDefault) {
    fs::create_directories(settingsFile().parent_path());
    write(settingsFile(), "[setup]\nFirst=1\nlanguage=english\n");
    LanguageTexts texts = LanguageSetup(locations(), "").load();
    EXPECT_EQ(texts.text("Caption"), "Lowband");
    EXPECT_EQ(texts.text("NewSure"), "Clear?");
    // What the file lacks comes from the shipped file.
    const IniFile shipped = IniFile::load(std::filesystem::path(LOWBAND_BIN_DIR) / "english.ini");
    // value() gives an optional, and an empty optional never equals a string, so a key missing
    // from the shipped file fails here instead of passing unnoticed.
    EXPECT_EQ(texts.text("LFile"), shipped.value("cnMenu", "LFile"));
    EXPECT_EQ(texts.text("Bfinish"), shipped.value("cntest", "Bfinish"));
}

TEST_F(LanguageSetupTest, SetupIniBesideTheProgramWinsOverTheConfigFolder) {
    write(dir_ / "bin" / "setup.ini", "[setup]\nFirst=1\nlanguage=chinese\n");
    // Taken after setup.ini is written into bin, because the settings file is chosen when the
    // locations are made.
    AppLocations where = locations();
    EXPECT_EQ(where.settingsFile, dir_ / "bin" / "setup.ini");
    // The locale and the file disagree, so a Chinese caption proves that the file in bin was used.
    EXPECT_EQ(LanguageSetup(where, "en_US").load().text("Caption"), "\xE4\xB8\xAD");
    EXPECT_FALSE(fs::exists(settingsFile()));
}

TEST_F(LanguageSetupTest, LanguageFileFromTheInstalledDataFolder) {
    // With the copy in bin gone, the test's only english.ini is the one in share/lowband.
    // locations() names just the bin and config folders, so the data folder has to be found from
    // bin.
    fs::remove(dir_ / "bin" / "english.ini");
    write(dir_ / "share" / "lowband" / "english.ini", "[cnmain]\nCaption=Installed\n");
    fs::create_directories(settingsFile().parent_path());
    write(settingsFile(), "[setup]\nFirst=1\nlanguage=english\n");
    EXPECT_EQ(LanguageSetup(locations(), "").load().text("Caption"), "Installed");
}

TEST_F(LanguageSetupTest, LanguageNameThatLeavesTheFoldersGivesTheDefaults) {
    // Seen from bin this is ../evil.ini, so following the first name below would show "outside" as
    // the caption.
    write(dir_ / "evil.ini", "[cnmain]\nCaption=outside\n");
    fs::create_directories(settingsFile().parent_path());
    for (const char* name : {"../evil", "..", "/tmp/evil", "sub/english", "sub\\english"}) {
        write(settingsFile(), std::string("[setup]\nFirst=1\nlanguage=") + name + "\n");
        LanguageTexts texts = LanguageSetup(locations(), "").load();
        EXPECT_EQ(texts.text("Caption"), LanguageTexts{}.text("Caption")) << name;
        // The rejected name is still reported as written, although the texts are the defaults.
        EXPECT_EQ(texts.languageName(), name);
    }
}

TEST_F(LanguageSetupTest, SwitchWritesTheOtherLanguageCaseSensitively) {
    fs::create_directories(settingsFile().parent_path());
    const std::string rest = "; kept\n[ports]\nCOM1=/dev/ttyUSB0\n";
    write(settingsFile(), "[setup]\nFirst=1\nlanguage=English\n" + rest);
    LanguageSetup setup(locations(), "");
    // Switching goes to english from a name that is not exactly "english", and to chinese from
    // "english". Starting at "English" therefore takes two switches to reach chinese, and the
    // comment and [ports] section must survive both.
    setup.switchLanguage(setup.load().languageName()); // "English" is not "english"
    EXPECT_EQ(read(settingsFile()), "[setup]\nFirst=1\nlanguage=english\n" + rest);
    // load() reads setup.ini again, so this switch starts from the name that the first one wrote.
    setup.switchLanguage(setup.load().languageName());
    EXPECT_EQ(read(settingsFile()), "[setup]\nFirst=1\nlanguage=chinese\n" + rest);
}

TEST_F(LanguageSetupTest, UnwritableSetupIniThrowsNamingIt) {
    // A plain file where the settings folder should be: no user can write into it.
    write(settingsFile().parent_path(), "not a folder");
    try {
        // There is no First=0 or First=1 to read, so this is a first start and load() has to
        // write, which brings the failure out.
        LanguageSetup(locations(), "zh_CN").load();
        FAIL() << "setup.ini is a folder";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find(settingsFile().string()), std::string::npos) << error.what();
    }
}

// setup.ini that cannot be read: the start stops with a message naming it.
TEST_F(LanguageSetupTest, ASetupIniTooLargeOrASymlinkLoopIsRefusedNamingIt) {
    fs::create_directories(settingsFile().parent_path());
    // The opening lines are valid and the filler is a comment, so size is the only reason to
    // refuse this file: kMaxFileSize filler bytes plus the header exceed the limit.
    const std::string large =
        "[setup]\nFirst=1\nlanguage=english\n; " + std::string(IniFile::kMaxFileSize, 'x');
    for (const char* kind : {"large", "loop"}) {
        fs::remove(settingsFile());
        if (std::string(kind) == "large") {
            write(settingsFile(), large);
        } else {
            // The link's target is its own file name, resolved in its own folder, so following it
            // never ends and the system reports an error.
            fs::create_symlink(settingsFile().filename(), settingsFile());
        }
        try {
            LanguageSetup(locations(), "").load();
            // ADD_FAILURE lets the loop go on to the other kind, where FAIL would leave the test.
            ADD_FAILURE() << kind << " setup.ini was read";
        } catch (const IniFileError& error) {
            EXPECT_NE(std::string(error.what()).find(settingsFile().string()), std::string::npos)
                << kind << ": " << error.what();
        }
    }
}

// A language file that cannot be used: its language's built-in texts, and a
// message that names the file and says why.
TEST_F(LanguageSetupTest, ALanguageFileThatCannotBeUsedGivesTheBuiltInTextsAndSaysWhy) {
    fs::create_directories(settingsFile().parent_path());
    write(dir_ / "bin" / "chinese.ini",
          "[cnmain]\nCaption=big\n; " + std::string(IniFile::kMaxFileSize, 'x'));
    write(settingsFile(), "[setup]\nFirst=1\nlanguage=chinese\n");
    // Unlike an unreadable setup.ini, which throws, an unusable language file comes back as a
    // problem beside usable texts.
    const LoadedLanguage tooLarge = LanguageSetup(locations(), "").loadReporting();
    // Building from an empty IniFile gives the built-in Chinese texts, so "big" from the start of
    // the oversized file must not show through.
    EXPECT_EQ(tooLarge.texts.text("Caption"), LanguageTexts::fromFile(IniFile(), "chinese").text("Caption"));
    ASSERT_TRUE(tooLarge.problem.has_value());
    const std::string said = englishText(*tooLarge.problem);
    EXPECT_NE(said.find((dir_ / "bin" / "chinese.ini").string()), std::string::npos) << said;
    EXPECT_NE(said.find("more than the 1048576"), std::string::npos) << said;

    // language=setup names the settings file of a copy that keeps it beside the program.
    write(dir_ / "bin" / "setup.ini", "[setup]\nFirst=1\nlanguage=setup\n[cnmain]\nCaption=settings\n");
    // The fresh locations() call picks up the setup.ini just written into bin. Its own Caption
    // would read "settings" if the file were loaded as a language.
    const LoadedLanguage settings = LanguageSetup(locations(), "").loadReporting();
    EXPECT_EQ(settings.texts.text("Caption"), LanguageTexts{}.text("Caption"));
    ASSERT_TRUE(settings.problem.has_value());
    EXPECT_EQ(englishText(*settings.problem),
              "\"" + (dir_ / "bin" / "setup.ini").string() +
                  "\" is the settings file, not a language file: the built-in "
                  "texts are used.");

    // Without this file the settings come from the config folder again, where setup.ini still says
    // chinese.
    fs::remove(dir_ / "bin" / "setup.ini");
    write(dir_ / "bin" / "chinese.ini", "[cnmain]\nCaption=small\n");
    const LoadedLanguage usable = LanguageSetup(locations(), "").loadReporting();
    EXPECT_EQ(usable.texts.text("Caption"), "small");
    EXPECT_FALSE(usable.problem.has_value());
}

TEST(AppLocationsConfigHome, FollowsTheXdgRules) {
    EXPECT_EQ(AppLocations::configHome("/x/config", "/home/u"), fs::path("/x/config"));
    // The XDG rules require an absolute path, so a relative one is ignored and .config under the
    // home folder is used.
    EXPECT_EQ(AppLocations::configHome("relative", "/home/u"), fs::path("/home/u/.config"));
    EXPECT_EQ(AppLocations::configHome(nullptr, "/home/u"), fs::path("/home/u/.config"));
    EXPECT_EQ(AppLocations::configHome(nullptr, nullptr), fs::path());
}

} // namespace
} // namespace lowband
