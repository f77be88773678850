// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lowband {
namespace {

// Checks IniFile both on bytes in memory and on files on disk: finding values, listing names,
// changing a single line, telling GBK from UTF-8, and loading and saving. Tables of cases drive
// the reading, large-file and writing tests, while the disk tests share a fixture that gives each
// a fresh folder. Contents are spelled out byte by byte, so line breaks and encodings are compared
// exactly. A change made with writeString stays in memory until save is called.
struct ReadCase {
    const char* name;
    const char* content;
    const char* section;
    const char* key;
    // std::nullopt means the key was not found, which differs from "", a key that is there with
    // nothing after its "=".
    std::optional<std::string> expected;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << "{" << c.name << ", [" << c.section << "] " << c.key << "}";
}

class IniFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniFileRead, FindsValuesAsTheProfileFunctionsDo) {
    const ReadCase& c = GetParam();
    // The content is passed as a C string, so a case cannot hold a zero byte.
    EXPECT_EQ(IniFile(c.content).value(c.section, c.key), c.expected);
}

// Some cases guard against shortcuts in comparing names. "@" and "[" lie just outside A to Z and
// differ from "`" and "{" only in bit 0x20, so folding case by setting that bit on every byte
// would wrongly match them; the bytes C4 and E4 differ in the same bit. "keynumber01" and
// "keynumber02" share their first eight bytes, so comparing only those would mix them up.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileRead,
    ::testing::Values(
        ReadCase{"Plain", "[setup]\nFirst=1\n", "setup", "First", "1"},
        ReadCase{"SectionAndKeyIgnoreCase", "[SeTuP]\nfIRST=1\n", "setup", "First", "1"},
        ReadCase{"BlanksAroundKeyAndValueGo", "[setup]\n  language =  english  \n", "setup", "language",
                 "english"},
        ReadCase{"RestOfLineKeepsSemicolonsAndEquals", "[Msg]\nMsgRead=Read? a=b; c\n", "Msg", "MsgRead",
                 "Read? a=b; c"},
        ReadCase{"OnePairOfQuotesGoes", "[m]\nk=\"quoted text\"\n", "m", "k", "quoted text"},
        ReadCase{"UnmatchedQuoteStays", "[m]\nk=\"half\n", "m", "k", "\"half"},
        ReadCase{"CrLfLines", "[a]\r\nx=1\r\ny=2\r\n", "a", "y", "2"},
        ReadCase{"FirstSectionOfANameWins", "[a]\nx=1\n[a]\nx=2\n", "a", "x", "1"},
        ReadCase{"KeyOfAnotherSectionIsNotFound", "[a]\nx=1\n[b]\ny=2\n", "a", "y", std::nullopt},
        ReadCase{"CommentLineIsNoKey", "[a]\n;x=1\n", "a", ";x", std::nullopt},
        ReadCase{"MissingSection", "[a]\nx=1\n", "setup", "x", std::nullopt},
        ReadCase{"EmptyValue", "[setup]\nFirst=\n", "setup", "First", ""},
        ReadCase{"Utf8ByteOrderMarkBeforeFirstSection", "\xEF\xBB\xBF[a]\nx=1\n", "a", "x", "1"},
        ReadCase{"LastLineWithoutBreak", "[a]\nx=end", "a", "x", "end"},
        ReadCase{"SectionRepeatedInAnotherCaseKeepsTheFirst", "[Setup]\nFirst=1\n[SETUP]\nOther=2\n", "setup",
                 "Other", std::nullopt},
        ReadCase{"KeyRepeatedInAnotherCaseKeepsTheFirst", "[a]\nKey=1\nKEY=2\n", "a", "kEY", "1"},
        ReadCase{"LongNamesIgnoreCaseAcrossEightBytes", "[SectionNameOfManyBytes]\nAKeyNameOfManyBytes=1\n",
                 "sectionnameofmanybytes", "akeynameofmanybytes", "1"},
        ReadCase{"LongNamesDifferingAfterEightBytes", "[a]\nkeynumber01=1\nkeynumber02=2\n", "a",
                 "KEYNUMBER02", "2"},
        ReadCase{"OnlyAsciiLettersIgnoreCase", "[\xC4]\nk=1\n[\xE4]\nk=2\n", "\xE4", "k", "2"},
        ReadCase{"BytesNextToTheLettersKeepTheirCase", "[@[]\nk=1\n", "`{", "k", std::nullopt},
        ReadCase{"EmptyNames", "[]\n=empty\n", "", "", "empty"},
        ReadCase{"LoneCrLines", "[a]\rx=1\ry=2", "a", "y", "2"},
        ReadCase{"BracketsInAValueStartNoSection", "[a]\nk=[b]\nx=1\n", "a", "x", "1"},
        ReadCase{"BlanksBeforeAHeader", "[a]\n \t[b]\nx=1\n", "b", "x", "1"},
        ReadCase{"HeaderWithTextAfterTheBracket", "[a]\n[ b ] tail\nx=1\n", "b", "x", "1"},
        ReadCase{"LineWithoutClosingBracketIsAKeyLine", "[a]\n[b=1\n", "a", "[b", "1"},
        ReadCase{"ABracketAfterTheByteOrderMark", "\xEF\xBB\xBF [a]\nx=1\n", "a", "x", "1"},
        ReadCase{"KeysBeforeAnySectionBelongToNone", "x=1\n[a]\n", "a", "x", std::nullopt},
        ReadCase{"ARepeatedSectionEndsTheOneBefore", "[a]\n[b]\n[a]\nx=1\n", "b", "x", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Sizes of a generated file: the cases below give 3000 keys in one section, 9000 keys spread over
// 3000 sections, and 3000 sections without keys.
struct ManyNamesCase {
    const char* name;
    int sections;
    int keysPerSection;
};

void PrintTo(const ManyNamesCase& c, std::ostream* os) {
    *os << c.name;
}

class IniFileManyNames : public ::testing::TestWithParam<ManyNamesCase> {};

// Far more names than a table starts with, and names alike but for a digit or
// the case of a letter: every one is found under its own value, a section
// repeated later adds nothing, and a name not there is not found.
TEST_P(IniFileManyNames, FindsEveryNameOfALargeFile) {
    const ManyNamesCase& c = GetParam();
    std::string content;
    for (int section = 0; section < c.sections; ++section) {
        content += "[Section" + std::to_string(section) + "]\n";
        for (int key = 0; key < c.keysPerSection; ++key) {
            // The value spells out its own place, such as "12.2" for Key2 of Section12, so an
            // answer taken from the wrong entry is noticed.
            content += "Key" + std::to_string(key) + "=" + std::to_string(section) + "." +
                       std::to_string(key) + "\n";
        }
    }
    // Section0 again in another case: its Key0 must not replace the first one, and LaterKey must
    // not be found.
    content += "[SECTION0]\nKey0=later\nLaterKey=later\n";
    const IniFile file(content);
    for (int section = 0; section < c.sections; ++section) {
        const std::string name = "section" + std::to_string(section);
        for (int key = 0; key < c.keysPerSection; ++key) {
            // Names are asked for in another case than they were written in. ASSERT ends the test
            // at the first mismatch, where EXPECT could report thousands.
            ASSERT_EQ(file.value(name, "KEY" + std::to_string(key)),
                      std::to_string(section) + "." + std::to_string(key))
                << name;
        }
        // Asks for the key one past the last. With no keys per section that is Key0, which for
        // section0 stands only in the repeated section and still must not be found.
        ASSERT_EQ(file.value(name, "Key" + std::to_string(c.keysPerSection)), std::nullopt) << name;
    }
    EXPECT_EQ(file.value("section0", "LaterKey"), std::nullopt);
    EXPECT_EQ(file.value("section" + std::to_string(c.sections), "Key0"), std::nullopt);
    // Sections without keys count here too, while the repeated one adds nothing.
    EXPECT_EQ(file.sectionsAndKeys().size(), static_cast<std::size_t>(c.sections));
}

INSTANTIATE_TEST_SUITE_P(Cases, IniFileManyNames,
                         ::testing::Values(ManyNamesCase{"OneSectionOfManyKeys", 1, 3000},
                                           ManyNamesCase{"ManySectionsOfFewKeys", 3000, 3},
                                           ManyNamesCase{"ManyEmptySections", 3000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, ACopyAndAMovedFileAnswerFromTheirOwnBytes) {
    // Short enough to live inside the string object, so a move changes where the bytes are.
    IniFile original("[a]\nk=v\n");
    ASSERT_EQ(original.value("a", "k"), "v"); // its keys indexed before the copy
    const IniFile copy = original;
    const IniFile moved = std::move(original);
    // The new value "w" lies where the moved file's bytes may have been, so a moved file that
    // still pointed there would answer "w" instead of "v".
    original = IniFile("[a]\nk=w\n");
    EXPECT_EQ(copy.value("a", "k"), "v");
    EXPECT_EQ(moved.value("a", "k"), "v");
    EXPECT_EQ(original.value("a", "k"), "w");
}

// A section's keys are indexed when first asked for, also when two threads
// ask for the same sections of one shared file at once.
TEST(IniFile, ThreadsLookingUpTheSameFileFindTheSameValues) {
    std::string content;
    for (int section = 0; section < 200; ++section) {
        content += "[s" + std::to_string(section) + "]\n";
        for (int key = 0; key < 20; ++key) {
            content += "k" + std::to_string(key) + "=" + std::to_string(section * 100 + key) + "\n";
        }
    }
    // Nothing is looked up before the threads start, so the keys are still to be indexed when they
    // run. The file is const, yet a first lookup does that indexing, which is why concurrent
    // lookups need a test of their own.
    const IniFile file(content);
    auto lookUpAll = [&file] {
        // Each thread counts its own mismatches and hands the sum back, so the threads share
        // nothing but the file.
        int wrong = 0;
        for (int section = 0; section < 200; ++section) {
            for (int key = 0; key < 20; ++key) {
                const auto found = file.value("s" + std::to_string(section), "k" + std::to_string(key));
                // A key that is not found compares unequal to any string, so it counts as wrong as
                // well. Key 7 of section 3 has to give "307"; with fewer than 100 keys per
                // section, no two entries share a value.
                wrong += found != std::to_string(section * 100 + key);
            }
        }
        return wrong;
    };
    std::vector<std::future<int>> threads;
    for (int thread = 0; thread < 4; ++thread) {
        // The launch policy matters: without it the library may put off the call until get(), and
        // the lookups would run one after another.
        threads.push_back(std::async(std::launch::async, lookUpAll));
    }
    for (std::future<int>& thread : threads) {
        // get() waits for the thread and also rethrows an exception that left it, so a throwing
        // lookup fails the test too.
        EXPECT_EQ(thread.get(), 0);
    }
}

TEST(IniFile, ValueIsCutAt2047Characters) {
    const std::string longValue(3000, 'x');
    IniFile file("[a]\nk=" + longValue + "\n");
    EXPECT_EQ(file.value("a", "k")->size(), IniFile::kMaxValueLength);

    // Characters, not bytes: 2100 Chinese characters keep 2047 of them whole.
    std::string chinese;
    for (int i = 0; i < 2100; ++i) {
        chinese += "\xE4\xB8\xAD"; // 中
    }
    std::string cut = *IniFile("[a]\nk=" + chinese + "\n").value("a", "k");
    // Each character takes three bytes in UTF-8, so 6141 of the 6300 bytes stay. A cut after 2047
    // bytes would leave 682 characters and the first byte of another.
    EXPECT_EQ(cut.size(), 2047u * 3);
}

TEST(IniFile, ListsSectionsAndKeysInFileOrderUnderTheirFirstSpelling) {
    // The list holds just what a lookup can find: "top" stands before any section, "; note" is a
    // comment, "open" repeats "Open", and "[MENU]" repeats "[Menu]", so "Later" is left out.
    const IniFile file("top=before any section\n[Menu]\nOpen=1\n; note=no key\nopen=2\nSave=3\n"
                       "[main]\nCaption=x\n[MENU]\nLater=4\n");
    const std::vector<IniFile::SectionKeys> listed = file.sectionsAndKeys();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].section, "Menu");
    EXPECT_EQ(listed[0].keys, (std::vector<std::string>{"Open", "Save"}));
    EXPECT_EQ(listed[1].section, "main");
    EXPECT_EQ(listed[1].keys, (std::vector<std::string>{"Caption"}));
}

TEST(IniFile, GbkFileIsDecodedToUtf8AndUtf8StaysAsItIs) {
    // "文件(&F)" in GBK: CE C4 BC FE, and in UTF-8.
    IniFile gbk("[cnMenu]\r\nLFile=\xCE\xC4\xBC\xFE(&F)\r\n");
    // Only the two Chinese characters change their bytes; the ASCII part "(&F)" is the same in
    // both encodings.
    EXPECT_EQ(gbk.value("cnMenu", "LFile"), "\xE6\x96\x87\xE4\xBB\xB6(&F)");
    IniFile utf8("[cnMenu]\nLFile=\xE6\x96\x87\xE4\xBB\xB6(&F)\n");
    EXPECT_EQ(utf8.value("cnMenu", "LFile"), "\xE6\x96\x87\xE4\xBB\xB6(&F)");
}

TEST(IniFile, GbkTrailByteEqualToABracketDoesNotEndAValue) {
    // 闿 is EA 5D (its trail byte is "]"), 蓝 is C0 B6.
    IniFile gbk("[m]\nk=\xEA\x5D\xC0\xB6\n");
    // Both characters come back whole, as three bytes of UTF-8 each.
    EXPECT_EQ(gbk.value("m", "k"), "\xE9\x97\xBF\xE8\x93\x9D");
}

TEST(IniFile, ValidUtf8TellsWellFormedFromBrokenSequences) {
    EXPECT_TRUE(isValidUtf8("plain"));
    EXPECT_TRUE(isValidUtf8("\xE4\xB8\xAD\xF0\x9F\x93\xBB"));
    // D6 opens a two-byte sequence, whose second byte has to lie between 80 and BF; D0 does not.
    EXPECT_FALSE(isValidUtf8("\xD6\xD0"));     // GBK 中
    EXPECT_FALSE(isValidUtf8("\xC0\xAF"));     // overlong "/"
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80")); // a surrogate
    EXPECT_FALSE(isValidUtf8("\xE4\xB8"));     // cut off
}

// One call of writeString. "before" and "after" are whole file contents, so a case also pins down
// the bytes that have to stay as they are.
struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << "{" << c.name << ", [" << c.section << "] " << c.key << "=" << c.value << "}";
}

class IniFileWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniFileWrite, ChangesOnlyTheKeyLine) {
    const WriteCase& c = GetParam();
    IniFile file(c.before);
    file.writeString(c.section, c.key, c.value);
    EXPECT_EQ(file.content(), c.after);
}

