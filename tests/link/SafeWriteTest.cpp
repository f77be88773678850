// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/SafeWrite.h"

#include "ExchangeFixture.h"
#include "files/ChannelDataFile.h"
#include "link/FailureText.h"
#include "radio/PlanMerge.h"
#include "radio/RadioFingerprint.h"
#include "radio/ValueEncodings.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace lowband::testing {
namespace {

// Keeps what a safe write tells its owner.
class RecordingSafeListener : public SafeWriteListener {
public:
    // Calls in the order they came, so a test can pin the sequence. Progress and phase reports
    // stay out of this list.
    std::vector<std::string> events;
    std::vector<Phase> phases;
    std::vector<ExchangeFailure> failures;
    // One entry for each read back; an empty inner list means the radio holds what was sent.
    std::vector<std::vector<ImageDifference>> verifications;
    // The default answers refuse another band but accept a write without a backup, so a test sets
    // only the answer it wants changed.
    bool writeToOtherBand = false;
    bool writeUnbacked = true;
    int bandQuestions = 0;
    int backupQuestions = 0;

    void exchangeProgress(const std::string&, int, int) override {}
    void exchangeReleased() override { events.push_back("released"); }
    // Runs as the end is told, before the call returns.
    std::function<void()> onEndTold;

    void exchangeSucceeded() override {
        events.push_back("succeeded");
        // Runs inside the call, after the event is logged, so a test can look at state that the
        // write clears once its owner has been told.
        if (onEndTold) {
            onEndTold();
        }
    }
    void exchangeFailed(const ExchangeFailure& failure) override {
        events.push_back("failed:" + failure.textKey);
        failures.push_back(failure);
        if (onEndTold) {
            onEndTold();
        }
    }
    bool acceptOtherBand(int, int) override {
        ++bandQuestions;
        return writeToOtherBand;
    }
    void exchangeStopped() override { events.push_back("stopped"); }
    void phaseStarted(Phase phase) override { phases.push_back(phase); }
    bool writeWithoutBackup() override {
        ++backupQuestions;
        return writeUnbacked;
    }
    void backupKept(const std::filesystem::path& file) override {
        events.push_back("backup " + file.string());
    }
    void verified(const std::vector<ImageDifference>& differences) override {
        events.push_back("verified");
        verifications.push_back(differences);
    }
};

class SafeWriteTest : public ExchangeFixture {
protected:
    using Phase = SafeWriteListener::Phase;

    SafeWriteTest() {
        for (std::size_t i = 0; i < RadioImage::kSize; ++i) {
            // Multiplication binds before &, so byte 20 is 255 - (260 & 0xFF) = 251. The pattern
            // makes neighbouring blocks differ, which exposes a block stored at the wrong place.
            image[i] = static_cast<std::uint8_t>(255 - (i * 13 & 0xFF));
        }
        // Matches the band code F4, so the band question arises only where a test gives the radio
        // another known code.
        image[RadioImage::kBandCodeAddress] = 0xF4; // M1
        // A write changes radio.memory, so the state before it is copied here for the backup and
        // untouched-block checks.
        radioBefore = radio.memory;
    }

    void runWrite(SafeWrite::Options options) {
        SerialOpenError error;
        ASSERT_TRUE(write.start("/dev/ttyUSB0", image, options, error));
        // One run until idle carries the backup read, the write and the read back through to the
        // end, whichever of them the options ask for.
        clock.runUntilIdle();
    }

