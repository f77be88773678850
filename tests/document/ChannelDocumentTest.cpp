// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentFixture.h"

#include "radio/Bands.h"

#include <functional>
#include <stdexcept>

namespace lowband {
namespace {

using testing::ChannelRow;
using testing::DocumentFixture;

// Drives a ChannelDocument the way a user does and checks its undo history, its modified mark and
// the state that undo and redo restore. Through the fixture, type() selects a cell, enters text
// and moves on, and leaving the cell is what turns the text into a recorded step. Most comparisons
// use snapshot(), so a step that restores just part of the document fails. The saved state is a
// point in the history that markSaved moves, and several tests walk back and forth across it.
const ChannelRow kEmptyRow = {"", "", "", "", "", ""};
// What typing 36.503 into an empty row leaves: the frequency snaps to 36.50500, the transmit cell
// takes the same value, and the tones and options get their defaults.
const ChannelRow kTyped = {"36.50500", "36.50500", "OFF", "OFF", "NO", "NO"};

class ChannelDocumentTest : public DocumentFixture {};

TEST_F(ChannelDocumentTest, StartsUntitledUnmodifiedOnBandM1) {
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.displayName("Untitled"), "Untitled");
    EXPECT_EQ(document.screen().bandIndex, 0);
    EXPECT_FALSE(document.canUndo());
    EXPECT_FALSE(document.canRedo());
}

TEST_F(ChannelDocumentTest, AnEditMarksItAndUndoingBackToTheSavedStateClearsIt) {
    type(1, 1, "36.503");
    EXPECT_EQ(row(1), kTyped);
    EXPECT_TRUE(document.modified());

    ASSERT_TRUE(document.undo());
    EXPECT_EQ(row(1), kEmptyRow);
    // The mark depends on where the document stands in its history, not on whether something was
    // ever done, so going back to the start clears it.
    EXPECT_FALSE(document.modified());

    ASSERT_TRUE(document.redo());
    EXPECT_EQ(row(1), kTyped);
    EXPECT_TRUE(document.modified());
    // Nothing is left to redo, which is reported by the return value and changes nothing.
    EXPECT_FALSE(document.redo());
}

TEST_F(ChannelDocumentTest, SavingMovesTheCleanPointAndNamesTheFile) {
    type(1, 1, "36.503");
    // Saving keeps the steps before it: the two undos below go first back to this point and then
    // past it.
    document.markSaved("/data/radio-a.dat");
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.displayName("Untitled"), "radio-a.dat");

    type(1, 2, "37.1");
    EXPECT_TRUE(document.modified());
    document.undo();
    EXPECT_FALSE(document.modified());
    document.undo();
    EXPECT_TRUE(document.modified()) << "before the save differs from the file";
}

TEST_F(ChannelDocumentTest, AnEditAfterUndoingPastTheSavedStateLeavesItModifiedForGood) {
    type(1, 1, "36.503");
    type(1, 2, "37.1");
    document.markSaved("/data/radio-a.dat");
    // Two steps were saved and one is now undone. The next edit drops that undone step and brings
    // the history back to two, the same count as at the save. Comparing counts alone would call
    // the document unmodified although row 2 is empty and row 3 filled.
    document.undo();
    type(1, 3, "38");
    EXPECT_TRUE(document.modified());
    EXPECT_FALSE(document.canRedo());
    document.undo();
    EXPECT_TRUE(document.modified()) << "the saved state cannot be reached again";
}

TEST_F(ChannelDocumentTest, ReplacingStartsANewHistoryFromTheNewSource) {
    type(1, 1, "36.503");
    // A new source drops the old steps, so an undo cannot carry cells of the former document into
    // this one. The display name is the port for a radio and the last part of the path for a file.
    document.replace(DocumentSource::fromRadio("COM2"));
    EXPECT_FALSE(document.modified());
    EXPECT_FALSE(document.canUndo());
    EXPECT_EQ(document.displayName("Untitled"), "COM2");

    document.replace(DocumentSource::fromFile("/data/b.dat"));
    EXPECT_EQ(document.displayName("Untitled"), "b.dat");
    EXPECT_TRUE(document.source().hasFile());
}

