// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/BackupStore.h"
#include "files/qt/QtFileDialogs.h"
#include "fleet/qt/FleetBenchDialog.h"
#include "link/PortChoice.h"
#include "radio/ChannelScreen.h"
#include "settings/Prompts.h"

#include <QPointer>

#include <filesystem>
#include <functional>

namespace lowband {

// The window's Program > Program Several Radios...: the channels checked as
// for Write (the cell being edited committed, an empty table refused, the
// concerns asked about), built into the plan, and the bench dialog over it.
class FleetBenchController {
public:
    // `documentFile` names the document's file; empty for an untitled one.
    FleetBenchController(ChannelScreen& screen, PortChoice& port, Prompts& prompts,
                         const LanguageTexts& texts, const BackupStore& backups,
                         std::function<std::filesystem::path()> documentFile, QWidget* parent);

    void open();
    // The dialog open now; null when none is.
    FleetBenchDialog* dialog() const { return dialog_; }

private:
    ChannelScreen& screen_;
    PortChoice& port_;
    Prompts& prompts_;
    const LanguageTexts& texts_;
    const BackupStore& backups_;
    std::function<std::filesystem::path()> documentFile_;
    QWidget* parent_;
    QtFileDialogs dialogs_;
    QPointer<FleetBenchDialog> dialog_;
};

} // namespace lowband