    // The whole read dialogue of a radio holding memory.
    static Dialogue readDialogue(const RadioImage& memory, const Bytes& identification) {
        Dialogue d = opening(identification);
        // Two tool frames for each block: the request of block k is frame 3 + 2k and its
        // acknowledge 4 + 2k, counted from the start of this read.
        for (int k = 0; k < 128; ++k) {
            d.tool(addressed(0x52, k));
            d.radio(dataFrame(k, memory));
            d.tool({0x06});
            d.radio({0x06});
        }
        return d;
    }
    static Dialogue writeDialogue(const RadioImage& image, const Bytes& identification) {
        Dialogue d = opening(identification);
        // A write needs one tool frame for each block, answered by a single 06, so block k is
        // frame 3 + k of the write. The loop stops at the last written block; the blocks above it
        // are never sent.
        for (int k = 0; k <= RadioImage::kLastWrittenBlock; ++k) {
            d.tool(dataFrame(k, image));
            d.radio({0x06});
        }
        return d;
    }
    static std::vector<RadioModel::Frame> joined(const Dialogue& first, const Dialogue& second) {
        // Copies the first dialogue, so the arguments stay as they are.
        std::vector<RadioModel::Frame> all = first.frames;
        all.insert(all.end(), second.frames.begin(), second.frames.end());
        return all;
    }
    bool radioHoldsTheImage() const {
        for (int k = 0; k < 128; ++k) {
            // Blocks above the last written one must still hold the radio's earlier content, so a
            // write that runs too far fails as surely as one that stops short.
            const auto& expected = k <= RadioImage::kLastWrittenBlock ? image : radioBefore;
            if (!std::ranges::equal(radio.memory.block(k), expected.block(k))) {
                return false;
            }
        }
        return true;
    }

    // The backups kept so far.
    std::vector<BackupEntry> kept() const { return backups.list(kWriteBackup); }

    // Members are built in this order: the folder before the store that lives in it, and the store
    // and listener before the write that is given them.
    RadioImage radioBefore;
    TestFolder folder{"safewrite"};
    BackupStore backups{folder.path() / "backups"};
    RecordingSafeListener safeListener;
    SafeWrite write{clock, serial, serial, backups, safeListener};
};

TEST_F(SafeWriteTest, WithBackupAWriteIsAWholeReadThenTheWriteAndTheBackupIsTheRadioBefore) {
    runWrite({.backup = true, .verify = false});

    // The write opens the dialogue anew after the backup read instead of going on in the same
    // session, so the opening frames appear twice.
    EXPECT_EQ(radio.dialogue, joined(readDialogue(radioBefore, radio.identification),
                                     writeDialogue(image, radio.identification)));
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0].file, write.backup());
    EXPECT_TRUE(write.backup().filename().string().starts_with("before-write_")) << write.backup();
    // The file must hold the memory from before the write, not the image that was sent.
    EXPECT_EQ(ChannelDataFile::load(write.backup()), radioBefore);
    EXPECT_TRUE(radioHoldsTheImage());
    EXPECT_EQ(safeListener.phases, (std::vector<Phase>{Phase::BackupRead, Phase::Writing}));
    // The backup is reported before the success, and the release comes last, unlike in a plain
    // read.
    EXPECT_EQ(safeListener.events,
              (std::vector<std::string>{"backup " + write.backup().string(), "succeeded", "released"}));
    EXPECT_FALSE(serial.isOpen());
}

// A plan goes over the memory of the backup read: the radio keeps every byte
// outside the plan's fields, the read back finds what was sent, and the
// backup's name carries the radio's fingerprint. Without the read, or for a
// memory written as it is, the image goes whole.
TEST_F(SafeWriteTest, APlanGoesOverTheRadiosOwnMemoryOnlyAfterTheBackupRead) {
    runWrite({.backup = true, .verify = true, .overRadio = true});
    // The expected bytes are worked out from the copy taken before the write, since radio.memory
    // has changed by now.
    const RadioImage sent = mergePlan(image, radioBefore);
    // Without a difference the merge would leave no trace and the checks below would pass for a
    // plain write too.
    ASSERT_NE(sent, image) << "the fixture's image differs from the radio outside the plan's fields";
    EXPECT_EQ(write.written(), sent);
    for (int k = 0; k < 128; ++k) {
        const auto& expected = k <= RadioImage::kLastWrittenBlock ? sent : radioBefore;
        EXPECT_TRUE(std::ranges::equal(radio.memory.block(k), expected.block(k))) << "block " << k;
    }
    ASSERT_EQ(safeListener.verifications.size(), 1u);
    // The read back is compared with the merged memory. A comparison with the plain image would
    // list differences outside the plan's fields.
    EXPECT_TRUE(safeListener.verifications[0].empty());
    EXPECT_EQ(write.fingerprint(), radioFingerprint(radio.identification, radioBefore));
    EXPECT_TRUE(write.backup().filename().string().ends_with("_" + write.fingerprint() + ".dat"))
        << write.backup();

    // The run before left merged data in the radio; each further run starts again from the same
    // memory.
    radio.memory = radioBefore;
    runWrite({.backup = false, .verify = false, .overRadio = true});
    EXPECT_TRUE(radioHoldsTheImage()) << "without the backup read the image goes as it is";
    radio.memory = radioBefore;
    runWrite({.backup = true, .verify = false, .overRadio = false});
    EXPECT_TRUE(radioHoldsTheImage()) << "a memory written as it is";
}

