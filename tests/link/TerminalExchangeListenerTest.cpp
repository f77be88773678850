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
    for (int done = 0; done <= 40; ++done) {
        listener.exchangeProgress("WriteProcess", done, done);
    }
    listener.exchangeProgress("WriteProcess", 40, 40);
    listener.exchangeSucceeded();
    EXPECT_TRUE(listener.succeeded());
    return err.str();
}

TEST(TerminalExchangeListener, LinesEverySixteenBlocksAndAtTheEnd) {
    EXPECT_EQ(reportedWrite(ProgressStyle::Lines), "Block 16/40\nBlock 32/40\nBlock 40/40\nDone.\n");
}

TEST(TerminalExchangeListener, InPlaceDrawsEveryBlockOnOneLine) {
    std::string expected;
    for (int done = 1; done <= 40; ++done) {
        expected += "\rBlock " + std::to_string(done) + "/40";
    }
    EXPECT_EQ(reportedWrite(ProgressStyle::InPlace), expected + "\nDone.\n");
}

TEST(TerminalExchangeListener, SilentShowsOnlyTheOutcome) {
    EXPECT_EQ(reportedWrite(ProgressStyle::Silent), "Done.\n");
}

// The read's last block arrives with its end: success completes the count.
TEST(TerminalExchangeListener, SuccessCompletesTheCount) {
    LanguageTexts texts;
    texts.set("ReadProcess", "Block");
    std::ostringstream err;
    TerminalExchangeListener listener(texts, err, ProgressStyle::Lines, 128);
    for (int done = 1; done <= 127; ++done) {
        listener.exchangeProgress("ReadProcess", done, done);
    }
    listener.exchangeSucceeded();
    EXPECT_EQ(err.str().substr(err.str().rfind("Block 112/128")),
              "Block 112/128\nBlock 128/128\nMsgoperatingSuccess\n");
}

} // namespace
} // namespace lowband
