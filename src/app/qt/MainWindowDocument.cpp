// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of the channel document: where the document commands
// sit in the menus and the tool bar, how edits reach the undo history, the
// question before the window closes, dropped files.
#include "app/qt/ChannelGrid.h"
#include "app/qt/DocumentController.h"
#include "app/qt/MainWindow.h"
#include "files/qt/FileMenuController.h"
#include "link/qt/RadioLinkController.h"
#include "testmode/qt/TestModeController.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QUrl>

#include <algorithm>

namespace lowband {
namespace {

// The local .dat file a drag carries, or an empty text.
QString droppedDataFile(const QMimeData* data) {
    // Exactly one URL counts, so two .dat files dragged together give the empty text instead of
    // opening the first of them.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
        return {};
    }
    const QUrl url = data->urls().front();
    // A URL that is not local leaves the name empty, and an empty name fails the .dat test below,
    // so both cases end in the same empty result. Only the name is tested here, in upper or lower
    // case, not whether the file exists.
    const QString file = url.isLocalFile() ? url.toLocalFile() : QString();
    return file.endsWith(".dat", Qt::CaseInsensitive) ? file : QString();
}

} // namespace

void MainWindow::buildDocumentCommands() {
    const DocumentController::Actions& commands = documents_->actions();

    // Each insert puts its item directly before the given separator, so items inserted before the
    // same separator end up in the order of these calls: print preview, PDF export, a new
    // separator, backups, recent files.
    fileMenu_->insertAction(printSeparator_, commands.saveAs);
    fileMenu_->insertAction(quitSeparator_, commands.printPreview);
    fileMenu_->insertAction(quitSeparator_, commands.exportPdf);
    fileMenu_->insertSeparator(quitSeparator_);
    fileMenu_->insertAction(quitSeparator_, commands.backups);
    fileMenu_->insertMenu(quitSeparator_, commands.recent);

    editMenu_ = new QMenu(this);
    editMenu_->setObjectName("editMenu");
    menuBar_->insertMenu(programMenu_->menuAction(), editMenu_);
    editMenu_->addActions({commands.undo, commands.redo});
    editMenu_->addSeparator();
    editMenu_->addActions({commands.cut, commands.copy, commands.paste, commands.deleteCells});

    // Undo and redo on the tool bar, after the file buttons.
    const QList<QAction*> tools = toolBar_->actions();
    const auto firstSeparator =
        std::find_if(tools.begin(), tools.end(), [](QAction* tool) { return tool->isSeparator(); });
    // With no separator on the tool bar this stays null, and Qt then appends the three items below
    // at the end.
    QAction* before = firstSeparator != tools.end() ? *firstSeparator : nullptr;
    toolBar_->insertSeparator(before);
    toolBar_->insertAction(before, commands.undo);
    toolBar_->insertAction(before, commands.redo);
    setKeyboardOrder();

    connect(importCsvAction_, &QAction::triggered, documents_, &DocumentController::importCsv);
    // The dialog's write function is handed to document_ instead of being run on an image here,
    // and showChanged() follows it, the same pair of steps as in settingChosen().
    testMode_->testFrequencyDialog().useImageWriter([this](const std::function<void(RadioImage&)>& write) {
        document_.acceptTestFrequencies(write);
        documents_->showChanged();
    });
    setAcceptDrops(true);
    // An earlier call returned at once because documents_ was not set, so the new menu and
    // commands get their texts here.
    applyDocumentTexts();
    applyAccessibleTexts();
}

void MainWindow::applyDocumentTexts() {
    if (!documents_) {
        return; // the first texts come before the document commands exist
    }
    // The guard above tests documents_ alone, so editMenu_ has to exist by the time a call gets
    // past it.
    editMenu_->setTitle(QString::fromStdString(texts_.text("edit")));
    documents_->applyTexts();
}

// The member pointer tells which field of FunctionSettings changes, so one method serves every
// setting of type int.
void MainWindow::settingChosen(int FunctionSettings::*setting, int index) {
    document_.chooseSetting(setting, index);
    documents_->showChanged();
}

void MainWindow::showDocument() {
    // An open cell editor is committed before the screen is shown again; in the other order
    // showScreen() would run while the typed text was still only in the editor.
    channelGrid_->commitOpenEditor();
    showScreen();
}

// Gives the smallest rectangle round the selection, both ends inclusive. Cells at column 2, row 5
// and column 4, row 3 give columns 2 to 4 and rows 3 to 5, so unselected cells between them are
// covered too.
CellRange MainWindow::selectedCells() const {
    const QModelIndexList selected = channelGrid_->selectionModel()->selectedIndexes();
    const CellPosition current = document_.currentCell();
    CellRange range{current.column, current.row, current.column, current.row};
    if (selected.isEmpty()) {
        return range;
    }
    // Starts again from a selected cell, because the current cell can lie outside the selection
    // and would widen the rectangle.
    range = {selected.front().column(), selected.front().row(), selected.front().column(),
             selected.front().row()};
    for (const QModelIndex& index : selected) {
        range.firstColumn = std::min(range.firstColumn, index.column());
        range.lastColumn = std::max(range.lastColumn, index.column());
        range.firstRow = std::min(range.firstRow, index.row());
        range.lastRow = std::max(range.lastRow, index.row());
    }
    return range;
}

void MainWindow::openAtStartUp(const std::string& path) {
    if (files_->openPath(path)) {
        documents_->opened(path);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // While the link runs the close is refused without asking anything; maySetAside() is reached
    // only when the link is idle.
    if (link_->running() || !documents_->maySetAside()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedDataFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString file = droppedDataFile(event->mimeData());
    // The drag is accepted on entry whatever the link does, so the link is tested here, at the
    // moment the file would replace the document.
    if (file.isEmpty() || link_->running()) {
        return;
    }
    event->acceptProposedAction();
    documents_->openFile(file.toStdString());
}

} // namespace lowband
