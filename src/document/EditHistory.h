// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/CellWrites.h"
#include "document/DocumentState.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace lowband {

enum class EditKind {
    Cell,            // a cell typed or picked, with what leaving it completed
    RowCleared,      // a receive frequency emptied, and with it the row
    Paste,           // cells pasted
    CellsCleared,    // Delete or Cut
    BandChange,      // a confirmed band change
    Settings,        // one of the six function-setting lists
    TestFrequencies, // the test-frequency dialog's OK
    CsvImport,       // a CSV's channels in place of the table's
};

// True for the kinds that change channel cells alone; their redo writes the
// cells again through the typing rules.
bool isTableEdit(EditKind kind);

struct Edit {
    EditKind kind = EditKind::Cell;
    DocumentState before;
    DocumentState after;
    std::vector<CellWrite> cells; // table edits: the cells and the texts they were given
};

// The undo history: the edits done, where undo and redo stand, and which
// position is the state of the document's source (the clean position).
class EditHistory {
public:
    // The oldest edits go beyond this many.
    static constexpr std::size_t kLimit = 200;

    // An empty history, clean where it stands.
    void clear();
    // Adds an edit after the current position; the edits that could have been
    // redone are gone, and so is the clean position if it lay among them.
    void push(Edit edit);

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < edits_.size(); }
    // The edit an undo would take back / a redo would do again.
    const Edit& undoEdit() const { return edits_.at(position_ - 1); }
    const Edit& redoEdit() const { return edits_.at(position_); }
    void stepBack();
    void stepForward();

    void markClean() { clean_ = position_; }
    bool isClean() const { return clean_ == position_; }
    std::size_t size() const { return edits_.size(); }

private:
    std::vector<Edit> edits_;
    std::size_t position_ = 0;
    std::optional<std::size_t> clean_ = 0;
};

} // namespace lowband
