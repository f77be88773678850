#pragma once

#include "app/Prompts.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace lowband {

// Message boxes answered from a script; every box asked is recorded. A box the
// script did not expect fails the test.
class ScriptedPrompts : public Prompts {
public:
    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message box " << prompt.key << ": " << prompt.text;
            return PromptAnswer::No;
        }
        const PromptAnswer answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> keys() const {
        std::vector<std::string> result;
        for (const Prompt& prompt : asked) {
            result.push_back(prompt.key);
        }
        return result;
    }

    std::deque<PromptAnswer> answers;
    std::vector<Prompt> asked;
};

} // namespace lowband