TEST_F(ChannelDocumentTest, LeavingACellUnchangedRecordsNothing) {
    type(1, 1, "36.503");
    // Walking through cells without typing must not count as an edit, and neither must choosing
    // the value a setting already has. The one step is the typed frequency.
    document.selectCell(3, 1);
    document.selectCell(4, 1);
    document.chooseSetting(&FunctionSettings::squelch, document.screen().settings.squelch);
    EXPECT_EQ(document.history().size(), 1u);
}

TEST_F(ChannelDocumentTest, ALanguageSwitchBetweenEditsIsNoEditAndUndoKeepsTheNewHeaders) {
    // Row 0 of the table holds the headers. They are set here straight in the table, as a change
    // that does not pass through the document's edits.
    table().setCell(ChannelTable::kRx, 0, "接收");
    // Moving to another cell is the moment when a typed change gets recorded, so a header change
    // mistaken for an edit would show up here.
    document.selectCell(2, 1);
    EXPECT_FALSE(document.canUndo());

    type(1, 1, "36.503");
    table().setCell(ChannelTable::kRx, 0, "RX (MHz)");
    document.undo();
    // The undo takes back the frequency but leaves row 0 alone. Restoring the table wholesale
    // would bring back the earlier header text.
    EXPECT_EQ(table().cell(ChannelTable::kRx, 0), "RX (MHz)");
}

TEST_F(ChannelDocumentTest, UndoAndRedoAcrossABandChangeBringBackTableImageAndBand) {
    type(1, 1, "36.503");
    const DocumentState onM1 = document.snapshot();
    // Band indexes count from 0, so 2 is M3. The change leaves row 1 empty, which makes the old
    // rows something that undo has to restore.
    document.chooseBand(2, true);
    const DocumentState onM3 = document.snapshot();
    EXPECT_EQ(row(1), kEmptyRow);

    document.undo();
    EXPECT_EQ(document.snapshot(), onM1);
    // The saved band index must follow the undo too, not just the band on display.
    EXPECT_EQ(document.screen().savedBandIndex, 0);
    document.redo();
    EXPECT_EQ(document.snapshot(), onM3);
    EXPECT_EQ(document.screen().bandText, bandAt(2).itemText);
    // Two steps are undone: the band change first, then the typed frequency from before it.
    document.undo();
    document.undo();
    EXPECT_EQ(row(1), kEmptyRow);
    EXPECT_FALSE(document.modified());
}

TEST_F(ChannelDocumentTest, UndoOfAnImageEditPutsTheImageBack) {
    // A copy by value, so the edit below cannot alter it.
    const RadioImage original = document.image();
    // The callback edits the image in place. The byte it sets is the first of the block of test
    // channel 1: block number times block size.
    document.acceptTestFrequencies(
        [](RadioImage& image) { image[testChannelBlock(1) * RadioImage::kBlockSize] = 0x42; });
    ASSERT_TRUE(document.canUndo());
    document.undo();
    EXPECT_EQ(document.image(), original);
    document.redo();
    EXPECT_EQ(document.image()[testChannelBlock(1) * RadioImage::kBlockSize], 0x42);
}

TEST_F(ChannelDocumentTest, ARedoRunsTheTypingChecksAndNeverBringsBackACellTheyRefuse) {
    // Typing a text that is no number leaves it in the cell (the window says why).
    type(1, 1, "36.503");
    type(2, 1, "1.2.3");
    ASSERT_EQ(table().cell(2, 1), "1.2.3");
    document.undo();
    EXPECT_EQ(table().cell(2, 1), "36.50500");
    // Redo puts the text through the checks again instead of storing it back. They refuse "1.2.3",
    // so the row stays at the valid frequency from before.
    document.redo();
    EXPECT_EQ(row(1), kTyped);
}

