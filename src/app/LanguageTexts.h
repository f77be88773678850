#pragma once

#include <map>
#include <string>
#include <string_view>

namespace lowband {

// The user-interface texts by key, loaded from a language file at start-up and
// at each language switch, and replaced as a whole at each load. A key that was
// not loaded yields its own name, except Bfinish ("Finish") and OverFrenq
// ("Over Frenq").
class LanguageTexts {
public:
    std::string text(std::string_view key) const;
    void set(std::string key, std::string value);
    void clear() { texts_.clear(); }

    const std::string& languageName() const { return languageName_; }
    void setLanguageName(std::string name) { languageName_ = std::move(name); }

    static std::string defaultText(std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> texts_;
    std::string languageName_;
};

// Title of plain message boxes: the program file's name without extension.
inline constexpr const char* kApplicationTitle = "lowband";

} // namespace lowband
