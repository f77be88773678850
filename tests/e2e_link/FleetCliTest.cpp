// SPDX-License-Identifier: GPL-3.0-or-later
// lowband-cli fleet against three lowband-radio instances at once, each a
// radio with bytes and alignment of its own.
#include "BandM1Memory.h"
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "files/BackupStore.h"
#include "files/ChannelDataFile.h"
#include "files/CsvText.h"
#include "radio/PlanMerge.h"
#include "radio/TestFrequencyTable.h"
#include "support/CliRunFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace lowband::testing {
namespace {

// Radio n's memory: a channel of its own, and bytes no screen shows and
// alignment values that differ from every other radio's.
RadioImage radioMemory(int n) {
    // The alignment bytes start at 0x10, 0x20 or 0x30 for radios 1 to 3, so they overlap neither
    // each other nor the plan's, which start at 0xE0.
    RadioImage memory =
        bandM1Memory({"35.00000", "35.00000", "OFF", "OFF", "NO", "NO"}, static_cast<std::uint8_t>(0x10 * n));
    for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
        // Bytes that belong to the plan, the alignment area and 0x3D0 to 0x3D7 keep what
        // bandM1Memory put there.
        if (!isPlanAddress(a) && (a < RadioImage::kAlignmentAddress) && (a < 0x3D0 || a > 0x3D7)) {
            // The value wraps at 256. At the same address two radios differ by 41 or 82, so bytes
            // that went to the wrong radio are noticed; address 0 holds 41, 82 and 123.
            memory[a] = static_cast<std::uint8_t>(a * 3 + n * 41);
        }
    }
    return memory;
}

TEST(FleetCli, ThreeRadiosGetThePlanAndKeepTheirOwnBytes) {
    QTemporaryDir home, dir;
    const std::filesystem::path folder = dir.path().toStdString();
    RadioImage plan = bandM1Memory({"37.12500", "38.00000", "D023N", "67.0", "YES", "NO"}, 0xE0);
    TestFrequencyTable tests;
    // The table is first filled from the plan, then changed, then built back into it. Without the
    // first step the build would not start from the plan's own values.
    tests.show(plan);
    tests.setCell(TestFrequencyTable::kRx, 7, "36.12500");
    tests.setCell(TestFrequencyTable::kTx, 7, "36.12500");
    tests.build(plan);
    plan[0x3C1] = 7; // squelch level
    ChannelDataFile::save(folder / "plan.dat", plan);

    // Kept for the whole test: the memories after the run and the backups are both compared with
    // these.
    std::array<RadioImage, 3> before;
    // All three emulators stay alive together, as the tool is given their ports in one command.
    // The pointers keep each process object in place while the vector grows.
    std::vector<std::unique_ptr<RadioEmulatorProcess>> radios;
    QStringList arguments = {"fleet", "plan.dat", "--roster", "roster.csv", "--count", "1"};
    for (int n = 0; n < 3; ++n) {
        // The numbers start at 1, so that no radio gets an offset of zero.
        before[n] = radioMemory(n + 1);
        const std::string name = "radio" + std::to_string(n);
        ChannelDataFile::save(folder / (name + ".dat"), before[n]);
        radios.push_back(std::make_unique<RadioEmulatorProcess>(
            LOWBAND_BIN_DIR, QStringList{"--image", QString::fromStdString(folder / (name + ".dat")),
                                         "--save", QString::fromStdString(folder / (name + "-after.dat"))}));
        arguments << "--port" << QString::fromStdString(radios.back()->path());
    }
    std::vector<std::string> list;
    for (const QString& argument : arguments) {
        list.push_back(argument.toStdString());
    }
    // The plan and the roster are given as bare names and are found in the folder passed here.
    const CliRun run = runCli(list, folder, home.path().toStdString());
    ASSERT_EQ(run.exitCode, 0) << run.err;

    for (int n = 0; n < 3; ++n) {
        const RadioImage after = ChannelDataFile::load(folder / ("radio" + std::to_string(n) + "-after.dat"));
        for (std::size_t a = 0; a < RadioImage::kSize; ++a) {
            // Each address has one right source: the plan if it is a plan address, otherwise the
            // radio's own memory from before.
            ASSERT_EQ(after[a], isPlanAddress(a) ? plan[a] : before[n][a])
                << "radio " << n << " address " << a;
        }
    }

    const BackupStore backups(std::filesystem::path(home.path().toStdString()) /
                              ".local/share/lowband/backups");
    const std::vector<BackupEntry> kept = backups.list(kWriteBackup);
    ASSERT_EQ(kept.size(), 3u);
    std::set<std::string> fingerprints;
    // Sets are compared because the order in which three radios are backed up is not fixed. Two
    // backups of the same radio would leave fewer than three members.
    std::set<std::array<std::uint8_t, RadioImage::kSize>> keptMemories, memoriesBefore;
    for (const BackupEntry& entry : kept) {
        EXPECT_FALSE(entry.fingerprint.empty()) << entry.file;
        fingerprints.insert(entry.fingerprint);
        keptMemories.insert(ChannelDataFile::load(entry.file).bytes());
    }
    for (const RadioImage& memory : before) {
        memoriesBefore.insert(memory.bytes());
    }
    EXPECT_EQ(keptMemories, memoriesBefore) << "the three backups are the three memories before";

    std::ifstream in(folder / "roster.csv");
    const std::string roster{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::vector<CsvRecord> records = readCsv(roster);
    // Four records are the heading and one for each radio.
    ASSERT_EQ(records.size(), 4u) << roster;
    EXPECT_EQ(records[0].fields.size(), 11u);
    std::set<std::string> rosterFingerprints;
    // The loop starts at 1 to pass over the heading. The rows may come in any order, so it checks
    // only what the three have in common and collects the fingerprints.
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::vector<std::string>& row = records[i].fields;
        ASSERT_EQ(row.size(), 11u);
        rosterFingerprints.insert(row[2]);
        EXPECT_EQ(row[4], "M1");
        EXPECT_EQ(row[5], "plan.dat");
        // A SHA-256 has 32 bytes, which makes 64 hexadecimal digits.
        EXPECT_EQ(row[6].size(), 64u) << "the plan's SHA-256";
        EXPECT_EQ(row[8], "written and verified");
        EXPECT_EQ(row[9], "123");
        EXPECT_EQ(row[10], "yes");
    }
    // Three different fingerprints mean that no radio was entered twice; the next comparison ties
    // the rows to the backups.
    EXPECT_EQ(rosterFingerprints.size(), 3u);
    EXPECT_EQ(rosterFingerprints, fingerprints);
}

} // namespace
} // namespace lowband::testing
