// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/LanguageTexts.h"
#include "settings/Prompts.h"

#include <QString>

#include <functional>

class QFontMetrics;
class QMessageBox;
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

    // Where notices go (the main window's status bar); without it they are information boxes.
    void useNoticeLine(std::function<void(const QString&)> line) { noticeLine_ = std::move(line); }

    PromptAnswer ask(const Prompt& prompt) override;

    // The width the box's texts get: enough for a title `titleWidth` wide (in
    // the title bar's font) and for every line on one line, at most `available`. A line with a path that is
    // wider still is cut in its middle ("/home/…/channels.dat"); other lines wrap.
    struct FittedTexts {
        int width;
        QString text;
        QString detail;
    };
    static FittedTexts fitTexts(const QFontMetrics& metrics, int titleWidth, const QString& text,
                                const QString& detail, int available);

private:
    QWidget* parent_;
    const LanguageTexts* texts_ = nullptr;
    std::function<void(const QString&)> noticeLine_;
};

} // namespace lowband
