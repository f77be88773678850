// SPDX-License-Identifier: GPL-3.0-or-later
#include "radio/RadioFingerprint.h"
#include "settings/FilledText.h"
#include "settings/SafeFileWriter.h"
#include "support/TestFolder.h"
#include "testmode/AlignmentExchanges.h"
#include "testmode/ServiceRecordJson.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/ServiceRecorder.h"
#include "testmode/ServiceReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace lowband {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Some JSON tests depend on these bytes: one looks for the text 504C at the start, and another
// needs hexadecimal letters to turn into small ones.
const std::vector<std::uint8_t> kIdent = {0x50, 0x4C, 0x42, 0x34, 0x37, 0x01, 0x01, 0x00};

// Bytes of an aligned radio: item 0 (byte 7) 100, item 1 (byte 3) 128,
// item 2 (byte 0, shown inverted) 0x28 = 215 shown.
AlignmentValues radioAlignment() {
    // Bytes not set below stay 0xFF. Byte 0 is 40 in decimal, and RefusesWhatIsNoRecord searches
    // the JSON for exactly that value.
    AlignmentValues values{};
    values.fill(0xFF);
    values[0] = 0x28;
    values[1] = 0x90;
    values[2] = 0xA0;
    values[3] = 128;
    values[4] = 112;
    values[5] = 96;
    values[7] = 100;
    values[8] = 104;
    values[9] = 88;
    return values;
}

// A file that cannot be opened gives an empty string, so a search in the result fails without an
// exception.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The clock of a recorder: one second further at every look.
ServiceRecorder::Clock ticking(std::time_t start) {
    // The count lives inside the lambda, which is why it is mutable. The first look returns
    // `start` itself, and the second is one later.
    return [now = start]() mutable { return now++; };
}

// The expected ids and time texts below spell this moment out, so they have to change with it.
constexpr std::time_t kNoon = 1798200000; // 2026-12-25T12:00:00Z

TEST(ServiceSession, EntryKnowsTheRadioAndItsBytes) {
    // begin() puts the same bytes into the entry and the final alignment. The two differ only once
    // something is stored, so at this point both fingerprints agree.
    const ServiceSession session = ServiceSession::begin(kIdent, "/dev/ttyUSB0", radioAlignment(), kNoon);
    EXPECT_EQ(session.fingerprint, radioFingerprint(kIdent, radioAlignment()));
    EXPECT_EQ(session.finalFingerprint(), session.fingerprint);
    EXPECT_EQ(session.entryAlignment, radioAlignment());
    EXPECT_EQ(session.finalAlignment, radioAlignment());
    EXPECT_EQ(session.started, "2026-12-25T12:00:00Z");
    EXPECT_FALSE(session.ended);
    EXPECT_TRUE(session.changedItems().empty());
}

// stored() takes the shown value and then the radio's byte. For item 2 these differ, 210 and 255 -
// 210 = 45, and the final alignment must receive the second.
TEST(ServiceSession, EachFinishPutsTheRadioFormIntoTheFinalBytes) {
    ServiceSession session = ServiceSession::begin(kIdent, "COM1", radioAlignment(), kNoon);
    session.testChannelUsed("1  Rx:036.50000", "OFF");
    session.chosen(1, 128, kNoon + 1);
    session.stored(1, 131, 131, kNoon + 2);
    // A channel and tone stay in force for the stores that follow, until the next
    // testChannelUsed(). The store of item 2 therefore carries channel 2 and 67.0.
    session.testChannelUsed("2  Rx:035.10000", "67.0");
    session.chosen(2, 215, kNoon + 3);
    session.stored(2, 210, 255 - 210, kNoon + 4);
    session.testChannelUsed("1  Rx:036.50000", "OFF"); // once in the list
    session.stored(1, 129, 129, kNoon + 5);            // stored again: the last counts

    EXPECT_EQ(session.finalAlignment[3], 129);
    EXPECT_EQ(session.finalAlignment[0], 45);
    EXPECT_EQ(shownAlignment(session.finalAlignment, 2), 210);
    // Item 1 was stored twice but is listed once, while `stores` below keeps all three entries as
    // a history.
    EXPECT_THAT(session.changedItems(), ElementsAre(1, 2));
    EXPECT_NE(session.finalFingerprint(), session.fingerprint);
    ASSERT_EQ(session.stores.size(), 3u);
    EXPECT_EQ(session.stores[1].channel, "2  Rx:035.10000");
    EXPECT_EQ(session.stores[1].tone, "67.0");
    EXPECT_EQ(session.testChannels.size(), 2u);
    EXPECT_EQ(session.choices[1], (ServiceChoice{2, 215, "2026-12-25T12:00:03Z"}));
}

