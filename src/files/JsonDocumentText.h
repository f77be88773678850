// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/JsonValue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lowband {

// JSON documents in the text form users keep and script against (the channel
// document of show --json and import-json): the form of Qt's QJsonDocument,
// which wrote and read them in earlier versions, kept byte for byte.
//
// Written: four spaces of indentation a level, `"name": value`, the members of
// an object sorted by name in UTF-8 byte order (of a repeated name the last),
// an empty array or object over two lines, whole numbers up to 2^53 as
// integers, other numbers in the shortest form that reads back the same
// (1e-05, 0.000123, 1e+16), a final line end. Texts are UTF-8 with `"`, `\`
// and the control characters escaped; a byte that is no UTF-8 is written as
// U+FFFD and a byte-order mark that begins a text is left out.
std::string jsonDocumentText(const JsonValue& document);

struct JsonDocumentRead {
    std::optional<JsonValue> document; // an object or an array; nothing when the text is no document
    std::string error;                 // then why not, in the words the tool has always used
    std::size_t offset = 0;            // and the byte where reading stopped
};

// Reads what Qt's reader took: JSON with an object or an array at the top,
// in UTF-8 after an optional byte-order mark, nested at most 1024 deep. It is
// lenient where Qt was: numbers like "1." and ".5", any character escaped by
// `\` standing for itself, control characters inside texts; a byte-order
// mark that begins a value without escapes is left out. A \u escape of a
// lone surrogate reads as "?". Numbers that overflow or underflow a double
// are refused. An object's members come sorted by name, of a repeated name
// the last.
JsonDocumentRead readJsonDocumentText(std::string_view text);

} // namespace lowband
