// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/SerialTrace.h"
#include "settings/LanguageTexts.h"

#include <QTimer>
#include <QWidget>

#include <string>
#include <vector>

class QPlainTextEdit;
class QPushButton;

namespace lowband {

// View > Serial Log: every frame of every read and write, with the time since
// its exchange began, the direction and the bytes in hex. The lines are kept,
// shown or not, until cleared, and can be saved as text. A frame costs the
// exchange no more than keeping it: the view takes the new lines a few times a
// second, and only while it is shown.
class SerialLogWindow : public QWidget, public TraceSink {
    Q_OBJECT
public:
    explicit SerialLogWindow(QWidget* parent = nullptr);

    void applyTexts(const LanguageTexts& texts);
    void traceLine(const TraceLine& line) override;

    const std::vector<TraceLine>& lines() const { return lines_; }
    // All lines as text, one a line.
    std::string text() const;
    void clear();
    // False, with the cause in error, when the file cannot be written.
    bool saveTo(const std::string& file, std::string& error) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void saveAs();
    // The lines not yet in the view go into it.
    void showNewLines();

    std::vector<TraceLine> lines_;
    std::size_t linesShown_ = 0;
    QTimer viewUpdate_;
    QPlainTextEdit* view_;
    QPushButton *clearButton_, *saveButton_;
};

} // namespace lowband
