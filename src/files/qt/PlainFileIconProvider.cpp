// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/PlainFileIconProvider.h"

#include <QFileInfo>

namespace lowband {

QIcon PlainFileIconProvider::icon(const QFileInfo& info) const {
    if (info.isRoot()) {
        return icon(QAbstractFileIconProvider::Drive);
    }
    return icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

QString PlainFileIconProvider::type(const QFileInfo& info) const {
    // A folder's type needs no contents; a file's is its suffix, in no language.
    return info.isDir() ? QFileIconProvider::type(info) : info.suffix().toUpper();
}

} // namespace lowband
