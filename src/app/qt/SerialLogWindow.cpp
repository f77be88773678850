// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/SerialLogWindow.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace lowband {

namespace {

// How often the view takes the lines that came meanwhile.
constexpr int kViewUpdateMs = 200;

} // namespace

SerialLogWindow::SerialLogWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("serialLogWindow");
    resize(560, 400);
    auto* column = new QVBoxLayout(this);
    view_ = new QPlainTextEdit(this);
    view_->setObjectName("serialLogView");
    view_->setReadOnly(true);
    view_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    column->addWidget(view_);
    auto* buttons = new QHBoxLayout;
    clearButton_ = new QPushButton(this);
    clearButton_->setObjectName("serialLogClearButton");
    saveButton_ = new QPushButton(this);
    saveButton_->setObjectName("serialLogSaveButton");
    buttons->addStretch();
    buttons->addWidget(clearButton_);
    buttons->addWidget(saveButton_);
    column->addLayout(buttons);
    connect(clearButton_, &QPushButton::clicked, this, &SerialLogWindow::clear);
    connect(saveButton_, &QPushButton::clicked, this, &SerialLogWindow::saveAs);
    // Single shot: the first line after a quiet time starts the wait, and the lines of the next
    // 200 ms join the same update.
    viewUpdate_.setSingleShot(true);
    viewUpdate_.setInterval(kViewUpdateMs);
    connect(&viewUpdate_, &QTimer::timeout, this, &SerialLogWindow::showNewLines);
}

void SerialLogWindow::applyTexts(const LanguageTexts& texts) {
    setWindowTitle(QString::fromStdString(texts.text("SerialLogTitle")));
    clearButton_->setText(QString::fromStdString(texts.text("SerialLogClear")));
    saveButton_->setText(QString::fromStdString(texts.text("SerialLogSave")));
    view_->setAccessibleName(QString::fromStdString(texts.text("AccSerialLog")));
    // Without the "(&C)" of a Chinese text, which a screen reader would read out.
    clearButton_->setAccessibleName(QString::fromStdString(windowTitleText(texts.text("SerialLogClear"))));
    saveButton_->setAccessibleName(QString::fromStdString(windowTitleText(texts.text("SerialLogSave"))));
}

void SerialLogWindow::traceLine(const TraceLine& line) {
    lines_.push_back(line);
    // A running timer is not started again, since a steady stream of lines would then keep putting
    // the update off. While the window is hidden no timer is needed: showEvent catches up with the
    // lines kept meanwhile.
    if (isVisible() && !viewUpdate_.isActive()) {
        viewUpdate_.start();
    }
}

void SerialLogWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    showNewLines();
}

// Lines before linesShown_ are in the view already, so only the rest is formatted and added as one
// block.
void SerialLogWindow::showNewLines() {
    // Leaves early because appending an empty text would still add a blank line.
    if (linesShown_ == lines_.size()) {
        return;
    }
    std::string text;
    for (; linesShown_ < lines_.size(); ++linesShown_) {
        // The line break goes between lines and not after the last, as appendPlainText starts a
        // new paragraph itself: lines a, b and c become "a\nb\nc".
        text += (text.empty() ? "" : "\n") + formatTraceLine(lines_[linesShown_], true);
    }
    view_->appendPlainText(QString::fromStdString(text));
}

std::string SerialLogWindow::text() const {
    std::string all;
    for (const TraceLine& line : lines_) {
        all += formatTraceLine(line, true) + "\n";
    }
    return all;
}

void SerialLogWindow::clear() {
    lines_.clear();
    // Must go back to 0 with the lines. If it stayed at 50, the next 50 lines would be taken as
    // already shown. An update still pending finds 0 of 0 lines and does nothing.
    linesShown_ = 0;
    view_->clear();
}

bool SerialLogWindow::saveTo(const std::string& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text();
    // Closing writes out what is still buffered, so a failure such as a full disk is in the
    // stream's state before it is tested.
    out.close();
    if (!out) {
        error = file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void SerialLogWindow::saveAs() {
    const QString file = QFileDialog::getSaveFileName(this, windowTitle(), QString(), "*.txt");
    // The name is empty when the user cancels the file dialog.
    if (file.isEmpty()) {
        return;
    }
    std::string error;
    if (!saveTo(file.toStdString(), error)) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(error));
    }
}

} // namespace lowband
