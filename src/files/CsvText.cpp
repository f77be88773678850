// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/CsvText.h"

namespace lowband {
namespace {

// The three bytes of U+FEFF in UTF-8, cut off in readCsv because they would otherwise become part
// of the first field.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A record always has at least one field, so an empty line shows up as one empty field. A line
// holding only "" has the same shape and is dropped too, while a lone comma gives two fields and
// stays.
bool isBlank(const CsvRecord& record) {
    return record.fields.size() == 1 && record.fields.front().empty();
}

} // namespace

std::vector<CsvRecord> readCsv(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<CsvRecord> records;
    CsvRecord record{1, {""}};
    int row = 1;
    bool quoted = false;
    // The main loop raises row before calling this, so the fresh record carries the number of the
    // line it begins on.
    const auto endRecord = [&] {
        if (!isBlank(record)) {
            records.push_back(std::move(record));
        }
        record = CsvRecord{row, {""}};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        std::string& field = record.fields.back();
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote opens quoted text even in mid-field: ab"c,d" reads as the single field
            // abc,d.
            quoted = true;
        } else if (c == ',') {
            record.fields.emplace_back();
        } else if (c == '\n' || c == '\r') {
            // CRLF is taken as one line end, so it counts one row; a lone CR ends a row as well.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            ++row;
            endRecord();
        } else {
            field += c;
        }
    }
    // Stores a last line that has no line end. After a final line end the pending record is blank
    // and is dropped here.
    endRecord();
    return records;
}

std::string csvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& field = fields[i];
        line += i > 0 ? "," : "";
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            line += field;
            continue;
        }
        line += '"';
        for (const char c : field) {
            line += c == '"' ? "\"\"" : std::string(1, c);
        }
        line += '"';
    }
    return line + "\r\n";
}

} // namespace lowband
