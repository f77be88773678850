// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/CellWrites.h"
#include "document/DocumentSource.h"
#include "document/DocumentState.h"
#include "document/EditHistory.h"
#include "radio/ChannelTableEditor.h"
#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace lowband {

// The open channel document: the one RadioImage, the screen model the window
// shows of it, where it came from, whether it differs from there, and the undo
// history of its edits.
//
// Every edit of the user's is an operation here, and each one that changes
// something is one undo step: the window never keeps a copy of the document.
// Cell typing goes through the channel table's editing rules; the step of a
// typed cell is taken when the rules leave it (another cell selected, Enter, a
// commit). Undo puts the state from before an edit back; redo writes a table
// edit's cells again through the typing rules, so it can never bring back a
// cell the rules refuse, and puts the state after other edits back.
class ChannelDocument {
public:
    // An untitled document: band M1, an empty table, the default settings,
    // the image cleared for band M1.
    ChannelDocument();
    ChannelDocument(const ChannelDocument&) = delete;
    ChannelDocument& operator=(const ChannelDocument&) = delete;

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
    // The screen was shown anew from the image outside an edit (Open, Read):
    // channel 1's receive cell is current with its new text, nothing typed is pending.
    void screenShown();

    DocumentState snapshot() const { return state_; }

    // The cell the editing rules stand on.
    CellPosition currentCell() const { return editor_.current(); }
    // The text being typed into a cell, before the rules check it on leaving.
    void typeText(int column, int row, std::string text);
    // The editing rules' moves, each recording what typing and leaving the
    // cell changed as one step (a cell typed, or a row cleared).
    CellLeaveResult selectCell(int column, int row);
    CellLeaveResult pressEnter();
    CellLeaveResult commitCurrentCell();
    // Every programmed row completed, as before the image is built.
    CellLeaveResult completeRows();

    // Paste and Delete: the cells go through the typing rules (applyCellWrites)
    // as one undo step of `kind`.
    CellWriteReport writeCells(EditKind kind, std::span<const CellWrite> writes);
    // The band list's item `index` picked; `confirmed` is the answer to the
    // question whether the table may go.
    void chooseBand(int index, bool confirmed);
    // One of the six function-setting lists set to `index`.
    void chooseSetting(int FunctionSettings::*setting, int index);
    // The test-frequency table accepted: `write` puts it into the image.
    void acceptTestFrequencies(const std::function<void(RadioImage&)>& write);
    // A CSV's channels in place of the table's: `import` changes image and screen.
    void importCsv(const std::function<void()>& import);

    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    // False when there was nothing to undo or redo.
    bool undo();
    bool redo();
    const EditHistory& history() const { return history_; }

private:
    // Runs `change` and records what it did as one step of `kind` (none when
    // nothing changed). A change that throws leaves the document as it was.
    void recordChange(EditKind kind, const std::function<void()>& change);
    bool record(EditKind kind, const DocumentState& before);
    CellLeaveResult leaveByRules(const std::function<CellLeaveResult()>& rule);
    void settle();

    DocumentState state_;
    std::string bandLowEdgeText_;
    DocumentSource source_;
    EditHistory history_;
    ChannelTableEditor editor_;
    std::optional<DocumentState> beforeTyping_; // the state before the current cell's typing
};

} // namespace lowband
