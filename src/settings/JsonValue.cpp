// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace lowband {

namespace {

// Nesting deeper than this is no document of ours; it would only cost stack.
constexpr int kMaxDepth = 64;

// Only the quote, the backslash and bytes below 0x20 are escaped. Bytes from 0x80 up pass through
// as they are, so UTF-8 text stays readable in the output. Serves both string values and member
// names.
void writeString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// Recursive descent over a view, so the text must outlive the parser. All methods share the cursor
// at_, which never passes the end of the text; an error is thrown by fail() and turned into a
// message by JsonValue::parse.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    JsonValue document() {
        JsonValue value = parseValue(0);
        skipSpace();
        if (at_ != text_.size()) {
            fail("text after the value");
        }
        return value;
    }

    std::size_t offset() const { return at_; }

private:
    [[noreturn]] void fail(const std::string& why) { throw std::runtime_error(why); }

    void skipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    // Leaves the cursor on the character it returns, past any blanks. parseValue relies on this:
    // literal() and parseNumber() skip no blanks themselves.
    char peek() {
        skipSpace();
        if (at_ >= text_.size()) {
            fail("unexpected end");
        }
        return text_[at_];
    }

    void expect(char c) {
        if (peek() != c) {
            fail(std::string("'") + c + "' expected");
        }
        ++at_;
    }

    // Moves the cursor only on a match, so a caller can try one word after another. What follows
    // the word is not looked at: in "truex" the "x" is left for the caller, and document() refuses
    // it as text after the value.
    bool literal(std::string_view word) {
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return false;
    }

    JsonValue parseValue(int depth) {
        // The outermost value has depth 0, so 65 arrays inside each other are accepted and a value
        // inside the 65th is refused.
        if (depth > kMaxDepth) {
            fail("nested too deeply");
        }
        const char c = peek();
        if (c == '{') {
            return parseObject(depth);
        }
        if (c == '[') {
            return parseArray(depth);
        }
        if (c == '"') {
            return parseString();
        }
        if (literal("true")) {
            return true;
        }
        if (literal("false")) {
            return false;
        }
        if (literal("null")) {
            return nullptr;
        }
        // Whatever starts no other kind of value ends up here, so an unknown word is reported by
        // parseNumber as "a value expected".
        return parseNumber();
    }

    // The entries between `open` and `close`, separated by commas, each read by `entry`.
    template <typename Entry> void parseList(char open, char close, Entry entry) {
        expect(open);
        // An empty list is recognised only before the first entry. After a comma an entry must
        // follow, so "[1,]" fails on the bracket.
        if (peek() == close) {
            ++at_;
            return;
        }
        entry();
        while (peek() == ',') {
            ++at_;
            entry();
        }
        expect(close);
    }

    JsonValue parseObject(int depth) {
        JsonValue::Object members;
        parseList('{', '}', [&] {
            // parseString steps over its first character without looking at it, so the quote has
            // to be checked here.
            if (peek() != '"') {
                fail("a member name expected");
            }
            std::string name = parseString();
            expect(':');
            // A repeated name is kept as a further entry; member() then finds the first one.
            members.emplace_back(std::move(name), parseValue(depth + 1));
        });
        return members;
    }

    JsonValue parseArray(int depth) {
        JsonValue::Array items;
        parseList('[', ']', [&] { items.push_back(parseValue(depth + 1)); });
        return items;
    }

    unsigned hex4() {
        if (at_ + 4 > text_.size()) {
            fail("unexpected end");
        }
        unsigned code = 0;
        const auto [end, ec] = std::from_chars(text_.data() + at_, text_.data() + at_ + 4, code, 16);
        // from_chars stops at the first character that is no hex digit, so "00g1" would give 0
        // from two digits; comparing the end makes sure that all four were used.
        if (ec != std::errc() || end != text_.data() + at_ + 4) {
            fail("bad \\u escape");
        }
        at_ += 4;
        return code;
    }

    // The cursor must stand on the opening quote; it ends up just after the closing one.
    std::string parseString() {
        ++at_; // the opening quote
        std::string out;
        while (true) {
            if (at_ >= text_.size()) {
                fail("unterminated string");
            }
            const char c = text_[at_++];
            if (c == '"') {
                return out;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                fail("control character in a string");
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= text_.size()) {
                fail("unterminated string");
            }
            const char e = text_[at_++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out += e;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = hex4();
                if (code >= 0xD800 && code < 0xDC00 && literal("\\u")) {
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low >= 0xE000) {
                        fail("bad surrogate pair");
                    }
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xD800 && code < 0xE000) {
                    fail("lone surrogate");
                }
                appendUtf8(out, code);
                break;
            }
            default:
                fail("bad escape");
            }
        }
    }

    JsonValue parseNumber() {
        const std::size_t start = at_;
        if (at_ < text_.size() && text_[at_] == '-') {
            ++at_;
        }
        // Only gathers characters that can occur in a number; from_chars judges their order. For
        // "1-2" it stops after the "1", short of the cursor, and the text is refused.
        while (at_ < text_.size() &&
               std::string_view("0123456789.eE+-").find(text_[at_]) != std::string_view::npos) {
            ++at_;
        }
        double value = 0;
        const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + at_, value);
        if (start == at_ || ec != std::errc() || end != text_.data() + at_ || !std::isfinite(value)) {
            // Back to the start, so that the reported offset names where the value begins and not
            // where the scan stopped.
            at_ = start;
            fail("a value expected");
        }
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