TEST(ServiceRecordJson, ASessionReadsBackAsItWas) {
    ServiceSession session = ServiceSession::begin(kIdent, "/dev/pts/7", radioAlignment(), kNoon);
    // Here the id is set by hand in the form the store's save() gives, because this session never
    // goes through a store.
    session.id = "2026-12-25_120000_" + session.fingerprint;
    // Quotes, a line break, a backslash and characters outside ASCII each have to survive writing
    // and reading.
    session.note = "WO 1142: \"weak\" transmit\nnew \\ antenna, 天线";
    session.testChannelUsed("3  Rx:038.90000", "250.3");
    session.chosen(5, 112, kNoon + 1);
    // Item 5 is byte 4, hence address 3F4 in the JSON. It is not inverted, so value and shown are
    // both 40.
    session.stored(5, 40, 40, kNoon + 2);
    session.end(session.finalAlignment, kNoon + 9);

    const std::string json = serviceRecordJson(session);
    EXPECT_THAT(json, HasSubstr("\"format\": \"lowband-service/1\""));
    // The alignment bytes under the names and values of show --json.
    EXPECT_THAT(json,
                HasSubstr("\"address\": \"3F4\",\n      \"value\": 40,\n      \"adjustment\": \"QTW\",\n"
                          "      \"shown\": 40"));
    std::string problem;
    const std::optional<ServiceSession> read = readServiceRecordJson(json, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(*read, session);
}

// A record edited by hand may spell its bytes in small letters.
TEST(ServiceRecordJson, HexadecimalBytesInSmallLettersReadAsThemselves) {
    ServiceSession session = ServiceSession::begin(kIdent, "COM1", radioAlignment(), kNoon);
    session.id = "2026-12-25_120000_" + session.fingerprint;
    std::string json = serviceRecordJson(session);
    const std::size_t at = json.find("\"identification\": \"");
    ASSERT_NE(at, std::string::npos);
    // The search text includes the opening quote of the value, so this is the first hexadecimal
    // digit. Only the digits up to the closing quote are changed; the keys stay as they are.
    const std::size_t begin = at + std::string_view("\"identification\": \"").size();
    const std::size_t end = json.find('"', begin);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(json.begin() + static_cast<std::ptrdiff_t>(begin), json.begin() + static_cast<std::ptrdiff_t>(end),
                   json.begin() + static_cast<std::ptrdiff_t>(begin),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string problem;
    const std::optional<ServiceSession> read = readServiceRecordJson(json, problem);
    ASSERT_TRUE(read) << problem;
    EXPECT_EQ(read->identification, session.identification);
}

TEST(ServiceRecordJson, RefusesWhatIsNoRecord) {
    ServiceSession session = ServiceSession::begin(kIdent, "COM1", radioAlignment(), kNoon);
    const std::string good = serviceRecordJson(session);
    // Changes the first match in a copy of the good record. If `from` is not found, replace()
    // throws std::out_of_range, so a changed layout fails the test and cannot pass as an unaltered
    // record.
    auto replaced = [&good](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string cause;
    };
    // Each text breaks one thing, and the problem must name it. "[]" is valid JSON and fails only
    // for lack of a format; 256 is one more than a byte holds; 4.5 is not a whole number; 5Z is no
    // hexadecimal byte.
    for (const Case& c :
         {Case{"{", "not JSON"}, Case{"[]", "\"format\""},
          Case{replaced("lowband-service/1", "lowband-service/2"), "\"format\""},
          Case{replaced("\"value\": 40", "\"value\": 256"), "\"value\""},
          Case{replaced("\"value\": 40", "\"value\": 4.5"), "\"value\""},
          Case{replaced("\"port\": \"COM1\"", "\"port\": 1"), "\"port\""},
          Case{replaced("\"identification\": \"504C", "\"identification\": \"5Z4C"), "\"identification\""}}) {
        std::string problem;
        EXPECT_FALSE(readServiceRecordJson(c.text, problem)) << c.text;
        EXPECT_THAT(problem, HasSubstr(c.cause)) << c.text;
    }
}

class ServiceRecordStoreTest : public ::testing::Test {
protected:
    // Must be declared before `store`, whose initialiser uses its path. Inside lowband, a bare
    // `testing::` means lowband::testing, so GoogleTest's names need the leading `::`.
    testing::TestFolder folder{"i22-service"};
    // The sub-folder is not created here. One test relies on its absence, and another puts a plain
    // file in its place.
    ServiceRecordStore store{folder.path() / "service"};
};

TEST_F(ServiceRecordStoreTest, SessionsStartingTogetherGetTheirOwnFiles) {
    ServiceSession first = ServiceSession::begin(kIdent, "COM1", radioAlignment(), kNoon);
    // Copied before the first save, so both sessions have the same start and fingerprint and would
    // claim the same id.
    ServiceSession second = first;
    store.save(first);
    // save() writes the id it chose back into the session. The name is taken by now, so this one
    // gets "-2".
    store.save(second);
    EXPECT_EQ(first.id, "2026-12-25_120000_" + first.fingerprint);
    EXPECT_EQ(second.id, first.id + "-2");
    first.note = "kept";
    // The session already has an id, so its own file is rewritten and no third one appears; the
    // list below still has two.
    store.save(first); // the same file again
    std::string problem;
    EXPECT_EQ(store.find(first.id, problem)->note, "kept");
    EXPECT_EQ(store.list().size(), 2u);
}

TEST_F(ServiceRecordStoreTest, ListsNewestFirstAndNamesFilesThatAreNoRecords) {
    // Saved in neither rising nor falling order of time, so the order of the list must come from
    // the start times, not from the order of saving.
    for (const std::time_t start : {kNoon + 60, kNoon, kNoon + 120}) {
        ServiceSession session = ServiceSession::begin(kIdent, "COM1", radioAlignment(), start);
        store.save(session);
    }
    // Well-formed JSON that is still no record. It must turn up in `problems` without keeping the
    // three good sessions from being listed.
    SafeFileWriter::writeFile(store.folder() / "broken.json", std::string_view("{\"format\": 1}"));
    std::vector<ServiceRecordProblem> problems;
    const std::vector<ServiceSession> sessions = store.list(&problems);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].started, "2026-12-25T12:02:00Z");
    EXPECT_EQ(sessions[2].started, "2026-12-25T12:00:00Z");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file.filename(), "broken.json");
}

