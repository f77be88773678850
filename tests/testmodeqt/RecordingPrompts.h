#pragma once

#include "app/Prompts.h"

#include <map>
#include <string>
#include <vector>

namespace lowband::testing {

// Answers boxes from a script (Yes or Ok unless told otherwise) and keeps them.
class RecordingPrompts : public Prompts {
public:
    std::map<std::string, PromptAnswer> answers; // by key
    std::vector<Prompt> asked;

    PromptAnswer ask(const Prompt& prompt) override {
        asked.push_back(prompt);
        if (auto it = answers.find(prompt.key); it != answers.end()) {
            return it->second;
        }
        return prompt.kind == PromptKind::QuestionYesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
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
