// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/BackupStore.h"
#include "settings/LanguageTexts.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <vector>

class QTableWidget;

namespace lowband {

// File > Backups...: the kept reads, newest first, with the date, the band and
// the programmed channels of each; Open (or a double click) picks one.
class BackupsDialog : public QDialog {
    Q_OBJECT
public:
    BackupsDialog(std::vector<BackupEntry> backups, const LanguageTexts& texts, QWidget* parent = nullptr);

    // The backup picked, once the dialog was accepted.
    std::optional<std::filesystem::path> chosen() const;

private:
    std::vector<BackupEntry> backups_;
    QTableWidget* list_;
};

} // namespace lowband