TEST_F(ServiceRecordStoreTest, AnIdNamesNoFileOutsideTheFolder) {
    // The file outside is a complete, readable record. If find() followed the "..", it would
    // succeed, so the refusal can only come from the id.
    SafeFileWriter::writeFile(folder.path() / "outside.json", serviceRecordJson(ServiceSession::begin(
                                                                  kIdent, "COM1", radioAlignment(), kNoon)));
    std::string problem;
    EXPECT_FALSE(store.find("../outside", problem));
    EXPECT_THAT(problem, HasSubstr("no service record"));
}

TEST_F(ServiceRecordStoreTest, ASessionCutShortKeepsWhatWasStoredUpToItsLastFinish) {
    std::string id;
    {
        // The inner block ends the recorder's life without end(), as when the program stops. What
        // the store holds afterwards is what had been written by then.
        ServiceRecorder recorder(store, ticking(kNoon));
        // begin() returns a failure message, so an empty result means the first file was written.
        ASSERT_FALSE(recorder.begin(kIdent, "/dev/ttyUSB0", radioAlignment()));
        // Copied out because the recorder and its session are gone when the record is looked up.
        id = recorder.session()->id;
        EXPECT_TRUE(fileText(store.folder() / (id + ".json")).find("\"stores\": []") != std::string::npos)
            << "stored at once";
        recorder.testChannelUsed("1  Rx:036.50000", "OFF");
        recorder.chosen(1, 128);
        // This writes the whole session so far, including the channel and the choice before it.
        // The later choice of item 0 and the note stay in memory only, so one choice and no note
        // are read back.
        ASSERT_FALSE(recorder.stored(1, 130, 130));
        recorder.chosen(0, 100);
        recorder.setNote("not kept: no Finish after it");
        // The program ends here: no end().
    }
    std::string problem;
    const std::optional<ServiceSession> kept = store.find(id, problem);
    ASSERT_TRUE(kept) << problem;
    // An empty `ended` marks the session as cut short, and the report below must say so.
    EXPECT_FALSE(kept->ended);
    EXPECT_EQ(kept->finalAlignment[3], 130);
    ASSERT_EQ(kept->stores.size(), 1u);
    EXPECT_EQ(kept->stores[0].channel, "1  Rx:036.50000");
    EXPECT_EQ(kept->choices.size(), 1u);
    EXPECT_EQ(kept->note, "");
    const ServiceReport report = ServiceReport::of(*kept, LanguageTexts());
    EXPECT_THAT(report.facts, ::testing::Contains(LanguageTexts().text("ServiceCutShort")));
}

