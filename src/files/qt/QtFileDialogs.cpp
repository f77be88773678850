// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/QtFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace lowband {

// Asks for a file name with a QFileDialog built anew for each call. Opening and saving share
// run(), which differs only in object name, accept mode and file mode. The icon provider and the
// last folder live in this object and carry over from one dialog to the next.
QtFileDialogs::QtFileDialogs(QWidget* parent) : parent_(parent) {}

std::optional<std::string> QtFileDialogs::openFileName(const FileDialogRequest& request) {
    return run(request, false);
}

std::optional<std::string> QtFileDialogs::saveFileName(const FileDialogRequest& request) {
    return run(request, true);
}

std::optional<std::string> QtFileDialogs::run(const FileDialogRequest& request, bool save) {
    // The desktop's own dialog (the portal or the platform theme) where there is one; Qt's
    // otherwise, which then never looks into a file to draw it.
    QFileDialog dialog(parent_);
    dialog.setIconProvider(&iconProvider_);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Qt takes the patterns from the parentheses. Both values go in with one arg() call, so a "%2"
    // inside the label is not replaced.
    dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(QString::fromStdString(request.filterLabel),
                                                       QString::fromStdString(request.filterPattern)));
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultSuffix));
    if (!request.title.empty()) {
        dialog.setWindowTitle(QString::fromStdString(request.title));
    }
    // A folder in the request wins over the remembered one; with neither, Qt chooses where to
    // start.
    if (!request.folder.empty()) {
        dialog.setDirectory(QString::fromStdString(request.folder));
    } else if (!lastDirectory_.isEmpty()) {
        dialog.setDirectory(lastDirectory_);
    }
    // A cancelled dialog leaves the remembered folder as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastDirectory_ = QFileInfo(path).absolutePath();
    return path.toStdString();
}

} // namespace lowband
