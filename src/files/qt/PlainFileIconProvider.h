// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFileIconProvider>

namespace lowband {

// Icons and type names for Qt's own file dialog from what a file is (folder,
// drive, file), never from its contents. Qt's provider asks the MIME database,
// which reads a file whose name says nothing: a FIFO or a /proc or /sys file
// then blocks the window for ever.
class PlainFileIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

} // namespace lowband
