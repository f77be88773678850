// SPDX-License-Identifier: GPL-3.0-or-later
#include "fleet/qt/FleetBenchController.h"

#include "files/ChannelDataFile.h"
#include "files/Sha256.h"
#include "link/WriteConcerns.h"

namespace lowband {

FleetBenchController::FleetBenchController(ChannelScreen& screen, PortChoice& port, Prompts& prompts,
                                           const LanguageTexts& texts, const BackupStore& backups,
                                           std::function<std::filesystem::path()> documentFile,
                                           QWidget* parent)
    : screen_(screen), port_(port), prompts_(prompts), texts_(texts), backups_(backups),
      documentFile_(std::move(documentFile)), parent_(parent), dialogs_(parent) {}

void FleetBenchController::open() {
    if (dialog_ != nullptr || !screen_.commitPendingCellEdit()) {
        return;
    }
    if (backups_.folder().empty()) {
        // Every radio is read into a backup first: with no place for them the bench cannot start.
        prompts_.ask(
            {PromptKind::Error, "BackupNoFolder", texts_.text("Caption"), texts_.text("BackupNoFolder"), ""});
        return;
    }
    if (screen_.channelTableEmpty()) {
        prompts_.ask(
            {PromptKind::Error, "MsgIsempty", texts_.text("Caption"), texts_.text("MsgIsempty"), ""});
        return;
    }
    if (!screen_.buildImage() || !acceptWriteConcerns(screen_.image(), prompts_, texts_)) {
        return;
    }
    // The plan as a channel data file would hold it: the document may differ from its file.
    const auto stored = ChannelDataFile::encode(screen_.image());
    FleetSession::Plan plan{screen_.image(), documentFile_(), sha256Hex(stored), false};
    dialog_ = new FleetBenchDialog(std::move(plan), backups_, port_, prompts_, dialogs_, texts_, parent_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->setModal(true);
    dialog_->show();
}

} // namespace lowband
