// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/BackgroundBackups.h"

#include "files/DataFileError.h"

#include <QCoreApplication>

namespace lowband {

BackgroundBackups::BackgroundBackups(FailureReport onFailure, QObject* parent)
    : QObject(parent), onFailure_(std::move(onFailure)) {
    pool_.setMaxThreadCount(1); // in the order handed over; never two names picked at once
}

BackgroundBackups::~BackgroundBackups() {
    pool_.waitForDone();
}

void BackgroundBackups::save(const BackupStore& store, const RadioImage& image, BackupKind kind,
                             std::string fingerprint) {
    // The store by value: the window that owns it may go while a save runs.
    pool_.start([this, store, image, kind, fingerprint = std::move(fingerprint)] {
        try {
            store.save(image, kind, fingerprint);
        } catch (const DataFileError& error) {
            QMetaObject::invokeMethod(
                this, [this, message = error.message()] { onFailure_(message); }, Qt::QueuedConnection);
        }
    });
}

void BackgroundBackups::waitForSaves() {
    pool_.waitForDone();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

} // namespace lowband