TEST_F(SafeWriteTest, WithoutBackupTheRadioHearsThePlainWrite) {
    runWrite({.backup = false, .verify = false});
    // With both options off there is no read before or after the write.
    EXPECT_EQ(radio.dialogue, writeDialogue(image, radio.identification).frames);
    EXPECT_TRUE(kept().empty());
}

// A radio of band M3 (F6) and channels for M1 (F4).
TEST_F(SafeWriteTest, OtherBandAnsweredNoStopsAfterTheIdentificationWithNothingWritten) {
    // Byte 5 of the identification carries the radio's band code, which is held against the one in
    // the image.
    radio.identification[5] = 0xF6;
    runWrite({.backup = false, .verify = false});

    Dialogue expected = opening(radio.identification);
    // Four frames are two from the tool and two from the radio; the refusal falls before the third
    // tool frame, so the radio never gets as far as a block.
    expected.frames.resize(4); // 02 'PROGRAM' -> 06; 02 -> identification; no acknowledge
    EXPECT_EQ(radio.dialogue, expected.frames);
    EXPECT_EQ(radio.memory, radioBefore);
    EXPECT_EQ(safeListener.bandQuestions, 1);
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"stopped", "released"}));
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(write.running());
}

TEST_F(SafeWriteTest, OtherBandAnsweredYesWritesAsUsual) {
    radio.identification[5] = 0xF6;
    safeListener.writeToOtherBand = true;
    runWrite({.backup = false, .verify = false});
    EXPECT_EQ(safeListener.bandQuestions, 1);
    // The question adds nothing to the line: the dialogue is the same as for a matching band.
    EXPECT_EQ(radio.dialogue, writeDialogue(image, radio.identification).frames);
}

TEST_F(SafeWriteTest, SameBandOrAnUnknownCodeAsksNothing) {
    // F4 is the image's own band. 00 and F1 stand for codes that name no known band, where there
    // is nothing to compare and the write goes on.
    for (std::uint8_t code : {std::uint8_t{0xF4}, std::uint8_t{0x00}, std::uint8_t{0xF1}}) {
        radio.identification[5] = code;
        radio.dialogue.clear();
        runWrite({.backup = false, .verify = false});
        EXPECT_EQ(safeListener.bandQuestions, 0) << int(code);
        EXPECT_TRUE(radioHoldsTheImage()) << int(code);
    }
}

TEST_F(SafeWriteTest, RadioIdentifyingWithFFIsWrittenWithoutABackupAfterTheQuestion) {
    // A read refuses an identification that does not begin with 0x50, while the write takes this
    // one. That is why a backup cannot be made but a write still can.
    radio.identification[0] = 0xFF;
    runWrite({.backup = true, .verify = false});

    // The owner is asked once, and the default answer lets the write go on.
    EXPECT_EQ(safeListener.backupQuestions, 1);
    EXPECT_TRUE(kept().empty());
    EXPECT_TRUE(write.backup().empty());
    EXPECT_TRUE(radioHoldsTheImage());
    // The read got as far as the identification; then the write from its start.
    Dialogue expected;
    expected.tool({0x02, 0x50, 0x52, 0x4F, 0x47, 0x52, 0x41, 0x4D});
    expected.radio({0x06});
    expected.tool({0x02});
    expected.radio(radio.identification);
    // The abandoned read leaves the identification unacknowledged, and the write begins again with
    // the program command.
    EXPECT_EQ(radio.dialogue, joined(expected, writeDialogue(image, radio.identification)));
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"succeeded", "released"}));
}

