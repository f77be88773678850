#include "app/qt/QtPrompts.h"

#include <QMessageBox>

namespace lowband {

PromptAnswer QtPrompts::ask(const Prompt& prompt) {
    QMessageBox box(parent_);
    box.setWindowTitle(QString::fromStdString(prompt.title));
    box.setText(QString::fromStdString(prompt.text));
    if (!prompt.detail.empty()) {
        box.setInformativeText(QString::fromStdString(prompt.detail));
    }
    switch (prompt.kind) {
    case PromptKind::QuestionYesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case PromptKind::QuestionOkCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case PromptKind::Error:
        box.setIcon(QMessageBox::Critical);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptKind::Information:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case PromptKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return PromptAnswer::Yes;
    case QMessageBox::No:
        return PromptAnswer::No;
    case QMessageBox::Cancel:
        return PromptAnswer::Cancel;
    case QMessageBox::Ok:
        return PromptAnswer::Ok;
    default:
        // Closed with Escape or the close box: the question's negative answer.
        return prompt.kind == PromptKind::QuestionYesNo      ? PromptAnswer::No
               : prompt.kind == PromptKind::QuestionOkCancel ? PromptAnswer::Cancel
                                                             : PromptAnswer::Ok;
    }
}

} // namespace lowband