// A replaced value takes all that followed the "=" with it, so "LANGUAGE = chinese ; old" becomes
// "LANGUAGE =english", with the spelling and the blank before the "=" kept. A new key goes right
// after the section's last key, before any empty line. Added lines end the way the file's lines
// do, CR LF or LF, and LF in an empty file; a last line without a break gets one first.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFileWrite,
    ::testing::Values(
        WriteCase{
            "ReplacesValueKeepingSpellingAndComments",
            "; my settings\r\n[Setup]\r\nLANGUAGE = chinese ; "
            "old\r\nFirst=1\r\n[ports]\r\nCOM1=/dev/ttyUSB0\r\n",
            "setup", "language", "english",
            "; my settings\r\n[Setup]\r\nLANGUAGE =english\r\nFirst=1\r\n[ports]\r\nCOM1=/dev/ttyUSB0\r\n"},
        WriteCase{"AddsKeyAfterTheSectionsLastKey", "[setup]\nFirst=1\n\n[ports]\nCOM1=x\n", "setup",
                  "language", "english", "[setup]\nFirst=1\nlanguage=english\n\n[ports]\nCOM1=x\n"},
        WriteCase{"AddsKeyToAnEmptySection", "[setup]\n[ports]\n", "setup", "First", "1",
                  "[setup]\nFirst=1\n[ports]\n"},
        WriteCase{"AddsKeyAfterALastLineWithoutBreak", "[setup]\nFirst=1", "setup", "language", "chinese",
                  "[setup]\nFirst=1\nlanguage=chinese\n"},
        WriteCase{"AddsSectionAtTheEnd", "[ports]\r\nCOM1=x\r\n", "setup", "First", "1",
                  "[ports]\r\nCOM1=x\r\n[setup]\r\nFirst=1\r\n"},
        WriteCase{"NewFile", "", "setup", "First", "1", "[setup]\nFirst=1\n"},
        WriteCase{"KeepsGbkBytesOfOtherLines", "[m]\nk=\xD6\xD0\n[setup]\nFirst=0\n", "setup", "First", "1",
                  "[m]\nk=\xD6\xD0\n[setup]\nFirst=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IniFile, RefusesAValueThatWouldBreakIntoAnotherLine) {
    IniFile file("[setup]\nFirst=1\n");
    // Written as it stands, this value would add a section "evil" to the file. The refusal has to
    // come before any change, so the content is compared afterwards.
    EXPECT_THROW(file.writeString("setup", "language", "english\n[evil]\nx=1"), std::invalid_argument);
    EXPECT_EQ(file.content(), "[setup]\nFirst=1\n");
}

// Gives each test an empty folder of its own. The process id and the test's name are part of its
// name, so test programs running side by side do not share one.
class IniFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("lowband-ini-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, since process ids are
        // used again.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // A test may have taken away the right to write into the folder, and then its files could
        // not be removed. TearDown also runs after a failed assertion, so the rights are given
        // back in that case too.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(IniFileOnDisk, AFileOverOneMebibyteIsRefusedNamingIt) {
    const std::filesystem::path path = dir_ / "setup.ini";
    // "[setup]", its line break and "; " make 10 bytes and the last line break one more, hence the
    // 11: the file has exactly the largest size allowed.
    std::ofstream(path) << "[setup]\n; " << std::string(IniFile::kMaxFileSize - 11, 'x') << "\n";
    EXPECT_EQ(std::filesystem::file_size(path), IniFile::kMaxFileSize);
    EXPECT_NO_THROW(IniFile::load(path)) << "1 MiB is still taken";
    // One more byte takes the file to 1048577 bytes, the number the message has to contain.
    std::ofstream(path, std::ios::app) << "x";
    try {
        IniFile::load(path);
        FAIL() << "a file of 1 MiB and a byte was read";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("1048577"), std::string::npos) << error.what();
    }
}

