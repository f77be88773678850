// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/EditHistory.h"

#include <stdexcept>

namespace lowband {

// Keeps the edits in one list, where the position parts those done from those undone; stepping
// only moves the position, and the caller restores the state.
bool isTableEdit(EditKind kind) {
    return kind == EditKind::Cell || kind == EditKind::RowCleared || kind == EditKind::Paste ||
           kind == EditKind::CellsCleared;
}

void EditHistory::clear() {
    edits_.clear();
    position_ = 0;
    clean_ = 0;
}

void EditHistory::push(Edit edit) {
    // With 5 edits and the position at 3, the last two go, and a clean mark at 4 or 5 with them.
    edits_.resize(position_);
    if (clean_ && *clean_ > position_) {
        clean_.reset();
    }
    edits_.push_back(std::move(edit));
    ++position_;
    if (edits_.size() > kLimit) {
        edits_.erase(edits_.begin());
        --position_;
        if (clean_) {
            // Positions shift down with the erased edit; a clean mark at 0 can no longer be
            // reached.
            clean_ = *clean_ > 0 ? std::optional<std::size_t>(*clean_ - 1) : std::nullopt;
        }
    }
}

void EditHistory::stepBack() {
    if (!canUndo()) {
        throw std::logic_error("nothing to undo");
    }
    --position_;
}

void EditHistory::stepForward() {
    if (!canRedo()) {
        throw std::logic_error("nothing to redo");
    }
    ++position_;
}

} // namespace lowband
