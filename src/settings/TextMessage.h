// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace lowband {

// A text to show, by language key, with the values of its "%1", "%2", ...
// Lower layers describe a failure this way so that the window can say it in
// the language in force and the terminal in its own. Built only through of()
// and plain(): a string in braces is neither a key nor a text by accident.
class TextMessage {
public:
    TextMessage() = default; // no text at all

    // A text as it is: a name, a number, the system's own text.
    static TextMessage plain(std::string text) { return TextMessage({}, {}, std::move(text)); }
    // The text under `key`, its "%1", "%2", ... filled by `arguments` in order.
    template <typename... Arguments> static TextMessage of(std::string key, Arguments&&... arguments) {
        return TextMessage(std::move(key), {toArgument(std::forward<Arguments>(arguments))...}, {});
    }

    const std::string& key() const { return key_; } // empty: literal() is the text
    const std::vector<TextMessage>& arguments() const { return arguments_; }
    const std::string& literal() const { return literal_; }

    bool empty() const { return key_.empty() && literal_.empty(); }
    bool operator==(const TextMessage&) const = default;

private:
    TextMessage(std::string key, std::vector<TextMessage> arguments, std::string literal)
        : key_(std::move(key)), arguments_(std::move(arguments)), literal_(std::move(literal)) {}

    static TextMessage toArgument(TextMessage message) { return message; }
    static TextMessage toArgument(std::string text) { return plain(std::move(text)); }
    static TextMessage toArgument(const char* text) { return plain(text); }

    std::string key_;
    std::vector<TextMessage> arguments_;
    std::string literal_;
};

} // namespace lowband
