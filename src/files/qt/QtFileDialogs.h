// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/FileDialogs.h"
#include "files/qt/PlainFileIconProvider.h"

#include <QString>

class QWidget;

namespace lowband {

// The open and save dialogs as QFileDialogs over the main window. The save
// dialog appends the default suffix and asks before replacing a file; both
// start in the folder of the file chosen last.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent);

    std::optional<std::string> openFileName(const FileDialogRequest& request) override;
    std::optional<std::string> saveFileName(const FileDialogRequest& request) override;

private:
    std::optional<std::string> run(const FileDialogRequest& request, bool save);

    QWidget* parent_;
    PlainFileIconProvider iconProvider_;
    QString lastDirectory_;
};

} // namespace lowband