std::optional<int> JsonValue::wholeNumber(int low, int high) const {
    const double* value = number();
    // NaN differs from its own floor and infinity fails the range, so neither reaches the cast,
    // which is defined only for values that fit an int. 3.0 within [1, 5] gives 3, 3.5 gives
    // nothing.
    if (value == nullptr || *value != std::floor(*value) || *value < low || *value > high) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

const JsonValue& JsonValue::operator[](std::string_view name) const {
    // One shared null that lives until the program ends, so the reference stays valid and look-ups
    // can be chained through missing members.
    static const JsonValue null;
    const JsonValue* found = member(name);
    return found ? *found : null;
}

const JsonValue* JsonValue::member(std::string_view name) const {
    if (const Object* members = object()) {
        // A linear search in written order, so the first of several equal names wins.
        for (const auto& [key, value] : *members) {
            if (key == name) {
                return &value;
            }
        }
    }
    return nullptr;
}

std::string JsonValue::text() const {
    std::string out;
    write(out, 0);
    out += '\n';
    return out;
}

// `depth` is the level of this value: its entries are indented by 2 * (depth + 1) blanks and its
// closing bracket by 2 * depth. The opening bracket gets no indent, as it continues the caller's
// line.
void JsonValue::write(std::string& out, int depth) const {
    // `count` entries between `open` and `close`, one a line, each written by `entry`.
    auto list = [&](char open, char close, std::size_t count, const auto& entry) {
        out += open;
        if (count == 0) {
            out += close;
            return;
        }
        out += '\n';
        for (std::size_t i = 0; i < count; ++i) {
            out.append(static_cast<std::size_t>(2 * (depth + 1)), ' ');
            entry(i);
            out += i + 1 < count ? ",\n" : "\n";
        }
        out.append(static_cast<std::size_t>(2 * depth), ' ');
        out += close;
    };
    if (isNull()) {
        out += "null";
    } else if (const bool* b = boolean()) {
        out += *b ? "true" : "false";
    } else if (const double* n = number()) {
        char digits[32];
        // Without a precision, to_chars gives the shortest digits that read back as the same
        // double, whatever the locale: 1.0 is written as "1", 0.1 as "0.1".
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, *n);
        out.append(digits, ec == std::errc() ? end : digits);
    } else if (const std::string* s = string()) {
        writeString(out, *s);
    } else if (const Array* items = array()) {
        list('[', ']', items->size(), [&](std::size_t i) { (*items)[i].write(out, depth + 1); });
    } else if (const Object* members = object()) {
        list('{', '}', members->size(), [&](std::size_t i) {
            writeString(out, (*members)[i].first);
            out += ": ";
            (*members)[i].second.write(out, depth + 1);
        });
    }
}

std::optional<JsonValue> JsonValue::parse(std::string_view text, std::string& error) {
    // Declared outside the try block so that the handler can still ask where the cursor stopped:
    // "[1 2]" gives "']' expected at byte 3".
    Parser parser(text);
    try {
        return parser.document();
    } catch (const std::runtime_error& e) {
        error = std::string(e.what()) + " at byte " + std::to_string(parser.offset());
        return std::nullopt;
    }
}

// The first byte's high bits tell the length, each further byte carries six bits: U+00E9 becomes
// C3 A9, U+20AC becomes E2 82 AC. Surrogates are not checked here; parseString refuses lone ones
// before calling.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace lowband
