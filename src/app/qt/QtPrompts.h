#pragma once

#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

class QWidget;

namespace lowband {

// Message boxes as QMessageBox, modal over `parent`.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // The texts that name the Save, Discard and Cancel buttons in the user's
    // language (keys BSave, BDiscard, BCancel); without them Qt's own.
    void useButtonTexts(const LanguageTexts* texts) { texts_ = texts; }

    PromptAnswer ask(const Prompt& prompt) override;

private:
    QWidget* parent_;
    const LanguageTexts* texts_ = nullptr;
};

} // namespace lowband