TEST_F(SafeWriteTest, RadioIdentifyingWithFFIsLeftAloneWhenTheAnswerIsNo) {
    radio.identification[0] = 0xFF;
    safeListener.writeUnbacked = false;
    runWrite({.backup = true, .verify = false});
    EXPECT_EQ(radio.memory, radioBefore);
    // The two frames are the program command and the identify byte of the backup read; after the
    // refusal no write is opened.
    EXPECT_EQ(radio.fromTool().size(), 2u);
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"stopped", "released"}));
}

TEST_F(SafeWriteTest, FailedBackupReadStopsBeforeAnyBlockGoesOut) {
    // Frame 43, so blocks 0 to 19 have been read. A backup with only some of its blocks must not
    // be kept as if it were whole.
    radio.answerFrame(3 + 2 * 20, std::nullopt); // the read request of block 20
    runWrite({.backup = true, .verify = false});
    EXPECT_EQ(radio.memory, radioBefore);
    for (const auto& frame : radio.fromTool()) {
        // Write frames start with 0x57 and read requests with 0x52, so the first byte is enough to
        // tell them apart.
        EXPECT_NE(frame.front(), 0x57) << "no write frame";
    }
    // The failure has its own key here, not the plain connError, because nothing has been written
    // to the radio yet.
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"failed:MsgBackupReadFailed", "released"}));
    EXPECT_FALSE(safeListener.failures[0].partialWrite());
}

TEST_F(SafeWriteTest, BackupThatCannotBeKeptStopsBeforeTheWrite) {
    // A plain file with the folder's name keeps the store from creating its folder, so the backup
    // read succeeds and saving fails.
    std::ofstream(folder.path() / "backups") << "a file where the folder should be";
    runWrite({.backup = true, .verify = false});
    EXPECT_EQ(radio.memory, radioBefore);
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"failed:MsgBackupSaveFailed", "released"}));
    const std::string cause = LanguageTexts().text(safeListener.failures[0].detail);
    // The cause has to name the path, or the user could not tell which place to put right.
    EXPECT_NE(cause.find((folder.path() / "backups").string()), std::string::npos) << cause;
}

TEST_F(SafeWriteTest, WriteThatStopsAfterBlock50SaysTheRadioTook51Blocks) {
    // With the backup read first (4 + 2 * 128 tool frames), the write frame of block k is frame 259 + 3 + k.
    radio.answerFrame(259 + 3 + 51, std::nullopt);
    runWrite({.backup = true, .verify = false});

    ASSERT_EQ(safeListener.failures.size(), 1u);
    const ExchangeFailure& failure = safeListener.failures[0];
    EXPECT_EQ(failure.textKey, "connError");
    // Frame 313 carries block 51 and goes unanswered. Blocks 0 to 50 were acknowledged, which
    // makes 51; a block counts when its 06 arrives, not when it is sent.
    EXPECT_EQ(failure.blocksTaken, 51);
    EXPECT_EQ(failure.backup, write.backup().string());
    const std::string text = failureText(LanguageTexts(), failure);
    EXPECT_NE(text.find("after 51 of 123 blocks"), std::string::npos) << text;
    EXPECT_EQ(failure.port, "/dev/ttyUSB0");
    // shellWord puts the backup path in the form the failure text uses for a command line, so the
    // comparison holds for any test folder.
    EXPECT_NE(text.find("lowband-cli restore --port /dev/ttyUSB0 " + shellWord(write.backup().string())),
              std::string::npos)
        << text;
}

