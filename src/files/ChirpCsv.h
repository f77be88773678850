// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "radio/RadioImage.h"
#include "radio/ScreenModel.h"
#include "settings/TextMessage.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lowband {

// The columns of CHIRP's CSV files, in the order CHIRP writes them.
inline constexpr std::array<std::string_view, 21> kChirpCsvColumns = {
    "Location",  "Name",     "Frequency",    "Duplex",     "Offset",    "Tone",     "rToneFreq",
    "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode", "Mode",     "TStep",
    "Skip",      "Power",    "Comment",      "URCALL",     "RPT1CALL",  "RPT2CALL", "DVCODE"};

// A CSV text that is no channel list at all (no header, a required column
// missing). what() says why in English, message() for the language in force.
class ChirpCsvError : public std::runtime_error {
public:
    explicit ChirpCsvError(TextMessage message);
    const TextMessage& message() const { return message_; }

private:
    TextMessage message_;
};

// A row the import did not take: the row as a spreadsheet numbers it (the
// header is row 1), the column and the value that decided it, and why.
struct CsvRowProblem {
    int row = 0;
    std::string column;
    std::string value;
    TextMessage reason;

    // "row 7, Frequency "146.520000": outside the band M1:35-38.9875 MHz"
    TextMessage message() const;
    bool operator==(const CsvRowProblem&) const = default;
};

struct ChirpCsvExport {
    std::string text;
    // Programmed channels that have no CSV form (a frequency with hexadecimal
    // digits, a tone that is none of the tone choices), one message each.
    std::vector<TextMessage> notExported;
};

struct ChirpCsvImport {
    std::vector<int> importedChannels;  // in the order of their rows
    std::vector<CsvRowProblem> skipped; // in row order
    std::vector<TextMessage> notes;     // what was taken, but differently than written
};

// The programmed rows of the screen in CHIRP's layout: Location 1..16, the
// receive frequency, the transmit frequency as duplex and offset, the two tones
// as CHIRP's tone mode and columns, the wide/narrow setting as Mode, busy and
// shift as the words of Comment.
ChirpCsvExport exportChirpCsv(const ScreenModel& screen);
ChirpCsvExport exportChirpCsv(const RadioImage& image);

// Replaces the 16 channels of `screen` by the rows of a CHIRP CSV, each value
// typed in as the channel table takes it (snapped to the raster, the tone
// choices, YES/NO), in the screen's band. A row with a frequency outside that
// band, or with a value the table cannot take, is skipped and listed; so is
// a Location outside 1..16. Channels no row names are empty afterwards. The
// wide/narrow setting follows Mode. Throws ChirpCsvError, with the screen
// untouched, when the text has no usable header.
ChirpCsvImport importChirpCsv(std::string_view csvText, ScreenModel& screen, std::string& bandLowEdgeText);

// The import into an image: the screen of `base` (its band, or `band` when
// given), the CSV's channels typed in, then built into a copy of `base` as a
// save builds it.
struct ChirpCsvImageImport {
    RadioImage image;
    ChirpCsvImport report;
};
ChirpCsvImageImport importChirpCsv(std::string_view csvText, const RadioImage& base, std::optional<int> band);

} // namespace lowband