TEST_F(ChannelDocumentTest, ARedoCompletesTheRowAsTypingDid) {
    type(1, 1, "50");
    // 50 is kept for receiving, but the transmit cell gets 35.00000 instead of a copy. The redo
    // below must arrive at the same pair.
    EXPECT_EQ(row(1), (ChannelRow{"50.00000", "35.00000", "OFF", "OFF", "NO", "NO"}));
    const DocumentState typed = document.snapshot();
    document.undo();
    document.redo();
    EXPECT_EQ(document.snapshot(), typed);
}

TEST_F(ChannelDocumentTest, EmptyingTheReceiveCellClearsTheRowAndUndoBringsItBack) {
    type(1, 1, "36.503");
    type(1, 1, "");
    EXPECT_EQ(row(1), kEmptyRow);
    // Emptying the receive cell cleared six cells, yet one undo restores them together.
    document.undo();
    EXPECT_EQ(row(1), kTyped);
}

TEST_F(ChannelDocumentTest, DeleteClearsTheCellsAsOneStep) {
    type(1, 1, "36.503");
    type(3, 1, "67.0");
    type(1, 2, "37.1");
    // Three cells in two rows go in as one call and so make one step. Row 1 keeps its receive
    // frequency and stays a channel; row 2 loses its own and is cleared.
    const CellWriteReport report = document.writeCells(
        EditKind::CellsCleared, std::vector<CellWrite>{{3, 1, ""}, {5, 1, ""}, {1, 2, ""}});
    EXPECT_TRUE(report.refused.empty());
    EXPECT_EQ(row(1), (ChannelRow{"36.50500", "36.50500", "OFF", "OFF", "NO", "NO"}))
        << "a programmed channel keeps a choice: an emptied tone is OFF, an emptied option NO";
    EXPECT_EQ(row(2), kEmptyRow);
    document.undo();
    EXPECT_EQ(row(1), (ChannelRow{"36.50500", "36.50500", "67.0", "OFF", "NO", "NO"}));
    EXPECT_EQ(row(2)[0], "37.10000");
}

TEST_F(ChannelDocumentTest, TheOldestEditsGoBeyondTheLimit) {
    for (std::size_t i = 0; i < EditHistory::kLimit + 5; ++i) {
        // The two values alternate so that each round really changes the cell; typing the same
        // value again would record nothing.
        type(1, 1, i % 2 == 0 ? "36.5" : "37.5");
    }
    EXPECT_EQ(document.history().size(), EditHistory::kLimit);
    int undone = 0;
    // Undo returns false once no step is left, which ends the loop. The five oldest edits are gone
    // by then, so the document cannot get back to its unmodified start.
    while (document.undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(EditHistory::kLimit));
    EXPECT_TRUE(document.modified()) << "the start lies beyond the history kept";
}

// Every kind of user edit, each done on a document with one typed channel.
struct UserEdit {
    const char* name;
    // Must change the document and amount to exactly one step, or the test that runs it fails.
    std::function<void(ChannelDocument&)> apply;
};

class EveryUserEditTest : public DocumentFixture, public ::testing::WithParamInterface<UserEdit> {};

TEST_P(EveryUserEditTest, IsOneUndoStepAndUndoingItBackToTheSavedStateClearsTheMark) {
    type(1, 1, "36.503");
    document.markSaved("/data/radio-a.dat");
    const DocumentState saved = document.snapshot();
    // Steps are counted from here because the setup has already recorded one.
    const std::size_t steps = document.history().size();

    GetParam().apply(document);
    ASSERT_TRUE(document.modified());
    ASSERT_EQ(document.history().size(), steps + 1);
    const DocumentState edited = document.snapshot();

    ASSERT_TRUE(document.undo());
    EXPECT_EQ(document.snapshot(), saved);
    EXPECT_FALSE(document.modified());
    ASSERT_TRUE(document.redo());
    // Comparing whole snapshots also covers what an edit changes beside its own cell.
    EXPECT_EQ(document.snapshot(), edited);
}

