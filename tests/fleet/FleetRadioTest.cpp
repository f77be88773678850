// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/FleetRadio.h"

#include "files/ChannelDataFile.h"
#include "files/CsvText.h"
#include "fleet/FleetSession.h"
#include "link/ExchangeFixture.h"
#include "radio/Bands.h"
#include "radio/PlanMerge.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lowband::testing {
namespace {

// Programs a simulated radio through FleetRadio and checks its memory, the roster row and the
// backup afterwards. A run starts on a port, the fixture's clock drives it until nothing is left
// to do, and the listener has then collected the finished row. The session outlives the single
// runs of a test, which is how a second run on the same radio is recognized and put to the
// listener as a question.
class RecordingFleet : public FleetRadioListener {
public:
    bool writeAgain(const std::string& fingerprint) override {
        asked.push_back(fingerprint);
        return again;
    }
    void radioDone(const RosterRow& row) override { rows.push_back(row); }

    bool again = false;
    std::vector<std::string> asked;
    std::vector<RosterRow> rows;
};

class FleetRadioTest : public ExchangeFixture {
protected:
    // Gives the radio the same band code as the plan, so that runs are accepted unless a test
    // changes it.
    FleetRadioTest() { radio.identification[5] = bandCode(0); }

    // A band M1 plan whose every byte differs from the radio model's.
    static RadioImage makePlan() {
        RadioImage plan;
        for (std::size_t i = 0; i < RadioImage::kSize; ++i) {
            // The values fall by 13 per address and wrap within a byte: address 0 gets 255,
            // address 1 gets 242, and address 20 gets 251, since 260 & 0xFF is 4.
            plan[i] = static_cast<std::uint8_t>(255 - (i * 13 & 0xFF));
        }
        // Set after the loop, which has filled this address with a pattern value too.
        plan[RadioImage::kBandCodeAddress] = bandCode(0);
        return plan;
    }

    // One radio programmed to its end.
    RosterRow program() {
        SerialOpenError error;
        EXPECT_TRUE(fleetRadio.start("COM1", "/dev/ttyUSB0", error));
        // start() only sets the exchange going; the steps happen while the clock runs, so the row
        // is read after that.
        clock.runUntilIdle();
        EXPECT_FALSE(fleetRadio.running());
        return fleet.rows.back();
    }

    // The order of these members matters: session is built from plan, backups and texts, and
    // fleetRadio from session and fleet.
    const RadioImage plan = makePlan();
    TestFolder folder{"fleetradio"};
    BackupStore backups{folder.path() / "backups"};
    LanguageTexts texts;
    FleetSession session{{plan, "plan.dat", "ab12", false}, backups, texts};
    RecordingFleet fleet;
    FleetRadio fleetRadio{session, clock, serial, fleet};
};

TEST_F(FleetRadioTest, ARadioGetsThePlanOverItsOwnMemoryAndARosterRow) {
    // A copy from before the run, needed twice: addresses outside the plan must still match it,
    // and the backup must hold exactly this memory.
    const RadioImage before = radio.memory;
    const RosterRow row = program();

    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        ASSERT_EQ(radio.memory[a], isPlanAddress(a) ? plan[a] : before[a]) << "address " << a;
    }
    EXPECT_TRUE(row.succeeded());
    EXPECT_EQ(row.blocksWritten, 123);
    EXPECT_EQ(row.port, "COM1");
    EXPECT_EQ(row.band, "M1");
    EXPECT_EQ(row.planSha256, "ab12");
    EXPECT_EQ(row.fingerprint.size(), 9u);
    EXPECT_EQ(ChannelDataFile::load(row.backupFile), before);
    EXPECT_NE(row.backupFile.find(row.fingerprint), std::string::npos) << row.backupFile;
    EXPECT_EQ(session.roster().size(), 1u);
    EXPECT_TRUE(session.allSucceeded());
}

TEST_F(FleetRadioTest, TheSameRadioTwiceIsAskedAboutAndRefusedWithNothingWritten) {
    program();
    radio.memory[0x010] = 0x99; // changed since: a second write would put the plan back
    const RosterRow again = program();
    EXPECT_EQ(fleet.asked, std::vector<std::string>{again.fingerprint});
    EXPECT_EQ(again.result, FleetResult::RefusedAgain);
    EXPECT_EQ(radio.memory[0x010], 0x99);
    EXPECT_EQ(again.blocksWritten, 0);
    // The first run succeeded, but one refused row is enough to make this false.
    EXPECT_FALSE(session.allSucceeded());

    fleet.again = true;
    EXPECT_TRUE(program().succeeded());
    // With the listener now agreeing, the plan's value replaces the 0x99 that the refused run left
    // in place.
    EXPECT_EQ(radio.memory[0x010], plan[0x010]);
}

TEST_F(FleetRadioTest, ARadioOfAnotherBandIsRefusedAndTheRosterSaysWhy) {
    // Only the radio moves to the other band; the plan stays on M1.
    radio.identification[5] = bandCode(1);
    const RadioImage before = radio.memory;
    const RosterRow row = program();
    EXPECT_EQ(row.result, FleetResult::RefusedBand);
    EXPECT_EQ(row.band, "M2");
    EXPECT_EQ(radio.memory, before);
    const std::vector<CsvRecord> csv = readCsv(rosterCsv(session.roster(), texts));
    // One radio gives two records, and its own is the second.
    ASSERT_EQ(csv.size(), 2u);
    EXPECT_EQ(csv[1].fields[8], "refused: the radio is set for band M2");
    EXPECT_EQ(csv[1].fields[10], "no");
}

} // namespace
} // namespace lowband::testing
