// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/Prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace lowband::testing {

// Message boxes answered from a script, keeping every box that was shown.
//
// A box whose key is in `answersByKey` gets that answer, every time. Any other
// box takes the next answer of `answers`; with `okBoxesTakeAnswers` false, boxes
// with only OK answer Ok by themselves instead. A box the script leaves without
// an answer fails the test and is answered No, or, with `unscriptedFails` false,
// is answered Yes (a Yes/No question), Discard (a Save/Discard/Cancel question)
// or Ok (any other box).
class ScriptedPrompts : public Prompts {
public:
    std::deque<PromptAnswer> answers;
    std::map<std::string, PromptAnswer> answersByKey;
    bool okBoxesTakeAnswers = true;
    bool unscriptedFails = true;
    std::vector<Prompt> asked;

    // Only questions are scripted: boxes with only OK answer Ok by themselves.
    static ScriptedPrompts scriptingQuestionsOnly() {
        ScriptedPrompts prompts;
        prompts.okBoxesTakeAnswers = false;
        return prompts;
    }

    // Boxes the script does not answer get Yes or Ok, as a user clicking through would.
    static ScriptedPrompts answeringUnscripted() {
        ScriptedPrompts prompts;
        prompts.unscriptedFails = false;
        return prompts;
    }

    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        if (prompt.kind == PromptKind::Notice) {
            return PromptAnswer::Ok; // no box: nothing to answer
        }
        if (auto it = answersByKey.find(prompt.key); it != answersByKey.end()) {
            return it->second;
        }
        const bool question = prompt.kind == PromptKind::QuestionYesNo ||
                              prompt.kind == PromptKind::QuestionOkCancel ||
                              prompt.kind == PromptKind::QuestionSaveDiscardCancel ||
                              prompt.kind == PromptKind::QuestionRestoreOpenLater;
        if (!question && !okBoxesTakeAnswers) {
            return PromptAnswer::Ok;
        }
        if (!answers.empty()) {
            const PromptAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        }
        if (unscriptedFails) {
            ADD_FAILURE() << "unexpected message box " << prompt.key << ": " << prompt.text;
            return PromptAnswer::No;
        }
        switch (prompt.kind) {
        case PromptKind::QuestionYesNo:
            return PromptAnswer::Yes;
        case PromptKind::QuestionSaveDiscardCancel:
            return PromptAnswer::Discard;
        case PromptKind::QuestionRestoreOpenLater:
            return PromptAnswer::Later;
        default:
            return PromptAnswer::Ok;
        }
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const Prompt& prompt : asked) {
            result.push_back(prompt.key);
        }
        return result;
    }
};

} // namespace lowband::testing
