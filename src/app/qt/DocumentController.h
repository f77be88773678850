// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qt/BackgroundBackups.h"
#include "app/qt/DocumentView.h"
#include "document/ChannelDocument.h"
#include "document/RecentFiles.h"
#include "files/BackupStore.h"
#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"
#include "settings/SettingsFile.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace lowband {

class FileMenuController;

// The main window's commands on the document as a whole: its title and
// modified mark, the question before a modified document is replaced or
// closed, Save and Save As, the recent files, the read backups, undo and
// redo, and the clipboard. It makes the actions; the window places them.
class DocumentController : public QObject {
    Q_OBJECT
public:
    struct Actions {
        QAction* saveAs;
        QAction* backups;
        QAction* printPreview;
        QAction* exportPdf;
        QMenu* recent;
        QAction* undo;
        QAction* redo;
        QAction* cut;
        QAction* copy;
        QAction* paste;
        QAction* deleteCells;
    };

    DocumentController(ChannelDocument& document, DocumentView& view, FileMenuController& files,
                       Prompts& prompts, const LanguageTexts& texts, SettingsFile& settings,
                       const BackupStore& backups, QWidget* window);

    const Actions& actions() const { return actions_; }
    const BackupStore& backups() const { return backups_; }
    // Tests pick a backup without the dialog.
    using BackupChooser =
        std::function<std::optional<std::filesystem::path>(const std::vector<BackupEntry>&)>;
    void useBackupChooser(BackupChooser chooser) { chooseBackup_ = std::move(chooser); }

    // Menu texts, the title and the recent files in the language of the texts.
    void applyTexts();
    // "NAME[*] - caption", with the desktop's modified mark.
    void showTitle();

    // Before a modified document is replaced or closed: "Save the changes to
    // NAME?" True when it may go (saved, or the changes discarded); false on
    // Cancel, and when the save failed or was cancelled.
    bool maySetAside();

    // Title, modified mark and what can be undone, after any change of the document.
    void showChanged();
    // While the radio is busy no edit command runs: the screen stays what is
    // being written or compared.
    void lockEditing(bool locked);
    // New cleared the document.
    void startedNew();
    // The file Open chose is now the document.
    void opened(const std::string& path);
    // Opens a file chosen outside the Open dialog (recent, dropped, named at
    // start-up), asking first when the document is modified.
    void openFile(const std::filesystem::path& path);
    // The image a read took from the radio on `port`: kept as a backup named with
    // the radio's fingerprint (stored in the background, a failure told in a
    // box), then a new document from that port (the window shows it afterwards).
    void radioImageTaken(const std::string& port, const std::string& fingerprint);
    // Until the reads handed over are kept, for tests (going, it waits by itself).
    void waitForBackups() { readBackups_.waitForSaves(); }

signals:
    // What has just happened to the document, for the status line.
    void said(const QString& text);

public slots:
    bool save();
    bool saveAs();
    // File > Import CSV as one undo step.
    void importCsv();
    void showBackups();
    void undo();
    void redo();
    void cut();
    void copy();
    void paste();
    void deleteCells();

private:
    PromptAnswer ask(PromptKind kind, const std::string& key, std::string detail = {});
    bool store(const std::optional<std::string>& saved);
    void remember(const std::string& path);
    void loadRecentFiles();
    void storeRecentFiles();
    void showRecentFiles();
    void openRecent(const std::string& path);
    void reportPaste(const CellWriteReport& report);

    ChannelDocument& document_;
    DocumentView& view_;
    FileMenuController& files_;
    Prompts& prompts_;
    const LanguageTexts& texts_;
    SettingsFile& settings_; // the recent files' section
    const BackupStore& backups_;
    QWidget* window_;
    Actions actions_;
    RecentFiles recent_;
    BackupChooser chooseBackup_;
    bool editingLocked_ = false;
    BackgroundBackups readBackups_;
};

} // namespace lowband