TEST_F(SafeWriteTest, FailureBeforeTheFirstBlockIsNoPartialWrite) {
    // Frame 2 closes the handshake and block 0 would be frame 3, so no block has left the tool.
    radio.answerFrame(2, std::nullopt); // the handshake's acknowledge
    runWrite({.backup = false, .verify = false});
    ASSERT_EQ(safeListener.failures.size(), 1u);
    EXPECT_FALSE(safeListener.failures[0].partialWrite());
}

TEST_F(SafeWriteTest, WriteWhoseFirstBlockIsUnansweredSaysTheRadioIsUnchanged) {
    radio.answerFrame(3, std::nullopt); // the write frame of block 0
    runWrite({.backup = false, .verify = false});
    ASSERT_EQ(safeListener.failures.size(), 1u);
    // Block 0 was sent but never acknowledged, so the count stays at 0 and the text must not speak
    // of mixed contents.
    EXPECT_EQ(safeListener.failures[0].blocksTaken, 0);
    const std::string text = failureText(LanguageTexts(), safeListener.failures[0]);
    EXPECT_NE(text.find("before the radio took a block"), std::string::npos) << text;
    EXPECT_EQ(text.find("mix of new and old"), std::string::npos) << text;
}

// A cancel in the middle of each exchange: nothing more leaves the tool.
struct CancelCase {
    const char* name;
    bool backup;
    // Counted over the whole safe write: with a backup, the frames of the read come first.
    int atToolFrame;
    // True when blocks have been written by the time of the cancel, which must then be reported as
    // a failure and not pass quietly.
    bool partial;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << "{" << c.name << ", cancel at tool frame " << c.atToolFrame << (c.backup ? ", with backup}" : "}");
}

class SafeWriteCancel : public SafeWriteTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(SafeWriteCancel, SendsNothingMoreAndClosesThePort) {
    const CancelCase& c = GetParam();
    std::size_t sentAtCancel = 0;
    radio.alter = [&](int index, const Bytes&, RadioModel::Answer a) {
        if (index == c.atToolFrame) {
            // Posting makes the cancel an event of its own on the clock, after the radio model has
            // finished with this frame, instead of a call from inside its callback.
            clock.post([&] {
                write.cancel();
                // Taken right after the cancel, so a single byte sent later makes the two sizes
                // differ.
                sentAtCancel = serial.sent.size();
            });
        }
        return a;
    };
    runWrite({.backup = c.backup, .verify = false});

    EXPECT_EQ(serial.sent.size(), sentAtCancel);
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(write.running());
    if (c.partial) {
        ASSERT_EQ(safeListener.failures.size(), 1u);
        // A cancel after the first block is told as a failure with a count, since the radio is
        // left part-written. Before that point there is no failure and the memory is unchanged.
        EXPECT_EQ(safeListener.failures[0].textKey, "MsgCancelled");
        EXPECT_GT(safeListener.failures[0].blocksTaken, 0);
    } else {
        EXPECT_TRUE(safeListener.failures.empty());
        EXPECT_EQ(radio.memory, radioBefore);
    }
}

// Frame 3 + 2 * 40 = 83 requests block 40 of the backup read, and 3 + 60 = 63 writes block 60. The
// last acknowledge of a backup read is frame 258, so the write after it starts at 259 and its
// block 10 is frame 272.
INSTANTIATE_TEST_SUITE_P(Exchanges, SafeWriteCancel,
                         ::testing::Values(CancelCase{"BackupRead", true, 3 + 2 * 40, false},
                                           CancelCase{"Write", false, 3 + 60, true},
                                           CancelCase{"WriteAfterBackup", true, 259 + 3 + 10, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeWriteTest, VerifyAfterWritingReadsBackAndFindsNoDifference) {
    runWrite({.backup = false, .verify = true});
    // radio.memory is read after the run, so the expected read back already contains the written
    // blocks.
    EXPECT_EQ(radio.dialogue, joined(writeDialogue(image, radio.identification),
                                     readDialogue(radio.memory, radio.identification)));
    ASSERT_EQ(safeListener.verifications.size(), 1u);
    EXPECT_TRUE(safeListener.verifications[0].empty());
    // With a read back the end is told by "verified"; no "succeeded" comes as well.
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"verified", "released"}));
}

