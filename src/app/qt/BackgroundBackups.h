// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/BackupStore.h"
#include "settings/TextMessage.h"

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <string>

namespace lowband {

// Backups stored on a thread of their own, one after another, so that the
// disk's sync of each file and folder does not hold up the window (on a slow
// disk that is tens of milliseconds). The image is copied as it is handed
// over; a failure's message comes back on the GUI thread. Going, it waits for
// the saves under way, so none is cut off when the window closes.
class BackgroundBackups : public QObject {
    Q_OBJECT
public:
    using FailureReport = std::function<void(const TextMessage& message)>;

    BackgroundBackups(FailureReport onFailure, QObject* parent = nullptr);
    ~BackgroundBackups() override;

    void save(const BackupStore& store, const RadioImage& image, BackupKind kind, std::string fingerprint);
    // Until the saves handed over are on the disk (or have failed and been reported).
    void waitForSaves();

private:
    FailureReport onFailure_;
    QThreadPool pool_;
};

} // namespace lowband