TEST_F(ServiceRecordStoreTest, AStoreThatCannotBeWrittenIsSaidAndTheSessionGoesOn) {
    // A plain file with the folder's name makes creating the folder impossible, even for a user
    // whom permissions would not stop.
    SafeFileWriter::writeFile(folder.path() / "service", std::string_view("a file where the folder goes"));
    ServiceRecorder recorder(store, ticking(kNoon));
    const std::optional<TextMessage> failure = recorder.begin(kIdent, "COM1", radioAlignment());
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->key(), "ServiceNotStored");
    EXPECT_THAT(LanguageTexts().text(*failure), HasSubstr((folder.path() / "service").string()));
    // The failure is only reported. The session stays active, so the work on the radio can
    // continue without a record.
    EXPECT_TRUE(recorder.active());
}

TEST_F(ServiceRecordStoreTest, RecorderWithoutAStoreRecordsNothing) {
    ServiceRecorder recorder(std::nullopt);
    // The empty result here looks the same as success. Only active() tells that nothing is being
    // recorded.
    EXPECT_FALSE(recorder.begin(kIdent, "COM1", radioAlignment()));
    EXPECT_FALSE(recorder.active());
    EXPECT_FALSE(recorder.stored(1, 1, 1));
    EXPECT_FALSE(std::filesystem::exists(store.folder()));
}

// Sessions of one radio chain through the fingerprints they had.
TEST(ServiceRadios, ARadioIsKnownByEveryFingerprintItHad) {
    ServiceSession first = ServiceSession::begin(kIdent, "COM1", radioAlignment(), kNoon);
    first.id = "a";
    first.stored(1, 131, 131, kNoon);
    // Starting from the bytes the first session left gives this one the fingerprint the first
    // ended with. That shared fingerprint is the link between them.
    ServiceSession second = ServiceSession::begin(kIdent, "COM1", first.finalAlignment, kNoon + 3600);
    second.id = "b";
    second.stored(0, 90, 90, kNoon + 3600);
    AlignmentValues other = radioAlignment();
    // The identification is the same, but one differing byte gives another fingerprint, so this
    // session belongs to a second radio.
    other[15] = 0x00;
    ServiceSession another = ServiceSession::begin(kIdent, "COM2", other, kNoon + 1800);
    another.id = "c";

    // Passed out of order on purpose. The radio with the latest session comes first, and its
    // sessions run from newest to oldest.
    const std::vector<ServiceRadio> radios = serviceRadios({first, another, second});
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_EQ(radios[0].fingerprint, second.finalFingerprint());
    ASSERT_EQ(radios[0].sessions.size(), 2u);
    EXPECT_EQ(radios[0].sessions[0].id, "b");
    EXPECT_EQ(radios[0].sessions[1].id, "a");
    EXPECT_EQ(radios[1].sessions[0].id, "c");

    EXPECT_EQ(lastServiceOf({first, another, second}, second.finalFingerprint(), "")->id, "b");
    // Only session "a" had this fingerprint: "b" began with the one "a" ended with, so being newer
    // does not make it the answer.
    EXPECT_EQ(lastServiceOf({first, another, second}, first.fingerprint, "")->id, "a");
    // The third argument names a session to leave out. With its own id given, the only match is
    // gone and nothing is returned.
    EXPECT_FALSE(lastServiceOf({first}, first.fingerprint, "a"));
}