TEST_F(SafeWriteTest, VerifyAfterWritingFindsABlockTheRadioDidNotKeep) {
    radio.alter = [this](int index, const Bytes&, RadioModel::Answer a) {
        // Frame 33 writes block 30, so block 29 has been stored and acknowledged before it is
        // spoiled. The write itself cannot notice; only the read back can.
        if (index == 3 + 30) {
            radio.memory.block(29)[1] ^= 0xFF; // the radio spoils block 29 (channel 14's tones) afterwards
        }
        return a;
    };
    runWrite({.backup = false, .verify = true});
    ASSERT_EQ(safeListener.verifications.size(), 1u);
    // One flipped byte must give exactly one difference, named by its field and channel and not by
    // its address.
    ASSERT_EQ(safeListener.verifications[0].size(), 1u);
    EXPECT_EQ(safeListener.verifications[0][0].textKey, "DiffRxTone");
    EXPECT_EQ(safeListener.verifications[0][0].number, 14);
}

// The unfinished-write entry: written before the first block, there while
// the blocks go out and while the end is told, gone after.
class UnfinishedEntryTest : public SafeWriteTest {
protected:
    // The store belongs to this derived fixture and is built after `write`, so it is handed over
    // here, once both exist.
    UnfinishedEntryTest() { write.recordIn(store); }

    // The entry as it stood when the tool sent frame `index`, and when the end was told.
    void watch(int index) {
        radio.alter = [this, index](int i, const Bytes&, RadioModel::Answer a) {
            if (i == index) {
                // Loaded from the file while the exchange is running. The optional stays empty if
                // no entry exists at that moment or the frame never comes.
                duringBlocks = store.load();
            }
            return a;
        };
        safeListener.onEndTold = [this] { whenTold = store.load(); };
    }

    UnfinishedWriteStore store{folder.path() / "state" / "unfinished-write.ini"};
    std::optional<UnfinishedWrite> duringBlocks;
    std::optional<UnfinishedWrite> whenTold;
};

TEST_F(UnfinishedEntryTest, NamesPortRadioBackupAndFileWhileTheBlocksGoOutAndGoesAfterTheEnd) {
    // Frame 272 writes block 10, well after the first block, when the entry must already be there.
    watch(259 + 3 + 10);
    runWrite({.backup = true, .verify = false, .written = "/home/op/channels.dat"});

    ASSERT_TRUE(duringBlocks.has_value());
    EXPECT_EQ(duringBlocks->port, "/dev/ttyUSB0");
    // The identification is kept as spaced hex text, so the comparison goes through the same
    // conversion.
    EXPECT_EQ(duringBlocks->identification, spacedHex(radio.identification));
    EXPECT_EQ(duringBlocks->backup, write.backup());
    EXPECT_EQ(duringBlocks->written, "/home/op/channels.dat");
    // Nineteen characters is the length of a date and time such as "2026-12-25 10:00:00"; the
    // value itself depends on when the test runs.
    EXPECT_EQ(duringBlocks->started.size(), 19u) << duringBlocks->started;
    EXPECT_EQ(whenTold, duringBlocks) << "kept until the success has been seen";
    EXPECT_FALSE(store.load().has_value());
    EXPECT_FALSE(std::filesystem::exists(store.file()));
}

TEST_F(UnfinishedEntryTest, APartialWriteKeepsItUntilTheFailureIsToldAndTheBackupReadHasNone) {
    // Frame 83 lies in the backup read and the silence comes at frame 313, so the run is looked at
    // once before the blocks and once at its failure.
    watch(3 + 2 * 40); // in the backup read
    radio.answerFrame(259 + 3 + 51, std::nullopt);
    runWrite({.backup = true, .verify = false});
    EXPECT_FALSE(duringBlocks.has_value()) << "nothing is recorded before the blocks";
    ASSERT_TRUE(whenTold.has_value());
    EXPECT_EQ(whenTold->backup, write.backup());
    // The entry goes even though the write failed: the failure told to the owner has already named
    // the backup.
    EXPECT_FALSE(store.load().has_value());
}

