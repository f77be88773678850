// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qt/RadioLinkController.h"

namespace lowband {

// Joins one set of radio commands to two traced serial ports and a scheduler they share. commands_
// is the last member declared, so the ports and the scheduler handed to it are constructed before
// it and destroyed after it.
RadioLinkController::RadioLinkController(ChannelScreen& screen, TransferProgress& progress,
                                         BusyLock& busyLock, PortChoice& port, Prompts& prompts,
                                         const LanguageTexts& texts, const LinkOptions& options,
                                         const BackupStore& backups)
    : commands_(scheduler_, readPort_, writePort_, screen, progress, busyLock, port, prompts, texts, options,
                backups) {}

void RadioLinkController::keepUnfinishedWrites(const std::filesystem::path& entry) {
    // Replaced before it is handed over, so that commands_ is given the store for the new entry.
    unfinishedWrites_ = UnfinishedWriteStore(entry);
    commands_.recordUnfinishedWritesIn(unfinishedWrites_);
}

void RadioLinkController::addTraceSink(TraceSink& sink) {
    readPort_.addSink(sink);
    writePort_.addSink(sink);
}

} // namespace lowband
