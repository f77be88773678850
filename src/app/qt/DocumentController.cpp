// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/DocumentController.h"

#include "app/qt/BackupsDialog.h"
#include "files/qt/FileMenuController.h"
#include "settings/IniFile.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace lowband {
namespace {

// Runs the document commands of the menus: saving, backups, undo, clipboard edits and recent
// files. Commands that read or change cells first have the view commit an open cell editor, then
// work on the ChannelDocument, and then have the view show it again. showChanged() follows changes
// to the document and brings the title and the enabled actions up to date. File reading and
// writing is left to the FileMenuController; this class records the outcome in the document and in
// the recent files. Whatever would replace the document on the user's request goes through
// maySetAside() first.
QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// The parent owns the action. An empty key sequence, the default, means no shortcut.
QAction* namedAction(QObject* parent, const char* name, QKeySequence shortcut = {}) {
    auto* action = new QAction(parent);
    action->setObjectName(name);
    action->setShortcut(shortcut);
    return action;
}

} // namespace

DocumentController::DocumentController(ChannelDocument& document, DocumentView& view,
                                       FileMenuController& files, Prompts& prompts,
                                       const LanguageTexts& texts, SettingsFile& settings,
                                       const BackupStore& backups, QWidget* window)
    : QObject(window), document_(document), view_(view), files_(files), prompts_(prompts), texts_(texts),
      settings_(settings), backups_(backups), window_(window),
      readBackups_([this](const TextMessage& message) {
          // The failure's own message becomes the detail under the general MsgBackupFailed text.
          ask(PromptKind::Error, "MsgBackupFailed", texts_.text(message));
      }) {
    // Actions get names and shortcuts here but no texts; applyTexts() must run before they can be
    // read in a menu.
    actions_.saveAs = namedAction(this, "saveAs", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actions_.backups = namedAction(this, "backups");
    actions_.printPreview = namedAction(this, "printPreview");
    actions_.exportPdf = namedAction(this, "exportPdf");
    // A QMenu needs a widget as its parent, so the window owns this one, not the controller.
    actions_.recent = new QMenu(window);
    actions_.recent->setObjectName("recentFiles");
    actions_.undo = namedAction(this, "undo", QKeySequence(Qt::CTRL | Qt::Key_Z));
    actions_.redo = namedAction(this, "redo");
    // namedAction() takes a single shortcut, and redo has two.
    actions_.redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    actions_.cut = namedAction(this, "cut", QKeySequence(Qt::CTRL | Qt::Key_X));
    actions_.copy = namedAction(this, "copy", QKeySequence(Qt::CTRL | Qt::Key_C));
    actions_.paste = namedAction(this, "paste", QKeySequence(Qt::CTRL | Qt::Key_V));
    actions_.deleteCells = namedAction(this, "deleteCells", QKeySequence(Qt::Key_Delete));

    connect(actions_.saveAs, &QAction::triggered, this, &DocumentController::saveAs);
    connect(actions_.backups, &QAction::triggered, this, &DocumentController::showBackups);
    connect(actions_.printPreview, &QAction::triggered, &files_, &FileMenuController::printPreview);
    connect(actions_.exportPdf, &QAction::triggered, &files_, &FileMenuController::exportPdf);
    connect(actions_.undo, &QAction::triggered, this, &DocumentController::undo);
    connect(actions_.redo, &QAction::triggered, this, &DocumentController::redo);
    connect(actions_.cut, &QAction::triggered, this, &DocumentController::cut);
    connect(actions_.copy, &QAction::triggered, this, &DocumentController::copy);
    connect(actions_.paste, &QAction::triggered, this, &DocumentController::paste);
    connect(actions_.deleteCells, &QAction::triggered, this, &DocumentController::deleteCells);

    // Kept as a function that showBackups() calls. An empty result means that no backup was
    // chosen.
    chooseBackup_ = [this](const std::vector<BackupEntry>& entries) {
        BackupsDialog dialog(entries, texts_, window_);
        dialog.exec();
        return dialog.chosen();
    };
    // Both calls use the actions, so they must come after all of them are created.
    loadRecentFiles();
    showChanged();
}

// Ends with the title because its caption and the name of an untitled document also depend on the
// language.
void DocumentController::applyTexts() {
    auto text = [this](const char* key) { return toQString(texts_.text(key)); };
    actions_.saveAs->setText(text("saveAs"));
    actions_.backups->setText(text("backups"));
    actions_.printPreview->setText(text("printPreview"));
    actions_.exportPdf->setText(text("exportPdf"));
    actions_.recent->setTitle(text("recent"));
    actions_.undo->setText(text("undo"));
    actions_.redo->setText(text("redo"));
    actions_.cut->setText(text("cut"));
    actions_.copy->setText(text("copy"));
    actions_.paste->setText(text("paste"));
    actions_.deleteCells->setText(text("delete"));
    showTitle();
}

void DocumentController::showTitle() {
    const std::string name = document_.displayName(texts_.text("Untitled"));
    // Qt replaces "[*]" with an asterisk while the window is marked modified and removes it
    // otherwise, so the title must contain it for setWindowModified() to show.
    window_->setWindowTitle(toQString(name + "[*] - " + texts_.text("Caption")));
    window_->setWindowModified(document_.modified());
}

// Call after anything that may change the document, its undo steps or the lock. Copy is not in the
// list, so it stays enabled while editing is locked.
void DocumentController::showChanged() {
    actions_.undo->setEnabled(!editingLocked_ && document_.canUndo());
    actions_.redo->setEnabled(!editingLocked_ && document_.canRedo());
    for (QAction* edit : {actions_.cut, actions_.paste, actions_.deleteCells}) {
        edit->setEnabled(!editingLocked_);
    }
    showTitle();
}

void DocumentController::lockEditing(bool locked) {
    editingLocked_ = locked;
    showChanged();
}

// The key does two jobs: it identifies the prompt and selects its text.
PromptAnswer DocumentController::ask(PromptKind kind, const std::string& key, std::string detail) {
    return prompts_.ask(Prompt{kind, key, texts_.text("Caption"), texts_.text(key), std::move(detail)});
}

// Returns true if the document may be replaced: it has no changes, they were saved, or the user
// gave them up. On false the caller must leave everything as it is.
bool DocumentController::maySetAside() {
    // A cell still being typed into is part of what would be lost.
    view_.commitPendingCellEdit();
    if (!document_.modified()) {
        return true;
    }
    const std::string question =
        texts_.text(TextMessage::of("MsgSaveChanges", document_.displayName(texts_.text("Untitled"))));
    const PromptAnswer answer = prompts_.ask(Prompt{PromptKind::QuestionSaveDiscardCancel, "MsgSaveChanges",
                                                    texts_.text("Caption"), question, ""});
    switch (answer) {
    case PromptAnswer::Save:
        // A save that is cancelled or fails returns false, so the document is not given up.
        return save();
    case PromptAnswer::Discard:
        return true;
    // Cancel and any other answer keep the document.
    default:
        return false;
    }
}

// With no source file, the next save() passes no path, just as saveAs() does.
void DocumentController::startedNew() {
    document_.replace(DocumentSource::none());
    showChanged();
}

// Records a file that has already been loaded; it loads nothing itself. The path is made absolute
// so that the recent entry still leads to the file from another working directory.
void DocumentController::opened(const std::string& path) {
    document_.replace(DocumentSource::fromFile(std::filesystem::absolute(path)));
    remember(std::filesystem::absolute(path).string());
    showChanged();
    emit said(
        toQString(texts_.text(TextMessage::of("StatusOpened", std::filesystem::absolute(path).string()))));
}

// The question comes before the load, so a refusal leaves the document untouched. If loading
// fails, opened() is not called, and neither the source nor the recent files change.
void DocumentController::openFile(const std::filesystem::path& path) {
    if (!maySetAside()) {
        return;
    }
    if (files_.openPath(path.string())) {
        opened(path.string());
    }
}

// Expects the radio's image to be in the document already, because that is what goes to the
// backup. It does not ask about unsaved changes, so that must happen before the image is taken.
void DocumentController::radioImageTaken(const std::string& port, const std::string& fingerprint) {
    // Handed over before it is shown: it holds the radio's own alignment and
    // areas no screen shows, which a later write replaces.
    readBackups_.save(backups_, document_.image(), kReadBackup, fingerprint);
    document_.replace(DocumentSource::fromRadio(port));
    showChanged();
}

bool DocumentController::save() {
    // A document without a file, whether new or read from a radio, passes no path, as saveAs()
    // does.
    const DocumentSource& source = document_.source();
    return store(
        files_.saveFile(source.hasFile() ? std::optional<std::string>(source.file.string()) : std::nullopt));
}

bool DocumentController::saveAs() {
    return store(files_.saveFile(std::nullopt));
}

// An empty value means nothing was saved: the document stays as it is, and the false travels
// through save() to maySetAside(). Otherwise the document is marked saved under the absolute path,
// which also joins the recent files.
bool DocumentController::store(const std::optional<std::string>& saved) {
    if (!saved) {
        return false;
    }
    document_.markSaved(std::filesystem::absolute(*saved));
    remember(std::filesystem::absolute(*saved).string());
    showChanged();
    emit said(
        toQString(texts_.text(TextMessage::of("StatusSaved", std::filesystem::absolute(*saved).string()))));
    return true;
}

void DocumentController::importCsv() {
    // Rows the table completes before its image is taken are an edit of their
    // own, as before a save: the import's step starts after them.
    if (!view_.buildImage()) {
        return;
    }
    // The import runs inside the document's own call, so that what it changes belongs to that one
    // step.
    document_.importCsv([this] { files_.importCsv(); });
    showChanged();
}

void DocumentController::showBackups() {
    const std::vector<BackupEntry> entries = backups_.list();
    if (entries.empty()) {
        ask(PromptKind::Information, "MsgNoBackups", backups_.folder().string());
        return;
    }
    const std::optional<std::filesystem::path> chosen = chooseBackup_(entries);
    // The order matters: closing the list without a choice asks nothing about unsaved changes.
    if (!chosen || !maySetAside()) {
        return;
    }
    // A new document from the backup: saving it asks for a name, so the backup stays as it was read.
    if (files_.openPath(chosen->string())) {
        document_.replace(DocumentSource::none());
        showChanged();
    }
}

// Text still in an open editor is committed first, so it is part of the document before the step
// back is taken. The view is reloaded only if something was undone, but the actions are refreshed
// either way, since the commit alone can change them.
void DocumentController::undo() {
    view_.commitPendingCellEdit();
    if (document_.undo()) {
        view_.showDocument();
    }
    showChanged();
}

void DocumentController::redo() {
    view_.commitPendingCellEdit();
    // Asked after the commit, because the commit can itself change what there is to redo.
    if (document_.redo()) {
        view_.showDocument();
    }
    showChanged();
}

void DocumentController::copy() {
    // The copy is taken from the document's table, not from the view, so a text still being typed
    // would be missing without this.
    view_.commitPendingCellEdit();
    QGuiApplication::clipboard()->setText(
        toQString(TableClipboard::copy(document_.screen().table, view_.selectedCells())));
}

void DocumentController::cut() {
    // Also commits the open editor, which is why cut() does not do so itself. It has to run before
    // the cells are cleared, or the clipboard would receive empty ones.
    copy();
    document_.writeCells(EditKind::CellsCleared, TableClipboard::clearing(view_.selectedCells()));
    view_.showDocument();
    showChanged();
}

// Clears the same cells as cut() but leaves the clipboard alone.
void DocumentController::deleteCells() {
    view_.commitPendingCellEdit();
    document_.writeCells(EditKind::CellsCleared, TableClipboard::clearing(view_.selectedCells()));
    view_.showDocument();
    showChanged();
}

void DocumentController::paste() {
    view_.commitPendingCellEdit();
    // Only the top left corner of the selection is used: with columns 2 to 3 and rows 4 to 6
    // selected, the paste starts at column 2, row 4, and its extent comes from the clipboard text.
    const CellRange target = view_.selectedCells();
    const std::string text = QGuiApplication::clipboard()->text().toStdString();
    const CellWriteReport report = document_.writeCells(
        EditKind::Paste, TableClipboard::paste(text, CellPosition{target.firstColumn, target.firstRow}));
    view_.showDocument();
    showChanged();
    // Comes last because a prompt waits for an answer; the table behind it already shows the
    // result.
    reportPaste(report);
}

// One box for the whole paste: every refused cell, and what became of
// frequencies outside the band.
void DocumentController::reportPaste(const CellWriteReport& report) {
    // Both flags can be set by one paste; the two texts then stand on separate lines.
    std::string outOfBand;
    for (const auto& [happened, key] : {std::pair{report.outOfBandKept, "MsgPasteOverFrenqKept"},
                                        std::pair{report.outOfBandReplaced, "MsgPasteOverFrenqReplaced"}}) {
        if (happened) {
            outOfBand += (outOfBand.empty() ? "" : "\n") + texts_.text(key);
        }
    }
    if (report.refused.empty()) {
        if (!outOfBand.empty()) {
            // The prompt carries one key. When both things happened it is the "Kept" key, while
            // the text still tells both.
            const char* key = report.outOfBandKept ? "MsgPasteOverFrenqKept" : "MsgPasteOverFrenqReplaced";
            prompts_.ask(Prompt{PromptKind::Information, key, texts_.text("Caption"), outOfBand, ""});
        }
        return;
    }
    const ChannelTable& table = document_.screen().table;
    std::string detail;
    for (const RefusedCell& cell : report.refused) {
        // A refused cell may lie beyond the table, where there is no header to name it by. With 7
        // columns, column 3 is named by its text in row 0 and column 9 by its number.
        const bool inTable = cell.column >= 0 && cell.column < ChannelTable::kColumns;
        const TextMessage column = inTable ? TextMessage::plain(table.cell(cell.column, 0))
                                           : TextMessage::of("PasteColumn", std::to_string(cell.column));
        detail += texts_.text(TextMessage::of("PasteRefusedCell", std::to_string(cell.row), column, cell.text,
                                              cell.reason)) +
                  "\n";
    }
    // Each refused cell's line ends in a line break, so this text starts on a line of its own.
    detail += outOfBand;
    ask(PromptKind::Error, "MsgPasteRefused", detail);
}

void DocumentController::loadRecentFiles() {
    // A setup.ini that cannot be read was reported at start-up; no recent files then.
    recent_ = RecentFiles::load(settings_.ini());
    showRecentFiles();
}

void DocumentController::storeRecentFiles() {
    // recent_ has already changed at this point. If the file cannot be written, the user is told
    // and the menu still shows the new list for this run.
    try {
        settings_.change([this](IniFile& settings) { recent_.store(settings); });
    } catch (const IniFileError& error) {
        prompts_.ask(Prompt{PromptKind::Error, "", texts_.text("Caption"), texts_.text(error.message()), ""});
    }
    showRecentFiles();
}

void DocumentController::remember(const std::string& path) {
    recent_.add(path);
    storeRecentFiles();
}

void DocumentController::showRecentFiles() {
    actions_.recent->clear();
    int number = 1;
    for (const std::string& file : recent_.files()) {
        // The ampersand makes the number the entry's access key: the first file reads "&1" and
        // then its path. The path is filled in last, so a "%1" inside it is not taken for a
        // placeholder.
        QAction* item = actions_.recent->addAction(QString("&%1 %2").arg(number++).arg(toQString(file)));
        // The path is captured by value because the list it comes from changes when files are
        // added or removed.
        connect(item, &QAction::triggered, this, [this, file] { openRecent(file); });
    }
    actions_.recent->setEnabled(!recent_.files().empty());
}

void DocumentController::openRecent(const std::string& path) {
    std::error_code error;
    // With an error code, exists() reports failure as false instead of throwing, so a path that
    // cannot be examined is treated as missing and leaves the list. This comes before openFile(),
    // so a missing file raises no question about unsaved changes.
    if (!std::filesystem::exists(path, error)) {
        ask(PromptKind::Error, "MsgRecentMissing", path);
        recent_.remove(path);
        storeRecentFiles();
        return;
    }
    openFile(path);
}

} // namespace lowband