// The cases end a typed cell in two further ways, with Enter and with an explicit commit, while
// the fixture's type() does it by moving on.
INSTANTIATE_TEST_SUITE_P(
    ChannelDocumentTest, EveryUserEditTest,
    ::testing::Values(UserEdit{"CellTyped",
                               [](ChannelDocument& d) {
                                   d.selectCell(3, 1);
                                   d.typeText(3, 1, "67.0");
                                   d.pressEnter();
                               }},
                      UserEdit{"RowCleared",
                               [](ChannelDocument& d) {
                                   d.selectCell(1, 1);
                                   d.typeText(1, 1, "");
                                   d.commitCurrentCell();
                               }},
                      UserEdit{"Paste",
                               [](ChannelDocument& d) {
                                   d.writeCells(EditKind::Paste, std::vector<CellWrite>{{1, 2, "37.1"}});
                               }},
                      UserEdit{"CellsCleared",
                               [](ChannelDocument& d) {
                                   d.writeCells(EditKind::CellsCleared, std::vector<CellWrite>{{2, 1, ""}});
                               }},
                      UserEdit{"BandChosen", [](ChannelDocument& d) { d.chooseBand(2, true); }},
                      UserEdit{"SettingChosen",
                               [](ChannelDocument& d) { d.chooseSetting(&FunctionSettings::squelch, 7); }},
                      UserEdit{"TestFrequenciesAccepted",
                               [](ChannelDocument& d) {
                                   d.acceptTestFrequencies([](RadioImage& image) {
                                       // Flipping every bit changes the byte whatever it held, so
                                       // the edit can never turn out to be none.
                                       image[testChannelBlock(2) * RadioImage::kBlockSize] ^= 0xFF;
                                   });
                               }},
                      UserEdit{"CsvImported",
                               [](ChannelDocument& d) {
                                   // The callback writes straight into the table, and importCsv
                                   // records what it did as one step, here both cells.
                                   d.importCsv([&d] {
                                       d.screen().table.setCell(1, 1, "40.00000");
                                       d.screen().table.setCell(2, 1, "40.00000");
                                   });
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChannelDocumentTest, ACellStillBeingTypedIsAStepOfItsOwnBeforeTheNextEdit) {
    type(1, 1, "36.503");
    document.selectCell(3, 1);
    document.typeText(3, 1, "67.0");
    // The tone is typed but its cell was never left. Choosing a setting has to record it first,
    // which gives three steps: frequency, tone, setting. Otherwise one undo would take back tone
    // and setting together.
    document.chooseSetting(&FunctionSettings::beep, 1);
    EXPECT_EQ(document.history().size(), 3u);

    document.undo();
    EXPECT_EQ(document.screen().settings.beep, 0);
    EXPECT_EQ(table().cell(3, 1), "67.0");
    document.undo();
    EXPECT_EQ(row(1), kTyped);
    document.commitCurrentCell();
    // The size also counts undone steps that can still be redone, so it stays at 3 after two
    // undos. A stray commit would have dropped them for a new step.
    EXPECT_EQ(document.history().size(), 3u) << "undo left nothing typed to record";
}

TEST_F(ChannelDocumentTest, AnEditThatFailsLeavesTheDocumentAsItWas) {
    type(1, 1, "36.503");
    const DocumentState before = document.snapshot();
    // The callback has already changed the image when it throws. The exception must reach the
    // caller, while the half-made change is rolled back and no step is recorded.
    EXPECT_THROW(document.acceptTestFrequencies([](RadioImage& image) {
        image[testChannelBlock(1) * RadioImage::kBlockSize] = 0x42;
        throw std::runtime_error("no image form");
    }),
                 std::runtime_error);
    EXPECT_EQ(document.snapshot(), before);
    EXPECT_EQ(document.history().size(), 1u);
}

TEST_F(ChannelDocumentTest, ARefusedToneIsPutBackAndNoStep) {
    type(1, 1, "36.503");
    // 66.6 is not a tone of the list, so the cell returns to OFF at once, unlike a malformed
    // frequency, which stays visible in its cell.
    type(3, 1, "66.6");
    EXPECT_EQ(row(1), kTyped);
    EXPECT_EQ(document.history().size(), 1u);
}

} // namespace
} // namespace lowband
