// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace lowband {

// Message boxes by text key. The caller resolves the text and the title; the Qt
// implementation shows a QMessageBox, the tests answer from a script.
enum class PromptKind {
    QuestionYesNo,             // question icon, Yes and No
    QuestionOkCancel,          // question icon, OK and Cancel
    QuestionSaveDiscardCancel, // question icon, Save, Discard and Cancel
    QuestionRestoreOpenLater,  // warning icon, Restore now, Open the backup and Later (the default)
    Error,                     // error icon, OK
    Information,               // information icon, OK
    Plain,                     // no icon, OK
    Notice,                    // what has just happened: said where the window shows it, without a box
};

enum class PromptAnswer { Yes, No, Ok, Cancel, Save, Discard, Restore, Open, Later };

struct Prompt {
    PromptKind kind = PromptKind::Plain;
    std::string key;        // the LanguageTexts key, or empty for a system text
    std::string title;      // the main window's caption, or the application title
    std::string text;       // what the box says
    std::string detail;     // a cause: device, file name, system error text (may be empty)
    bool defaultNo = false; // a question whose safe answer is No: No is the default button
};

class Prompts {
public:
    virtual ~Prompts() = default;
    virtual PromptAnswer ask(const Prompt& prompt) = 0;
};

} // namespace lowband
