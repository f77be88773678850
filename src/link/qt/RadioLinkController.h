// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/RadioLinkCommands.h"
#include "link/TracingSerialControl.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"

namespace lowband {

// The main window's link to the radio: the serial controls of the read and
// the write exchange (traced into the sinks added), the step timers and the
// commands, which keep their backups in the store given.
class RadioLinkController {
public:
    RadioLinkController(ChannelScreen& screen, TransferProgress& progress, BusyLock& busyLock,
                        PortChoice& port, Prompts& prompts, const LanguageTexts& texts,
                        const LinkOptions& options, const BackupStore& backups);

    void readRadio() { commands_.readRadio(); }
    void writeRadio() { commands_.writeRadio(); }
    void verifyRadio() { commands_.verifyRadio(); }
    void restoreRadio(const std::filesystem::path& backup) { commands_.restoreRadio(backup); }
    void cancelExchange() { commands_.cancelExchange(); }
    // Writes are recorded in this entry until reported; none for an empty path.
    void keepUnfinishedWrites(const std::filesystem::path& entry);
    void offerUnfinishedWrite(const std::function<void(const std::filesystem::path&)>& openBackup) {
        commands_.offerUnfinishedWrite(openBackup);
    }

    void showDifferencesIn(RadioLinkCommands::DifferenceTable table) {
        commands_.showDifferencesIn(std::move(table));
    }
    bool running() const { return commands_.running(); }
    bool radioWasRead() const { return commands_.radioWasRead(); }
    std::string readFingerprint() const { return commands_.readFingerprint(); }

    // Every frame of every read and write goes to the sink.
    void addTraceSink(TraceSink& sink);

private:
    QtSerialControl readLine_;
    QtSerialControl writeLine_;
    TracingSerialControl readPort_{readLine_};
    TracingSerialControl writePort_{writeLine_};
    QtStepScheduler scheduler_;
    UnfinishedWriteStore unfinishedWrites_{{}};
    RadioLinkCommands commands_;
};

} // namespace lowband
