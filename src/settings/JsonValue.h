// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lowband {

// A JSON value for the core's own documents: objects keep their members in
// the order written, numbers are doubles (whole numbers up to 2^53 exactly).
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>;

    JsonValue() = default; // null
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : value_(value) {}
    JsonValue(int value) : value_(static_cast<double>(value)) {}
    JsonValue(double value) : value_(value) {}
    JsonValue(const char* value) : value_(std::string(value)) {}
    JsonValue(std::string value) : value_(std::move(value)) {}
    JsonValue(Array value) : value_(std::move(value)) {}
    JsonValue(Object value) : value_(std::move(value)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(value_); }
    const bool* boolean() const { return std::get_if<bool>(&value_); }
    const double* number() const { return std::get_if<double>(&value_); }
    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Object* object() const { return std::get_if<Object>(&value_); }

    // A whole number within [low, high], else nothing.
    std::optional<int> wholeNumber(int low, int high) const;
    // The member `name` of an object; null for a missing member or a non-object.
    const JsonValue& operator[](std::string_view name) const;
    // The member `name` of an object; nothing for a missing member or a non-object.
    const JsonValue* member(std::string_view name) const;

    // Indented by two spaces, members in order, text as UTF-8 with control
    // characters escaped.
    std::string text() const;

    // The value of a whole JSON text; nothing, with the cause and its byte
    // offset in `error`, when the text is not JSON.
    static std::optional<JsonValue> parse(std::string_view text, std::string& error);

    bool operator==(const JsonValue&) const = default;

private:
    void write(std::string& out, int depth) const;

    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

// Appends the code point's UTF-8 bytes (one to four).
void appendUtf8(std::string& out, char32_t code);

} // namespace lowband
