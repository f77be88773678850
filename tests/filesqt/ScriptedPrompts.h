#pragma once

#include "app/Prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace lowband {

// Message boxes answered from a script, keeping every box that was shown.
// Boxes with only OK need no answer; a question the script did not expect
// fails the test and is answered No.
class ScriptedPrompts : public Prompts {
public:
    std::deque<PromptAnswer> answers;
    std::vector<Prompt> asked;

    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        const bool question =
            prompt.kind == PromptKind::QuestionYesNo || prompt.kind == PromptKind::QuestionOkCancel;
        if (!question) {
            return PromptAnswer::Ok;
        }
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question " << prompt.key;
            return PromptAnswer::No;
        }
        const PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const Prompt& p : asked) {
            result.push_back(p.key);
        }
        return result;
    }
};

} // namespace lowband
