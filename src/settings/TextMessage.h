#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lowband {

// A text to show, by language key, with the values of its "%1", "%2", ...
// Lower layers describe a failure this way so that the window can say it in
// the language in force and the terminal in its own.
struct TextMessage {
    std::string key;                    // empty: `literal` is the text as it is
    std::vector<TextMessage> arguments; // %1, %2, ... in order
    std::string literal;                // a name, a number, the system's own text

    static TextMessage plain(std::string text) { return TextMessage{{}, {}, std::move(text)}; }
    template <typename... Arguments> static TextMessage of(std::string key, Arguments&&... arguments) {
        return TextMessage{std::move(key), {toArgument(std::forward<Arguments>(arguments))...}, {}};
    }

    bool empty() const { return key.empty() && literal.empty(); }
    bool operator==(const TextMessage&) const = default;

private:
    static TextMessage toArgument(TextMessage message) { return message; }
    static TextMessage toArgument(std::string text) { return plain(std::move(text)); }
    static TextMessage toArgument(const char* text) { return plain(text); }
};

} // namespace lowband
