/*
 * Looks interface texts up by key: a stored value wins, even an empty one, and a key not in the
 * map gets its built-in default.
 */
#include "app/LanguageTexts.h"

namespace lowband {

std::string LanguageTexts::defaultText(std::string_view key) {
    if (key == "Bfinish") {
        return "Finish";
    }
    if (key == "OverFrenq") {
        return "Over Frenq";
    }
    return std::string(key);
}

std::string LanguageTexts::text(std::string_view key) const {
    auto it = texts_.find(key);
    return it != texts_.end() ? it->second : defaultText(key);
}

void LanguageTexts::set(std::string key, std::string value) { texts_[std::move(key)] = std::move(value); }

} // namespace lowband
