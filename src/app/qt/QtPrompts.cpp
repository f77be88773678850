// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtPrompts.h"

#include <algorithm>

#include <QAbstractButton>
#include <QFont>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <QStringList>

namespace lowband {

namespace {

// Room the title bar takes beside the title (icon, three buttons, padding),
// and the box beside its texts (icon, margins).
constexpr int kTitleBarExtra = 150;
constexpr int kBoxExtra = 80;

// Either slash is enough, so a line such as "read/write" counts as a path too. That matters only
// if the line is also too wide for the screen.
bool holdsPath(const QString& line) {
    return line.contains(QLatin1Char('/')) || line.contains(QLatin1Char('\\'));
}

} // namespace

// Finds the label width that keeps the title and the lines whole, up to the available width. With
// a title of 300 pixels the width starts at 300 + 150 - 80 = 370. If 1000 are available, a path
// line of 600 raises it to 600, and one of 1400 is shortened to fit within 1000.
QtPrompts::FittedTexts QtPrompts::fitTexts(const QFontMetrics& metrics, int titleWidth, const QString& text,
                                           const QString& detail, int available) {
    // The title needs its own width plus the title bar's extras. The box already adds kBoxExtra
    // beside its labels, so that part is taken off again.
    int width = titleWidth + kTitleBarExtra - kBoxExtra;
    auto fitted = [&](const QString& texts) {
        QStringList lines = texts.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            if (holdsPath(line) && metrics.horizontalAdvance(line) > available) {
                // Cutting in the middle keeps the start of the line and its end, where the file
                // name usually stands. Wide lines without a path are not cut; they are left for
                // the label to wrap.
                line = metrics.elidedText(line, Qt::ElideMiddle, available);
            }
            width = std::max(width, metrics.horizontalAdvance(line));
        }
        return lines.join(QLatin1Char('\n'));
    };
    // Both calls to fitted() raise width as a side effect, so the result starts with 0 and takes
    // its width only after the two texts are done.
    FittedTexts result{0, fitted(text), fitted(detail)};
    result.width = std::min(width, available);
    return result;
}

PromptAnswer QtPrompts::ask(const Prompt& prompt) {
    // With a notice line set, a notice opens no box and counts as answered with Ok. Without one it
    // goes on and is shown as an information box.
    if (prompt.kind == PromptKind::Notice && noticeLine_) {
        noticeLine_(QString::fromStdString(prompt.text));
        return PromptAnswer::Ok;
    }
    QMessageBox box(parent_);
    const QString title = QString::fromStdString(prompt.title);
    box.setWindowTitle(title);
    // The limit comes from the screen the parent window is on, so the box fits there. With no
    // screen known, 1024 is assumed, which leaves 1024 - 80 = 944 for the texts.
    const QScreen* screen = parent_ != nullptr ? parent_->screen() : box.screen();
    const int available = (screen != nullptr ? screen->availableGeometry().width() : 1024) - kBoxExtra;
    // Window managers draw titles in a bold face, wider than the box's own.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title);
    const FittedTexts texts = fitTexts(box.fontMetrics(), titleWidth, QString::fromStdString(prompt.text),
                                       QString::fromStdString(prompt.detail), available);
    box.setText(texts.text);
    if (!texts.detail.isEmpty()) {
        box.setInformativeText(texts.detail);
    }
    // A screen reader says the whole message, not only the title, when the box opens as an alert.
    box.setAccessibleName(title);
    // Built from the prompt's own texts and not from the fitted ones, so a path shortened on
    // screen is still read out in full.
    box.setAccessibleDescription(
        QString::fromStdString(prompt.detail.empty() ? prompt.text : prompt.text + "\n" + prompt.detail));
    // The box's labels wrap at a width of their own; this one keeps the lines whole.
    box.setStyleSheet(
        QStringLiteral("QLabel#qt_msgbox_label, QLabel#qt_msgbox_informativelabel { min-width: %1px; }")
            .arg(texts.width));
    switch (prompt.kind) {
    case PromptKind::QuestionYesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(prompt.defaultNo ? QMessageBox::No : QMessageBox::Yes);
        break;
    case PromptKind::QuestionOkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case PromptKind::QuestionSaveDiscardCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        // Without texts_ the buttons keep Qt's own labels. The labels can be set only after
        // setStandardButtons(), because button() gives null for a button the box does not have.
        if (texts_ != nullptr) {
            box.button(QMessageBox::Save)->setText(QString::fromStdString(texts_->text("BSave")));
            box.button(QMessageBox::Discard)->setText(QString::fromStdString(texts_->text("BDiscard")));
            box.button(QMessageBox::Cancel)->setText(QString::fromStdString(texts_->text("BCancel")));
        }
        break;
    case PromptKind::QuestionRestoreOpenLater:
        box.setIcon(QMessageBox::Warning);
        // QMessageBox has no standard buttons for these answers, so three others are borrowed:
        // Apply comes back below as Restore, Open as Open and Ignore as Later. The labels from
        // texts_ tell the user what they mean.
        box.setStandardButtons(QMessageBox::Apply | QMessageBox::Open | QMessageBox::Ignore);
        // Enter and Escape both lead to Later, so a backup is restored or opened only when the
        // user picks that button.
        box.setDefaultButton(QMessageBox::Ignore);
        box.setEscapeButton(QMessageBox::Ignore);
        if (texts_ != nullptr) {
            box.button(QMessageBox::Apply)->setText(QString::fromStdString(texts_->text("BRestoreNow")));
            box.button(QMessageBox::Open)->setText(QString::fromStdString(texts_->text("BOpenBackup")));
            box.button(QMessageBox::Ignore)->setText(QString::fromStdString(texts_->text("BLater")));
        }
        break;
    case PromptKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptKind::Information:
    case PromptKind::Notice:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // exec() returns the value of the standard button pressed. Each button set above needs its
    // case here, or its answer would be taken for a closed box.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    case QMessageBox::Save:
        return PromptAnswer::Save;
    case QMessageBox::Discard:
        return PromptAnswer::Discard;
    case QMessageBox::Apply:
        return PromptAnswer::Restore;
    case QMessageBox::Open:
        return PromptAnswer::Open;
    case QMessageBox::Ignore:
        return PromptAnswer::Later;
    default:
        // Closed with Escape or the close box: the question's negative answer.
        switch (prompt.kind) {
        case PromptKind::QuestionYesNo:
            return PromptAnswer::No;
        case PromptKind::QuestionOkCancel:
        case PromptKind::QuestionSaveDiscardCancel:
            return PromptAnswer::Cancel;
        case PromptKind::QuestionRestoreOpenLater:
            return PromptAnswer::Later;
        // The kinds left over have Ok as their only button, so closing the box means the same as
        // pressing it.
        default:
            return PromptAnswer::Ok;
        }
    }
}

} // namespace lowband
