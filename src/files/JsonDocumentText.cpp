// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/JsonDocumentText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace lowband {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
// Qt's reader refused deeper documents: deeper ones are no documents of ours,
// and the limit bounds the reader's recursion.
constexpr int kMaxDepth = 1024;
// A double holds every whole number up to 2^53 exactly.
constexpr double kLargestExactWhole = 9007199254740992.0;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the well-formed UTF-8 sequence at `at`; 0 when the byte there
// begins none: a stray continuation byte, an overlong form, a surrogate, a code
// beyond U+10FFFF or a sequence cut short.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80; // the bounds of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 0;
    }
    if (text.size() - at < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

// The positions of an object's members in name order, of a repeated name only the last.
std::vector<std::size_t> nameOrder(const JsonValue::Object& members) {
    std::vector<std::size_t> order(members.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return members[a].first < members[b].first; });
    std::vector<std::size_t> kept;
    kept.reserve(order.size());
    for (const std::size_t i : order) {
        if (!kept.empty() && members[kept.back()].first == members[i].first) {
            kept.back() = i;
        } else {
            kept.push_back(i);
        }
    }
    return kept;
}

void writeText(std::string& out, std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Length(text, at);
        if (length == 0) {
            out += kReplacementCharacter;
            ++at;
            continue;
        }
        if (length > 1) {
            out += text.substr(at, length);
            at += length;
            continue;
        }
        const char c = text[at++];
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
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
                constexpr std::string_view hex = "0123456789abcdef";
                out += "\\u00";
                out += hex[static_cast<unsigned char>(c) >> 4];
                out += hex[static_cast<unsigned char>(c) & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

// A number other than a whole one: its shortest digits in decimal form or
// with a power of ten, whichever is shorter (the decimal form of two as long).
void writeFraction(std::string& out, double number) {
    char scientific[32]; // "-d.dddddddddddddddde-308"
    const char* end = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(number),
                                    std::chars_format::scientific)
                          .ptr;
    const std::string_view form(scientific, static_cast<std::size_t>(end - scientific));
    const std::size_t e = form.find('e');
    std::string digits(1, form[0]);
    if (e > 1) {
        digits += form.substr(2, e - 2);
    }
    int exponent = 0;
    std::from_chars(form.data() + e + 2, end, exponent);
    exponent = form[e + 1] == '-' ? -exponent : exponent;

    const int count = static_cast<int>(digits.size());
    const int point = exponent + 1; // the digits before the decimal point
    std::string decimal;
    if (point <= 0) {
        decimal = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point < count) {
        decimal = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                  digits.substr(static_cast<std::size_t>(point));
    } else {
        decimal = digits + std::string(static_cast<std::size_t>(point - count), '0');
    }
    const std::string power = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + 'e' +
                              (exponent < 0 ? '-' : '+') + (std::abs(exponent) < 10 ? "0" : "") +
                              std::to_string(std::abs(exponent));
    if (number < 0) {
        out += '-';
    }
    out += decimal.size() <= power.size() ? decimal : power;
}

void writeNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null"; // JSON has no such numbers
    } else if (number == std::floor(number) && std::fabs(number) <= kLargestExactWhole) {
        out += std::to_string(static_cast<std::int64_t>(number));
    } else {
        writeFraction(out, number);
    }
}

void writeValue(std::string& out, const JsonValue& value, int depth) {
    const auto indent = [&](int level) { out.append(4 * static_cast<std::size_t>(level), ' '); };
    // `count` entries one a line between `open` and `close`, each written by `entry`.
    const auto list = [&](char open, char close, std::size_t count, const auto& entry) {
        out += open;
        out += '\n';
        for (std::size_t i = 0; i < count; ++i) {
            indent(depth + 1);
            entry(i);
            out += i + 1 < count ? ",\n" : "\n";
        }
        indent(depth);
        out += close;
    };
    if (const bool* flag = value.boolean()) {
        out += *flag ? "true" : "false";
    } else if (const double* number = value.number()) {
        writeNumber(out, *number);
    } else if (const std::string* text = value.string()) {
        writeText(out, *text);
    } else if (const JsonValue::Array* items = value.array()) {
        list('[', ']', items->size(), [&](std::size_t i) { writeValue(out, (*items)[i], depth + 1); });
    } else if (const JsonValue::Object* members = value.object()) {
        const std::vector<std::size_t> order = nameOrder(*members);
        list('{', '}', order.size(), [&](std::size_t i) {
            const auto& [name, member] = (*members)[order[i]];
            writeText(out, name);
            out += ": ";
            writeValue(out, member, depth + 1);
        });
    } else {
        out += "null";
    }
}

