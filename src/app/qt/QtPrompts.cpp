#include "app/qt/QtPrompts.h"

#include <QAbstractButton>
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
    case PromptKind::QuestionSaveDiscardCancel:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        if (texts_ != nullptr) {
            box.button(QMessageBox::Save)->setText(QString::fromStdString(texts_->text("BSave")));
            box.button(QMessageBox::Discard)->setText(QString::fromStdString(texts_->text("BDiscard")));
            box.button(QMessageBox::Cancel)->setText(QString::fromStdString(texts_->text("BCancel")));
        }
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
    case QMessageBox::Save:
        return PromptAnswer::Save;
    case QMessageBox::Discard:
        return PromptAnswer::Discard;
    default:
        // Closed with Escape or the close box: the question's negative answer.
        switch (prompt.kind) {
        case PromptKind::QuestionYesNo:
            return PromptAnswer::No;
        case PromptKind::QuestionOkCancel:
        case PromptKind::QuestionSaveDiscardCancel:
            return PromptAnswer::Cancel;
        default:
            return PromptAnswer::Ok;
        }
    }
}

} // namespace lowband
