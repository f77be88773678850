// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/TerminalExchangeListener.h"
#include "settings/LanguageTexts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace lowband {
namespace {

// A write as the exchange reports it: its opening (0 blocks), a report per
// block acknowledged, the last block twice, then success.
std::string reportedWrite(ProgressStyle style) {
    LanguageTexts texts;
    texts.set("WriteProcess", "Block ");
    texts.set("MsgoperatingSuccess", "Done.");
    std::ostringstream err;
    TerminalExchangeListener listener(texts, err, style, 40);
    // Starts at 0 as the exchange does; no style prints anything for that opening report.
    for (int done = 0; done <= 40; ++done) {
        listener.exchangeProgress("WriteProcess", done, done);
    }
    // The repeated report must leave no trace: the expected texts hold 40/40 once.
    listener.exchangeProgress("WriteProcess", 40, 40);
    listener.exchangeSucceeded();
    EXPECT_TRUE(listener.succeeded());
    return err.str();
}

TEST(TerminalExchangeListener, LinesEverySixteenBlocksAndAtTheEnd) {
    // 16 and 32 are multiples of sixteen; 40 is not, and is printed because it completes the
    // count.
    EXPECT_EQ(reportedWrite(ProgressStyle::Lines), "Block 16/40\nBlock 32/40\nBlock 40/40\nDone.\n");
}

TEST(TerminalExchangeListener, InPlaceDrawsEveryBlockOnOneLine) {
    std::string expected;
    for (int done = 1; done <= 40; ++done) {
        // The carriage return takes the cursor back to the start of the line, so each count
        // overwrites the one before. The first newline comes only when the success is told.
        expected += "\rBlock " + std::to_string(done) + "/40";
    }
    EXPECT_EQ(reportedWrite(ProgressStyle::InPlace), expected + "\nDone.\n");
}

TEST(TerminalExchangeListener, SilentSaysNothingOfASuccess) {
    EXPECT_EQ(reportedWrite(ProgressStyle::Silent), "");
}

// The read's last block arrives with its end: success completes the count.
TEST(TerminalExchangeListener, SuccessCompletesTheCount) {
    LanguageTexts texts;
    // No trailing space here, unlike the "Block " of reportedWrite, yet both give one space before
    // the count.
    texts.set("ReadProcess", "Block");
    std::ostringstream err;
    TerminalExchangeListener listener(texts, err, ProgressStyle::Lines, 128);
    // Stops one short of the total: the last line printed by progress alone is 112, seven times
    // sixteen, and 128 can come only from exchangeSucceeded.
    for (int done = 1; done <= 127; ++done) {
        listener.exchangeProgress("ReadProcess", done, done);
    }
    listener.exchangeSucceeded();
    // The success text was not set in this table, so the expectation asks the same table for
    // whatever it gives instead.
    EXPECT_EQ(err.str().substr(err.str().rfind("Block 112/128")),
              "Block 112/128\nBlock 128/128\n" + texts.text("MsgoperatingSuccess") + "\n");
}

// A safe write's two exchanges count their own blocks: 128 read, then 123 written.
TEST(TerminalExchangeListener, EachExchangeOfASafeWriteCountsItsOwnBlocks) {
    LanguageTexts texts;
    texts.set("ReadProcess", "Read");
    texts.set("WriteProcess", "Write");
    std::ostringstream err;
    // The total given here serves the backup read; once the Writing phase starts, the counts must
    // run to 123 instead.
    TerminalExchangeListener listener(texts, err, ProgressStyle::Lines, 128);
    listener.phaseStarted(SafeWriteListener::Phase::BackupRead);
    listener.exchangeProgress("ReadProcess", 16, 16);
    listener.phaseStarted(SafeWriteListener::Phase::Writing);
    listener.exchangeProgress("WriteProcess", 16, 16);
    // The two numbers differ here, and the line printed shows the first. 123 is no multiple of
    // sixteen, so it appears as the end of the count.
    listener.exchangeProgress("WriteProcess", 123, 122);
    EXPECT_EQ(err.str(), "Read 16/128\nWrite 16/123\nWrite 123/123\n");
}

TEST(TerminalExchangeListener, AnotherBandIsRefusedWithTheQuestionsTextUnlessForced) {
    const LanguageTexts noTexts;
    std::ostringstream err;
    TerminalExchangeListener listener(noTexts, err, ProgressStyle::Silent, 123);
    // Band numbers start at 0: the first argument, 2, is the radio's M3, and the second, 0, is the
    // channels' M1.
    EXPECT_FALSE(listener.acceptOtherBand(2, 0));
    EXPECT_EQ(err.str(),
              "The radio is set for M3:43-46.9875 MHz; the channels are for M1:35-38.9875 MHz. Write "
              "anyway?\nNothing was written. Give --force-band to write anyway.\n");
    // The flag is looked at when the question comes, so the same listener changes its answer.
    listener.forceBand = true;
    EXPECT_TRUE(listener.acceptOtherBand(2, 0));
}

TEST(TerminalExchangeListener, PartialWriteSaysHowFarItCameAndWhereTheBackupIs) {
    LanguageTexts texts;
    texts.set("connError", "No answer.");
    std::ostringstream err;
    TerminalExchangeListener listener(texts, err, ProgressStyle::Silent, 123);
    // 51 is the number of blocks written, told against the 123 given to the constructor. The
    // backup path holds a space, so the restore command must put it in quotes to stay usable in a
    // shell.
    listener.exchangeFailed(
        {"connError", TextMessage::plain("/dev/ttyUSB0"), 51, "/backups/before-write 1.dat", "/dev/ttyUSB0"});
    EXPECT_EQ(err.str(),
              "No answer.\nThe write stopped after 51 of 123 blocks: the radio now holds a mix of new "
              "and old memory. Write again to finish it.\nTo put back the memory the radio had before: "
              "lowband-cli restore --port /dev/ttyUSB0 '/backups/before-write 1.dat' (/dev/ttyUSB0)\n");
    // A failure ends the exchange too, so ended() alone does not mean success.
    EXPECT_TRUE(listener.ended());
    EXPECT_FALSE(listener.succeeded());
}

TEST(TerminalExchangeListener, CtrlCIsToldOnceAndOnlyBeforeTheEnd) {
    const LanguageTexts noTexts;
    std::ostringstream err;
    TerminalExchangeListener listener(noTexts, err, ProgressStyle::Silent, 128);
    int ends = 0;
    listener.onEnded = [&] { ++ends; };
    listener.reportCancelled();
    // The first call has already ended the exchange, so this one must neither print again nor call
    // onEnded a second time.
    listener.reportCancelled();
    EXPECT_EQ(err.str(), "Cancelled.\n");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(listener.succeeded());
}

} // namespace
} // namespace lowband