// Where and why reading stops.
struct Refusal {
    const char* why;
    std::size_t offset;
};

// Reads a document the way Qt's reader did, stopping where it stopped and
// with its words for the cause.
class DocumentReader {
public:
    explicit DocumentReader(std::string_view text) : text_(text) {}

    JsonValue document() {
        // A mark alone was no document to Qt, so it stays and is refused as such.
        if (text_.size() > kByteOrderMark.size() && text_.starts_with(kByteOrderMark)) {
            at_ = kByteOrderMark.size();
        }
        JsonValue document;
        const char token = nextToken();
        if (token == '[') {
            document = array();
        } else if (token == '{') {
            document = object();
        } else {
            refuse("illegal value");
        }
        if (skipSpace()) {
            refuse("garbage at the end of the document");
        }
        return document;
    }

private:
    [[noreturn]] void refuse(const char* why) const { throw Refusal{why, at_}; }

    // Whether a byte is left after the white space.
    bool skipSpace() {
        while (at_ < text_.size() &&
               (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
        return at_ < text_.size();
    }

    // The next structural byte, taken; 0 for any other byte, taken too, or the end.
    char nextToken() {
        if (!skipSpace()) {
            return 0;
        }
        const char c = text_[at_++];
        return std::string_view("[]{}:,\"").find(c) == std::string_view::npos ? 0 : c;
    }

    void enter() {
        if (++depth_ > kMaxDepth) {
            refuse("too deeply nested document");
        }
    }

    JsonValue value() {
        switch (text_[at_++]) {
        case 'n':
            literal("ull");
            return nullptr;
        case 't':
            literal("rue");
            return true;
        case 'f':
            literal("alse");
            return false;
        case '"':
            return string(false);
        case '[':
            return array();
        case '{':
            return object();
        case ',':
            refuse("illegal value");
        case ']':
        case '}':
            refuse("object is missing after a comma");
        default:
            --at_;
            return number();
        }
    }

    // The rest of a word. Qt asked for a byte after it (a closing bracket always
    // follows one in a document) and refused the word without.
    void literal(std::string_view rest) {
        if (text_.size() - at_ <= rest.size()) {
            refuse("illegal value");
        }
        for (const char expected : rest) {
            if (text_[at_++] != expected) {
                refuse("illegal value");
            }
        }
    }

    JsonValue array() {
        enter();
        JsonValue::Array items;
        if (!skipSpace()) {
            refuse("unterminated array");
        }
        if (text_[at_] == ']') {
            ++at_;
        } else {
            while (true) {
                if (!skipSpace()) {
                    refuse("unterminated array");
                }
                items.push_back(value());
                const char token = nextToken();
                if (token == ']') {
                    break;
                }
                if (token != ',') {
                    const bool more = skipSpace();
                    refuse(more ? "missing value separator" : "unterminated array");
                }
            }
        }
        --depth_;
        return items;
    }

    JsonValue object() {
        enter();
        JsonValue::Object members;
        char token = nextToken();
        while (token == '"') {
            std::string name = string(true);
            if (nextToken() != ':') {
                refuse("missing name separator");
            }
            if (!skipSpace()) {
                refuse("unterminated object");
            }
            JsonValue member = value();
            members.emplace_back(std::move(name), std::move(member));
            token = nextToken();
            if (token != ',') {
                break;
            }
            token = nextToken();
            if (token == '}') {
                refuse("object is missing after a comma");
            }
        }
        if (token != '}') {
            refuse("unterminated object");
        }
        --depth_;
        JsonValue::Object sorted;
        sorted.reserve(members.size());
        for (const std::size_t i : nameOrder(members)) {
            sorted.push_back(std::move(members[i]));
        }
        return sorted;
    }

    // A text after its opening quote, a member's name or a value. \u escapes
    // are UTF-16 code units: a surrogate pair is one character, a lone
    // surrogate reads as "?".
    std::string string(bool name) {
        std::string text;
        bool escaped = false;
        char32_t high = 0; // a high surrogate waiting for its low one
        const auto endHigh = [&] {
            if (high != 0) {
                text += '?';
                high = 0;
            }
        };
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] != '\\') {
                const std::size_t length = utf8Length(text_, at_);
                if (length == 0) {
                    refuse("invalid UTF8 string");
                }
                endHigh();
                text.append(text_, at_, length);
                at_ += length;
                continue;
            }
            // A backslash that ends the text: Qt called the text unterminated
            // when it was the first one, and the escape invalid otherwise.
            if (at_ + 1 == text_.size()) {
                ++at_;
                refuse(escaped ? "invalid escape sequence" : "unterminated string");
            }
            escaped = true;
            const char32_t unit = escape();
            const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
            if (high != 0 && low) {
                appendUtf8(text, 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                high = 0;
                continue;
            }
            endHigh();
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                high = unit;
            } else if (low) {
                text += '?';
            } else {
                appendUtf8(text, unit);
            }
        }
        // The closing quote; like Qt's, the reader wants a byte after it.
        ++at_;
        if (at_ >= text_.size()) {
            refuse("unterminated string");
        }
        endHigh();
        // Qt took values without escapes through a decoder that drops a leading mark.
        if (!name && !escaped && text.starts_with(kByteOrderMark)) {
            text.erase(0, kByteOrderMark.size());
        }
        return text;
    }

    // The code unit of the escape at the backslash, which is not the last byte.
    char32_t escape() {
        const char c = text_[at_ + 1];
        at_ += 2;
        switch (c) {
        case 'b':
            return 0x08;
        case 'f':
            return 0x0C;
        case 'n':
            return 0x0A;
        case 'r':
            return 0x0D;
        case 't':
            return 0x09;
        case 'u': {
            if (text_.size() - at_ < 4) {
                refuse("invalid escape sequence");
            }
            char32_t unit = 0;
            for (int i = 0; i < 4; ++i, ++at_) {
                const char digit = text_[at_];
                const int value = isDigit(digit)                 ? digit - '0'
                                  : digit >= 'a' && digit <= 'f' ? digit - 'a' + 10
                                  : digit >= 'A' && digit <= 'F' ? digit - 'A' + 10
                                                                 : -1;
                if (value < 0) {
                    refuse("invalid escape sequence");
                }
                unit = unit * 16 + static_cast<char32_t>(value);
            }
            return unit;
        }
        default:
            // `"`, `\`, `/` and any other character for itself; Qt took a byte
            // above 7F for the character of that code.
            return static_cast<unsigned char>(c);
        }
    }

    double number() {
        const std::size_t start = at_;
        const auto digits = [&] {
            while (at_ < text_.size() && isDigit(text_[at_])) {
                ++at_;
            }
        };
        const auto take = [&](std::string_view any) {
            const bool taken = at_ < text_.size() && any.find(text_[at_]) != std::string_view::npos;
            at_ += taken ? 1 : 0;
            return taken;
        };
        take("-");
        if (!take("0")) {
            digits();
        }
        if (take(".")) {
            digits();
        }
        if (take("eE")) {
            take("+-");
            digits();
        }
        if (at_ >= text_.size()) {
            refuse("invalid termination by number");
        }
        double number = 0;
        const char* end = text_.data() + at_;
        const auto [taken, error] = std::from_chars(text_.data() + start, end, number);
        if (error != std::errc() || taken != end) {
            refuse("illegal number"); // also one too large or too small for a double
        }
        return number == 0 ? 0.0 : number; // -0 reads as 0, as Qt read it
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

} // namespace

std::string jsonDocumentText(const JsonValue& document) {
    std::string out;
    writeValue(out, document, 0);
    out += '\n';
    return out;
}

JsonDocumentRead readJsonDocumentText(std::string_view text) {
    DocumentReader reader(text);
    try {
        return JsonDocumentRead{reader.document(), {}, 0};
    } catch (const Refusal& refusal) {
        return JsonDocumentRead{std::nullopt, refusal.why, refusal.offset};
    }
}

} // namespace lowband
