// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ChannelDocument.h"

#include "radio/ValueEncodings.h"

namespace lowband {

// Keeps the image and the screen as one state and turns each change to them into an undo step.
// Edits take one of two paths: leaveByRules for moves of the table editor, recordChange for the
// rest; both compare the state before and after through record. Typing in between is held back by
// beforeTyping_, which remembers the state from before the first keystroke. editor_ works directly
// on state_.screen and bandLowEdgeText_, so those two members must stay declared ahead of it and
// the object cannot be copied.
ChannelDocument::ChannelDocument()
    : bandLowEdgeText_(kInitialBandLowEdgeText), editor_(state_.screen, bandLowEdgeText_) {
    clearImage(state_.image, 0);
    state_.screen.selectBand(0);
    state_.screen.savedBandIndex = 0;
}

// The caller has already filled image and screen; only the source, the history and the pending
// typing are reset here.
void ChannelDocument::replace(DocumentSource source) {
    source_ = std::move(source);
    history_.clear();
    settle();
}

void ChannelDocument::markSaved(std::filesystem::path path) {
    source_ = DocumentSource::fromFile(std::move(path));
    history_.markClean();
}

void ChannelDocument::screenShown() {
    beforeTyping_.reset();
    editor_.enterCell(ChannelTable::kRx, 1);
}

// The rules remember the current cell's text anew; no typing is pending.
void ChannelDocument::settle() {
    beforeTyping_.reset();
    editor_.enterCell(editor_.current().column, editor_.current().row);
}

bool ChannelDocument::record(EditKind kind, const DocumentState& before) {
    Edit edit{kind, before, state_, {}};
    if (isTableEdit(kind)) {
        // Redo replays these cells, so they are taken from the real difference, including what the
        // rules completed beyond the typed cell.
        edit.cells = changedCells(before.screen.table, state_.screen.table);
    }
    // The header row is the language's: a switch since `before` is no edit.
    for (int column = 0; column < ChannelTable::kColumns; ++column) {
        edit.before.screen.table.setCell(column, 0, state_.screen.table.cell(column, 0));
    }
    // Returning before the push matters: a push would drop the edits that can still be redone.
    if (edit.before == edit.after) {
        return false;
    }
    history_.push(std::move(edit));
    return true;
}

void ChannelDocument::recordChange(EditKind kind, const std::function<void()>& change) {
    // Text typed into a cell not yet left is a step of its own, before this one.
    if (beforeTyping_) {
        record(EditKind::Cell, *beforeTyping_);
        beforeTyping_.reset();
    }
    // Taken after the pending typing is recorded, so undoing this change brings back the typed
    // text, and a second undo removes it.
    const DocumentState before = state_;
    try {
        change();
    } catch (...) {
        // Only the change itself is taken back; a typing step recorded just above stays in the
        // history.
        restoreState(before, state_.image, state_.screen);
        settle();
        throw;
    }
    record(kind, before);
    settle();
}

void ChannelDocument::typeText(int column, int row, std::string text) {
    // Later keystrokes keep the first snapshot: typing "1", "14", "145" into an empty cell becomes
    // one step that undoes to empty.
    if (!beforeTyping_) {
        beforeTyping_ = state_;
    }
    state_.screen.table.setCell(column, row, text);
}

CellLeaveResult ChannelDocument::leaveByRules(const std::function<CellLeaveResult()>& rule) {
    // Without pending typing the present state serves, since leaving a cell may still complete or
    // clear something.
    const DocumentState before = beforeTyping_ ? *beforeTyping_ : state_;
    beforeTyping_.reset();
    const CellLeaveResult result = rule();
    bool rowCleared = false;
    for (int row = 1; row < ChannelTable::kRows && !rowCleared; ++row) {
        // One row that had a receive frequency and now has none is enough to name the step
        // RowCleared. Redo treats both kinds alike.
        rowCleared = !before.screen.table.cell(ChannelTable::kRx, row).empty() &&
                     state_.screen.table.cell(ChannelTable::kRx, row).empty();
    }
    record(rowCleared ? EditKind::RowCleared : EditKind::Cell, before);
    return result;
}

CellLeaveResult ChannelDocument::selectCell(int column, int row) {
    return leaveByRules([&] { return editor_.select(column, row); });
}

CellLeaveResult ChannelDocument::pressEnter() {
    return leaveByRules([&] { return editor_.pressEnter(); });
}

CellLeaveResult ChannelDocument::commitCurrentCell() {
    return leaveByRules([&] { return editor_.commitCurrentCell(); });
}

CellLeaveResult ChannelDocument::completeRows() {
    return leaveByRules([&] { return editor_.completeRows(); });
}

CellWriteReport ChannelDocument::writeCells(EditKind kind, std::span<const CellWrite> writes) {
    CellWriteReport report;
    // applyCellWrites uses an editor of its own on the same screen; editor_ learns the new texts
    // when recordChange settles. If every cell is refused, nothing differs and no step is
    // recorded.
    recordChange(kind, [&] { report = applyCellWrites(state_.screen, bandLowEdgeText_, writes); });
    return report;
}

void ChannelDocument::chooseBand(int index, bool confirmed) {
    recordChange(EditKind::BandChange, [&] { editor_.changeBand(index, confirmed, state_.image); });
}

void ChannelDocument::chooseSetting(int FunctionSettings::*setting, int index) {
    recordChange(EditKind::Settings, [&] { state_.screen.settings.*setting = index; });
}

void ChannelDocument::acceptTestFrequencies(const std::function<void(RadioImage&)>& write) {
    recordChange(EditKind::TestFrequencies, [&] { write(state_.image); });
}

void ChannelDocument::importCsv(const std::function<void()>& import) {
    recordChange(EditKind::CsvImport, import);
}

bool ChannelDocument::undo() {
    if (!history_.canUndo()) {
        return false;
    }
    // Restore before stepping: with the position at 3 this reads edit 2, while after stepBack it
    // would read edit 1.
    restoreState(history_.undoEdit().before, state_.image, state_.screen);
    history_.stepBack();
    settle();
    return true;
}

bool ChannelDocument::redo() {
    if (!history_.canRedo()) {
        return false;
    }
    const Edit& edit = history_.redoEdit();
    if (isTableEdit(edit.kind)) {
        // The cells are replayed on the table they were first applied to, so the rules meet the
        // same neighbouring cells again.
        restoreState(edit.before, state_.image, state_.screen);
        applyCellWrites(state_.screen, bandLowEdgeText_, edit.cells);
    } else {
        restoreState(edit.after, state_.image, state_.screen);
    }
    history_.stepForward();
    settle();
    return true;
}

} // namespace lowband