TEST_F(IniFileOnDisk, SaveAndLoadRoundTripTheBytes) {
    // CR LF breaks and GBK bytes in one file: converting either on the way to the disk or back
    // would change the content.
    const std::string bytes = "[setup]\r\nFirst=1\r\n; \xD6\xD0\r\n";
    IniFile(bytes).save(dir_ / "setup.ini");
    EXPECT_EQ(IniFile::load(dir_ / "setup.ini").content(), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "setup.ini.tmp"));
}

TEST_F(IniFileOnDisk, MissingFileReadsAsEmpty) {
    // A file that is not there is no error for load, unlike one that is too large or not a regular
    // file.
    EXPECT_EQ(IniFile::load(dir_ / "none.ini").content(), "");
}

TEST_F(IniFileOnDisk, FailedSaveNamesTheFileAndKeepsTheOldOne) {
    if (::geteuid() == 0) {
        // root writes into read-only folders; a folder in place of the file fails for everyone.
        std::filesystem::create_directories(dir_ / "setup.ini" / "x");
    } else {
        std::ofstream(dir_ / "setup.ini") << "[setup]\nFirst=1\n";
        // Reading and entering stay allowed, so the old file can be loaded again below. The file
        // itself is still writable and an overwrite in place would succeed; the expected failure
        // rests on save having to create a new file in this folder.
        std::filesystem::permissions(dir_,
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    }
    try {
        IniFile("[setup]\nFirst=0\n").save(dir_ / "setup.ini");
        FAIL() << "the save should have failed";
    } catch (const IniFileError& error) {
        EXPECT_NE(std::string(error.what()).find((dir_ / "setup.ini").string()), std::string::npos)
            << error.what();
    }
    // For root setup.ini is a folder here, so there is no old content to compare.
    if (::geteuid() != 0) {
        EXPECT_EQ(IniFile::load(dir_ / "setup.ini").content(), "[setup]\nFirst=1\n");
    }
}

TEST_F(IniFileOnDisk, SaveWritesNoFileOfAFixedNameAndKeepsTheModeOfSetupIni) {
    // A planted link under the name a fixed temporary would have.
    std::ofstream(dir_ / "victim") << "untouched";
    // Opening this name for writing would follow the link and overwrite "victim", which is why its
    // content is checked after the save.
    std::filesystem::create_symlink(dir_ / "victim", dir_ / "setup.ini.tmp");
    std::ofstream(dir_ / "setup.ini") << "[setup]\nlanguage=english\n";
    // Only the owner may read and write. A new file usually gets wider rights, so the saved one
    // must have taken over the mode of the old.
    std::filesystem::permissions(dir_ / "setup.ini",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    IniFile settings = IniFile::load(dir_ / "setup.ini");
    settings.writeString("setup", "language", "chinese");
    settings.save(dir_ / "setup.ini");

    EXPECT_EQ(IniFile::load(dir_ / "setup.ini").value("setup", "language"), "chinese");
    EXPECT_EQ(IniFile::load(dir_ / "victim").content(), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "setup.ini.tmp"));
    EXPECT_EQ(std::filesystem::status(dir_ / "setup.ini").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The three are "victim", the link and setup.ini; a fourth would be a temporary file left
    // behind by the save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()),
              3);
}

TEST_F(IniFileOnDisk, AFifoOrAFolderAsSettingsIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until someone opens it for writing. Nobody does
    // so here, so a load that simply opened it would hang the test.
    ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_directory(dir_ / "folder.ini");
    for (const char* name : {"fifo.ini", "folder.ini"}) {
        try {
            IniFile::load(dir_ / name);
            // ADD_FAILURE lets the loop go on to the folder, where FAIL would leave the test at
            // once.
            ADD_FAILURE() << name << " was read";
        } catch (const IniFileError& error) {
            EXPECT_NE(std::string(error.what()).find((dir_ / name).string()), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("not a file"), std::string::npos) << error.what();
        }
    }
}

TEST(IniFile, TheEncodingFollowsTheValuesWritten) {
    IniFile utf8("[a]\nk=\xE4\xB8\xAD\n");
    // Plain ASCII reads the same in both encodings, so this write leaves the file UTF-8 and the
    // other value intact.
    utf8.writeString("a", "other", "plain");
    EXPECT_EQ(utf8.value("a", "k"), "\xE4\xB8\xAD");
    // A GBK value makes the file GB18030 as a whole: 中 is D6 D0 there.
    utf8.writeString("a", "k", "\xD6\xD0");
    EXPECT_EQ(utf8.value("a", "k"), "\xE4\xB8\xAD");

    IniFile gbk("[a]\nk=\xD6\xD0\n");
    EXPECT_EQ(gbk.value("a", "k"), "\xE4\xB8\xAD");
    // With its only GBK value replaced, the file is plain ASCII. The GBK value written next still
    // has to be decoded, so the encoding cannot depend only on what the file held at some earlier
    // time.
    gbk.writeString("a", "k", "plain");
    EXPECT_EQ(gbk.value("a", "k"), "plain");
    gbk.writeString("a", "k2", "\xD6\xD0");
    EXPECT_EQ(gbk.value("a", "k2"), "\xE4\xB8\xAD");
}

} // namespace
} // namespace lowband
