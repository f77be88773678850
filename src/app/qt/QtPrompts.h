#pragma once

#include "settings/Prompts.h"

class QWidget;

namespace lowband {

// Message boxes as QMessageBox, modal over `parent`.
class QtPrompts : public Prompts {
public:
    explicit QtPrompts(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    PromptAnswer ask(const Prompt& prompt) override;

private:
    QWidget* parent_;
};

} // namespace lowband
