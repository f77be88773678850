// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ChannelDocument.h"

#include "radio/ValueEncodings.h"

namespace lowband {

ChannelDocument::ChannelDocument() : bandLowEdgeText_(kInitialBandLowEdgeText) {
    clearImage(state_.image, 0);
    state_.screen.selectBand(0);
    state_.screen.savedBandIndex = 0;
}

void ChannelDocument::replace(DocumentSource source) {
    source_ = std::move(source);
    history_.clear();
}

void ChannelDocument::markSaved(std::filesystem::path path) {
    source_ = DocumentSource::fromFile(std::move(path));
    history_.markClean();
}

bool ChannelDocument::recordEdit(EditKind kind, const DocumentState& before) {
    Edit edit{kind, before, state_, {}};
    if (isTableEdit(kind)) {
        edit.cells = changedCells(before.screen.table, state_.screen.table);
    }
    // The header row is the language's: a switch since `before` is no edit.
    for (int column = 0; column < ChannelTable::kColumns; ++column) {
        edit.before.screen.table.setCell(column, 0, state_.screen.table.cell(column, 0));
    }
    if (edit.before == edit.after) {
        return false;
    }
    history_.push(std::move(edit));
    return true;
}

CellWriteReport ChannelDocument::writeCells(EditKind kind, std::span<const CellWrite> writes) {
    const DocumentState before = state_;
    CellWriteReport report = applyCellWrites(state_.screen, bandLowEdgeText_, writes);
    recordEdit(kind, before);
    return report;
}

bool ChannelDocument::undo() {
    if (!history_.canUndo()) {
        return false;
    }
    restoreState(history_.undoEdit().before, state_.image, state_.screen);
    history_.stepBack();
    return true;
}

bool ChannelDocument::redo() {
    if (!history_.canRedo()) {
        return false;
    }
    const Edit& edit = history_.redoEdit();
    if (isTableEdit(edit.kind)) {
        restoreState(edit.before, state_.image, state_.screen);
        applyCellWrites(state_.screen, bandLowEdgeText_, edit.cells);
    } else {
        restoreState(edit.after, state_.image, state_.screen);
    }
    history_.stepForward();
    return true;
}

} // namespace lowband