TEST(ServiceReport, ShowsTheNineAdjustmentsBeforeAndAfterInTheLanguageInForce) {
    LanguageTexts texts;
    // One text is replaced so that the report can be seen to take its names from the texts passed
    // in.
    texts.set("RF", "发射功率");
    ServiceSession session = ServiceSession::begin(kIdent, "COM1", radioAlignment(), kNoon);
    session.testChannelUsed("1  Rx:036.50000  Tx:036.50000", "OFF");
    session.stored(1, 131, 131, kNoon + 1);
    session.stored(2, 210, 45, kNoon + 2);
    // Each line of the note is printed as an indented line of its own, which the check for "
    // antenna replaced" relies on.
    session.note = "WO-17\nantenna replaced";
    session.end(session.finalAlignment, kNoon + 3);

    const ServiceReport report = ServiceReport::of(session, texts);
    // One row per adjustment, in item order, changed or not. The printed table has a heading above
    // them, so rows[i] is table[i + 1].
    ASSERT_EQ(report.rows.size(), 9u);
    EXPECT_EQ(report.rows[1], (ServiceReportRow{"发射功率", 128, 131}));
    EXPECT_EQ(report.rows[2], (ServiceReportRow{texts.text("Power"), 215, 210}));
    EXPECT_EQ(report.rows[0], (ServiceReportRow{texts.text("Frenq"), 100, 100}));
    EXPECT_EQ(report.rows[8].name, texts.text("DQTN"));

    const PrintedReport page = report.printed();
    EXPECT_EQ(page.table.size(), 10u);
    EXPECT_EQ(page.table[0],
              (std::vector<std::string>{texts.text("ServiceAdjustment"), texts.text("ServiceBefore"),
                                        texts.text("ServiceAfter"), texts.text("ServiceChange")}));
    // The change is in shown values and has its sign written out: 131 - 128 is +3, and 210 - 215
    // is -5. An unchanged item gives a plain "0".
    EXPECT_EQ(page.table[2], (std::vector<std::string>{"发射功率", "128", "131", "+3"}));
    EXPECT_EQ(page.table[3], (std::vector<std::string>{texts.text("Power"), "215", "210", "-5"}));
    EXPECT_EQ(page.table[1][3], "0");
    EXPECT_THAT(page.linesAfter, ::testing::Contains("  1  Rx:036.50000  Tx:036.50000  " +
                                                     windowTitleText(texts.text("CTCSS")) + " OFF"));
    EXPECT_THAT(page.linesAfter, ::testing::Contains("  antenna replaced"));
    EXPECT_THAT(page.linesBefore, ::testing::Contains(HasSubstr(session.fingerprint)));
    // Unlike the table, this text names only the items that changed.
    EXPECT_EQ(changesText(session, texts), "发射功率 128 -> 131; " + texts.text("Power") + " 215 -> 210");
}

TEST(ServiceReport, TheEntryComparesTheRadioWithItsLastRecord) {
    const LanguageTexts texts;
    ServiceSession last = ServiceSession::begin(kIdent, "COM1", radioAlignment(), kNoon);
    last.stored(1, 131, 131, kNoon + 1);
    last.end(last.finalAlignment, kNoon + 2);

    EXPECT_FALSE(comparisonLine(std::nullopt, radioAlignment(), texts));
    // The comparison is with the bytes the last session ended with, not those it began with. Item
    // 1 is at 131 in both, so nothing differs.
    const std::string same = *comparisonLine(last, last.finalAlignment, texts);
    // The time named is the end of the last session, kNoon + 2, not its start or its last store.
    EXPECT_EQ(same, fillPlaceholders(texts.text("ServiceLastSame"), {localTimeText("2026-12-25T12:00:02Z")}));

    AlignmentValues now = last.finalAlignment;
    // 0x30 is 48, and 255 - 48 is 207. The last record has 0x28 there, shown as 215, so this one
    // item is named with both values.
    now[0] = 0x30; // battery alarm, shown 207
    EXPECT_EQ(*comparisonLine(last, now, texts),
              fillPlaceholders(texts.text("ServiceLastDiffers"),
                               {localTimeText("2026-12-25T12:00:02Z"), texts.text("Power") + " 215 -> 207"}));
}

} // namespace
} // namespace lowband
