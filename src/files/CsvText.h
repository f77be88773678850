// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// One record of a CSV text and its row as a spreadsheet numbers it: the first
// is row 1, every line end outside quotes begins the next row (so a blank line
// is a row, and a quoted field with a line break stays within its row).
struct CsvRecord {
    int row = 0;
    std::vector<std::string> fields;
};

// The records of a CSV text as spreadsheets and CHIRP write it: fields
// separated by commas, quoted with '"' when they hold a comma, a quote or a
// line break ("" inside quotes is one quote), lines ending in CRLF or LF, an
// optional UTF-8 byte-order mark. Blank lines are no records.
std::vector<CsvRecord> readCsv(std::string_view text);

// One line of fields, quoted where needed, ended by CRLF as CHIRP ends them.
std::string csvLine(const std::vector<std::string>& fields);

} // namespace lowband