TEST_F(UnfinishedEntryTest, AWriteAfterAnUnfinishedOneKeepsTheEarlierBackup) {
    // Stands for an earlier write that never finished, on another port and with its own backup.
    store.record({"/dev/ttyUSB1", "50 4C", "/backups/before-write_first.dat", "", "2026-12-25 10:00:00"});
    watch(259 + 3 + 10);
    runWrite({.backup = true, .verify = false});
    ASSERT_TRUE(duringBlocks.has_value());
    // This run makes a backup too, but of a radio that may hold a mix of old and new blocks. The
    // entry therefore keeps the earlier file, while the port is that of the present write.
    EXPECT_EQ(duringBlocks->backup, "/backups/before-write_first.dat")
        << "the radio has not been whole since the first write";
    EXPECT_EQ(duringBlocks->port, "/dev/ttyUSB0");
    EXPECT_FALSE(store.load().has_value());
}

TEST_F(UnfinishedEntryTest, AnEarlierEntryOutlivesAWriteThatFailsBeforeItsBlocksAndIsNamedByAPartialOne) {
    const UnfinishedWrite earlier{"/dev/ttyUSB1", "50 4C", "/backups/before-write_first.dat", "",
                                  "2026-12-25"};
    store.record(earlier);
    radio.answerFrame(1, std::nullopt); // no identification
    runWrite({.backup = false, .verify = false});
    ASSERT_EQ(safeListener.failures.size(), 1u);
    // The run ended before its first block and changed nothing in the radio, so it must neither
    // replace nor remove the earlier entry.
    EXPECT_EQ(store.load(), earlier) << "the radio is still part-written";

    // The failed run sent frames 0 and 1, so the next write begins at frame 2 and its block 40 is
    // frame 2 + 3 + 40 = 45.
    radio.answerFrame(2 + 3 + 40, std::nullopt); // the tool's frames count on: block 40 of the next write
    runWrite({.backup = false, .verify = false});
    ASSERT_EQ(safeListener.failures.size(), 2u);
    // No backup was asked for in this run, so the path can only come from the earlier entry.
    EXPECT_EQ(safeListener.failures[1].backup, "/backups/before-write_first.dat");
    EXPECT_FALSE(store.load().has_value()) << "the failure has been told";
}

TEST_F(UnfinishedEntryTest, ARefusedBandLeavesNone) {
    radio.identification[5] = 0xF6;
    runWrite({.backup = false, .verify = false});
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"stopped", "released"}));
    // The band is settled before the entry is written, so a refusal leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(store.file()));
}

TEST_F(UnfinishedEntryTest, ThatCannotBeKeptStopsTheWriteBeforeTheFirstBlock) {
    // The test folder has to exist before a file can be created in it; that file then blocks the
    // store's own folder.
    std::filesystem::create_directories(folder.path());
    std::ofstream(folder.path() / "state") << "a file where the folder should be";
    runWrite({.backup = false, .verify = false});
    // The entry is a condition for writing: if it cannot be kept, the write fails after the
    // opening and before block 0.
    EXPECT_EQ(safeListener.events, (std::vector<std::string>{"failed:MsgUnfinishedNotKept", "released"}));
    EXPECT_EQ(radio.memory, radioBefore);
    for (const auto& frame : radio.fromTool()) {
        EXPECT_NE(frame.front(), 0x57) << "no write frame";
    }
    EXPECT_NE(englishText(safeListener.failures[0].detail).find((folder.path() / "state").string()),
              std::string::npos)
        << englishText(safeListener.failures[0].detail);
}

} // namespace
} // namespace lowband::testing
