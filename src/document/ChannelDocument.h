// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/CellWrites.h"
#include "document/DocumentSource.h"
#include "document/DocumentState.h"
#include "document/EditHistory.h"
#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"

#include <span>
#include <string>

namespace lowband {

// The open channel document: the one RadioImage, the screen model the window
// shows of it, where it came from, whether it differs from there, and the undo
// history of its edits.
//
// The window edits the image and the screen model in place through the
// editing rules and then tells the document what kind of edit it was
// (recordEdit, with the state from before); paste and Delete are done here.
// Undo puts the state from before an edit back; redo writes a table edit's
// cells again through the typing rules, so it can never bring back a cell the
// rules refuse, and puts the state after other edits back.
class ChannelDocument {
public:
    // An untitled document: band M1, an empty table, the default settings,
    // the image cleared for band M1.
    ChannelDocument();

    RadioImage& image() { return state_.image; }
    const RadioImage& image() const { return state_.image; }
    ScreenModel& screen() { return state_.screen; }
    const ScreenModel& screen() const { return state_.screen; }
    // BandLowEdgeText: the lower band edge last tested, shared by the channel
    // table and the test-frequency table.
    std::string& bandLowEdgeText() { return bandLowEdgeText_; }

    const DocumentSource& source() const { return source_; }
    std::string displayName(std::string_view untitled) const { return source_.displayName(untitled); }
    // Differs from its source (an untitled document: from how it was started).
    bool modified() const { return !history_.isClean(); }

    // The image and screen now hold a whole new document (New, Open, Read, a
    // backup opened): it comes from `source`, is unmodified and has a new history.
    void replace(DocumentSource source);
    // The document was stored in `path`: that file is its source from now on.
    void markSaved(std::filesystem::path path);

    DocumentState snapshot() const { return state_; }
    // The window changed the image or the screen since `before`: recorded as
    // one undo step of `kind`, unless nothing changed. True when recorded.
    bool recordEdit(EditKind kind, const DocumentState& before);

    // Paste and Delete: the cells go through the typing rules (applyCellWrites)
    // as one undo step of `kind`.
    CellWriteReport writeCells(EditKind kind, std::span<const CellWrite> writes);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // False when there was nothing to undo or redo.
    bool undo();
    bool redo();
    const EditHistory& history() const { return history_; }

private:
    DocumentState state_;
    std::string bandLowEdgeText_;
    DocumentSource source_;
    EditHistory history_;
};

} // namespace lowband
