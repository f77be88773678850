// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ChirpCsv.h"

#include "files/CsvText.h"
#include "files/ToneCell.h"
#include "radio/ChannelTableEditor.h"
#include "radio/ImageTransfer.h"
#include "radio/ToneChoices.h"
#include "radio/ValueEncodings.h"
#include "settings/LanguageTexts.h"
#include "settings/TrimmedText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace lowband {
namespace {

// Frequencies are reckoned in the radio's unit of 10 Hz, so that offsets add up exactly.
constexpr long long kDuplexLimit = 10 * kTenHzPerMHz; // a wider offset is written as a split

// Both words go into the Comment column, for which CHIRP has no fixed meaning, and are looked for
// there on import. They must stay lower case, with letters and dashes alone, because the reader
// folds the comment to that form before comparing.
constexpr std::string_view kBusyWord = "busy-lock";
constexpr std::string_view kShiftWord = "beat-shift";
constexpr std::string_view kWideMode = "FM";
constexpr std::string_view kNarrowMode = "NFM";

// What CHIRP writes into the tone columns a channel does not use.
const std::map<std::string_view, std::string_view> kColumnDefaults = {
    {"Offset", "0.000000"}, {"rToneFreq", "88.5"}, {"cToneFreq", "88.5"},       {"DtcsCode", "023"},
    {"DtcsPolarity", "NN"}, {"RxDtcsCode", "023"}, {"CrossMode", "Tone->Tone"},
};

using Kind = ToneCell::Kind;

// One of CHIRP's ways to hold a channel's two tones: the Tone word (with the
// CrossMode word for Cross), and each side's kind and the column its tone
// stands in. TSQL and DTCS hold one tone for both sides in one column. A mode
// this radio has no form for names why instead.
struct ToneMode {
    std::string_view tone;
    std::string_view crossMode;
    Kind transmit;
    std::string_view transmitColumn;
    Kind receive;
    std::string_view receiveColumn;
    const char* noFormKey = nullptr; // the text key of why the radio cannot do it

    // The test for Off is needed because a mode without tones has two empty column names, which
    // would compare equal.
    bool shared() const { return transmit != Kind::Off && transmitColumn == receiveColumn; }
};

// Export writes the first mode that fits a channel; import takes every one it can.
constexpr std::array<ToneMode, 13> kToneModes = {{
    {"", "", Kind::Off, "", Kind::Off, ""},
    {"Tone", "", Kind::Ctcss, "rToneFreq", Kind::Off, ""},
    {"TSQL", "", Kind::Ctcss, "cToneFreq", Kind::Ctcss, "cToneFreq"},
    // Reverse tone squelch: muted while the tone is heard. Receive-only CTCSS is Cross ->Tone.
    {"TSQL-R", "", Kind::Off, "", Kind::Off, "", "CsvReverseToneSquelch"},
    {"DTCS", "", Kind::Dcs, "DtcsCode", Kind::Dcs, "DtcsCode"},
    {"Cross", "Tone->Tone", Kind::Ctcss, "rToneFreq", Kind::Ctcss, "cToneFreq"},
    {"Cross", "Tone->DTCS", Kind::Ctcss, "rToneFreq", Kind::Dcs, "RxDtcsCode"},
    {"Cross", "DTCS->Tone", Kind::Dcs, "DtcsCode", Kind::Ctcss, "cToneFreq"},
    {"Cross", "->Tone", Kind::Off, "", Kind::Ctcss, "cToneFreq"},
    {"Cross", "->DTCS", Kind::Off, "", Kind::Dcs, "RxDtcsCode"},
    {"Cross", "DTCS->", Kind::Dcs, "DtcsCode", Kind::Off, ""},
    {"Cross", "DTCS->DTCS", Kind::Dcs, "DtcsCode", Kind::Dcs, "RxDtcsCode"},
    {"Cross", "Tone->", Kind::Ctcss, "rToneFreq", Kind::Off, ""}, // read only: Tone fits first
}};

constexpr std::string_view kCross = "Cross";

// The mode export writes for the two tones; the table has one for every pair of kinds.
const ToneMode& toneModeOf(const ToneCell& transmit, const ToneCell& receive) {
    // The order of the table decides. Transmit 88.5 and receive 100.0 pass over TSQL, whose single
    // column cannot hold both, and end at Cross "Tone->Tone"; equal tones stop at TSQL. For DCS
    // the codes alone are compared, since the polarity has its own column with a letter for each
    // side. The result is dereferenced untested, so a pair of kinds must not be left without a
    // mode.
    return *std::find_if(kToneModes.begin(), kToneModes.end(), [&](const ToneMode& mode) {
        return mode.noFormKey == nullptr && mode.transmit == transmit.kind && mode.receive == receive.kind &&
               (!mode.shared() || transmit.value == receive.value);
    });
}

// The mode of a row's Tone and CrossMode words; none when CHIRP has no such mode.
const ToneMode* toneModeNamed(std::string_view tone, std::string_view crossMode) {
    // CrossMode counts for Cross alone, as files carry a default word there in other rows. Modes
    // the radio has no form for are found as well, so that the caller can give their reason.
    const auto found = std::find_if(kToneModes.begin(), kToneModes.end(), [&](const ToneMode& mode) {
        return mode.tone == tone && (tone != kCross || mode.crossMode == crossMode);
    });
    return found == kToneModes.end() ? nullptr : &*found;
}

// The words of the modes for a message: the Tone words, or the CrossMode words of Cross.
std::string toneModeWords(bool crossModes) {
    std::vector<std::string_view> words;
    for (const ToneMode& mode : kToneModes) {
        const std::string_view word = crossModes ? mode.crossMode : mode.tone;
        // Cross stands in the table eight times but is listed once, and modes the radio cannot do
        // are not offered.
        if (!word.empty() && mode.noFormKey == nullptr && (!crossModes || mode.tone == kCross) &&
            std::find(words.begin(), words.end(), word) == words.end()) {
            words.push_back(word);
        }
    }
    std::string text;
    for (const std::string_view word : words) {
        text += (text.empty() ? "" : ", ") + std::string(word);
    }
    return text;
}

// An unknown name yields the number of columns, one past the last valid index, so callers that
// index with the result must pass a name from kChirpCsvColumns.
std::size_t columnIndex(std::string_view name) {
    return static_cast<std::size_t>(std::find(kChirpCsvColumns.begin(), kChirpCsvColumns.end(), name) -
                                    kChirpCsvColumns.begin());
}

// DtcsPolarity's letter of a DCS tone: N normal, R reversed (the table's "I").
char polarity(const ToneCell& tone) {
    return tone.inverted ? 'R' : 'N';
}

// The 10 Hz units of a cell's frequency text; none when it has hexadecimal digits.
std::optional<long long> cellFrequencyUnits(const std::string& text) {
    // A cell may show bytes that are no decimal digits, such as "3A.50000"; such a text has no
    // number to export.
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c == '.' || std::isdigit(c); })) {
        return std::nullopt;
    }
    return frequencyUnits(text);
}

// MHz with six decimals, as CHIRP writes frequencies and offsets.
std::string formatMHz(long long units) {
    char text[32];
    // 3650000 units give 36 and a remainder of 50000, which times 10 is 500000, hence "36.500000".
    // The units must not be negative, or the remainder would bring a second minus sign.
    std::snprintf(text, sizeof text, "%lld.%06lld", units / kTenHzPerMHz, (units % kTenHzPerMHz) * 10);
    return text;
}

// The CHIRP columns of one programmed row, or why it has none.
std::vector<std::string> exportRow(const ScreenModel& screen, int row, TextMessage& whyNot) {
    // An empty result means that the row cannot be exported, and whyNot is then set; a successful
    // row has a field for each column.
    const ChannelTable& table = screen.table;
    std::vector<std::string> fields(kChirpCsvColumns.size());
    const auto set = [&](std::string_view column, std::string value) {
        fields[columnIndex(column)] = std::move(value);
    };
    for (const auto& [column, value] : kColumnDefaults) {
        set(column, std::string(value));
    }
    const std::string& rxText = table.cell(ChannelTable::kRx, row);
    const std::string& txText = table.cell(ChannelTable::kTx, row);
    const bool hasTx = !txText.empty();
    const std::optional<long long> rx = cellFrequencyUnits(rxText);
    // Without a transmit frequency the receive text stands in, so the test below cannot fail for a
    // missing one.
    const std::optional<long long> tx = cellFrequencyUnits(hasTx ? txText : rxText);
    if (!rx || !tx) {
        whyNot = TextMessage::of("CsvHexFrequency", rx ? txText : rxText);
        return {};
    }
    // Checked before the tones are parsed, so that a tone word outside the lists is reported with
    // its text as shown.
    for (const int column : {ChannelTable::kRxTone, ChannelTable::kTxTone}) {
        if (!isToneChoice(table.cell(column, row))) {
            whyNot = TextMessage::of("CsvNotAToneChoice", table.cell(column, row));
            return {};
        }
    }
    set("Location", std::to_string(row));
    set("Frequency", formatMHz(*rx));
    // Receive 36.50000 and transmit 37.10000 differ by 60000 units, written as "+" and "0.600000".
    // A difference of exactly 10 MHz is still an offset; beyond that, Offset holds the transmit
    // frequency itself.
    const long long difference = *tx - *rx;
    if (!hasTx) {
        set("Duplex", "off");
    } else if (difference == 0) {
        set("Duplex", "");
    } else if (std::llabs(difference) <= kDuplexLimit) {
        set("Duplex", difference > 0 ? "+" : "-");
        set("Offset", formatMHz(std::llabs(difference)));
    } else {
        set("Duplex", "split");
        set("Offset", formatMHz(*tx));
    }

    const ToneCell receive = ToneCell::fromText(table.cell(ChannelTable::kRxTone, row));
    const ToneCell transmit = ToneCell::fromText(table.cell(ChannelTable::kTxTone, row));
    const ToneMode& mode = toneModeOf(transmit, receive);
    set("Tone", std::string(mode.tone));
    // For the other modes the column keeps the default set above.
    if (mode.tone == kCross) {
        set("CrossMode", std::string(mode.crossMode));
    }
    for (const auto& [tone, column] :
         {std::pair{transmit, mode.transmitColumn}, {receive, mode.receiveColumn}}) {
        // A side that is off has an empty column name, which must not reach set(). In a shared
        // mode both sides write the same value into one column.
        if (tone.kind != Kind::Off) {
            set(column, tone.value);
        }
    }
    // The transmit letter comes first, as readTones expects; a side without DCS still needs a
    // letter.
    if (transmit.kind == Kind::Dcs || receive.kind == Kind::Dcs) {
        set("DtcsPolarity", std::string{polarity(transmit), polarity(receive)});
    }

    set("Mode", std::string(screen.settings.bandwidth == 0 ? kWideMode : kNarrowMode));
    set("TStep", *rx % kRaster5kHz != 0 && *rx % kRaster6250Hz == 0 ? "6.25" : "5.00");
    std::string comment;
    for (const auto& [column, word] :
         {std::pair{ChannelTable::kBusy, kBusyWord}, {ChannelTable::kShift, kShiftWord}}) {
        if (table.cell(column, row) == kYes) {
            comment += (comment.empty() ? "" : " ") + std::string(word);
        }
    }
    set("Comment", comment);
    return fields;
}

// A row that cannot be taken; carries the problem to the row loop.
struct RowRefused {
    CsvRowProblem problem;
};

// The header's columns and the fields of one record by column name.
class CsvColumns {
public:
    // Columns may stand in any order, and unknown ones do no harm. If a name occurs twice, the
    // first counts, because emplace does not overwrite.
    explicit CsvColumns(const CsvRecord& header) {
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            index_.emplace(std::string(trimmed(header.fields[i])), i);
        }
        // The other columns can be missing: value() then supplies a default or an empty text.
        for (const std::string_view required : {"Location", "Frequency"}) {
            if (!index_.contains(std::string(required))) {
                throw ChirpCsvError(TextMessage::of("CsvMissingColumn", std::string(required),
                                                    std::string(kChirpCsvColumns[0]) + "," +
                                                        std::string(kChirpCsvColumns[1]) + "," +
                                                        std::string(kChirpCsvColumns[2]) + ",..."));
            }
        }
    }

    // The field of `column`, spaces trimmed; CHIRP's default when the file has
    // no such column or the record is short.
    std::string value(const CsvRecord& record, std::string_view column) const {
        const auto found = index_.find(std::string(column));
        // An empty field in a column the record has is returned empty; the default is for a field
        // that is not there at all.
        if (found != index_.end() && found->second < record.fields.size()) {
            return std::string(trimmed(record.fields[found->second]));
        }
        const auto fallback = kColumnDefaults.find(column);
        return fallback == kColumnDefaults.end() ? "" : std::string(fallback->second);
    }

private:
    std::map<std::string, std::size_t> index_;
};

// One record read into what the table's cells will get.
struct RowPlan {
    // 1 to kChannelCount once read, and also the row of the table.
    int channel = 0;
    std::string rx;
    std::string tx; // empty: no transmit frequency
    ToneCell rxTone;
    ToneCell txTone;
    bool busy = false;
    bool shift = false;
    // None when the Mode field is empty; the row then has no say in the common bandwidth.
    std::optional<int> bandwidth;
};

class RowReader {
public:
    // Keeps references to all its arguments, so it is meant to be used at once, as importChirpCsv
    // does for each record.
    RowReader(const CsvColumns& columns, const CsvRecord& record, const ScreenModel& screen,
              std::string& bandLowEdgeText)
        : columns_(columns), record_(record), screen_(screen), bandLowEdgeText_(bandLowEdgeText) {}

    // Reads the fields in a fixed order and leaves through refuse() at the first bad one, so a
    // record yields at most one problem. Nothing is written to the screen's table here.
    RowPlan read() {
        RowPlan plan;
        plan.channel = location();
        plan.rx = frequency("Frequency", value("Frequency"));
        plan.tx = transmitFrequency(plan.rx);
        readTones(plan);
        const std::string mode = value("Mode");
        // Mode words must match exactly; other words are refused, while an empty field is let
        // through.
        if (mode == kWideMode || mode == kNarrowMode) {
            plan.bandwidth = mode == kWideMode ? 0 : 1;
        } else if (!mode.empty()) {
            refuse("Mode", mode, TextMessage::of("CsvModes"));
        }
        // Words of letters and dashes; whatever else stands between them ("busy-lock, beat-shift") divides
        // them.
        std::string comment = value("Comment");
        // "Busy-Lock, beat-shift" becomes "busy-lock  beat-shift", which the stream splits at the
        // spaces.
        std::transform(comment.begin(), comment.end(), comment.begin(), [](unsigned char c) {
            return std::isalnum(c) || c == '-' ? static_cast<char>(std::tolower(c)) : ' ';
        });
        std::istringstream words(comment);
        for (std::string word; words >> word;) {
            // Whole words are compared, so "busy-locked" does not switch the option on.
            plan.busy = plan.busy || word == kBusyWord;
            plan.shift = plan.shift || word == kShiftWord;
        }
        return plan;
    }

private:
    std::string value(std::string_view column) const { return columns_.value(record_, column); }

    [[noreturn]] void refuse(std::string_view column, const std::string& text, TextMessage reason) const {
        // The exception ends the reading of this record alone: importChirpCsv catches it, notes
        // the problem and goes on with the next one.
        throw RowRefused{{record_.row, std::string(column), text, std::move(reason)}};
    }

    int location() const {
        const std::string text = value("Location");
        // Six digits at most keep std::stoi from overflowing. Signs, points and spaces inside the
        // text are refused; "007" is channel 7.
        const bool digits =
            !text.empty() && text.size() <= 6 &&
            std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
        if (!digits) {
            refuse("Location", text, TextMessage::of("CsvNotAChannel"));
        }
        const int channel = std::stoi(text);
        if (channel < 1 || channel > RadioImage::kChannelCount) {
            refuse("Location", text, TextMessage::of("CsvChannelRange"));
        }
        return channel;
    }

    // A frequency as it would be typed into the table; outside the band in force the row is skipped.
    std::string frequency(std::string_view column, const std::string& text) const {
        if (text.empty()) {
            refuse(column, text, TextMessage::of("CsvNoFrequency"));
        }
        // Applies the rule for keys typed into the receive column to each character. Backspace and
        // Enter are excluded by name, since as keys they are not part of a text.
        for (const char c : text) {
            if (!ChannelTableEditor::acceptsKey(ChannelTable::kRx, c) ||
                c == ChannelTableEditor::kBackspace || c == ChannelTableEditor::kEnter) {
                refuse(column, text, TextMessage::of("CsvCannotType", std::string(1, c)));
            }
        }
        try {
            // A text that is no number makes this throw, and the reason is then the encoder's
            // message instead of the band.
            if (!inBandRange(text, screen_.bandText, bandLowEdgeText_)) {
                refuse(column, text, TextMessage::of("CsvOutsideBand", screen_.bandText));
            }
        } catch (const EncodingError& error) {
            refuse(column, text, error.message());
        }
        return text;
    }

    std::string transmitFrequency(const std::string& rx) const {
        const std::string duplex = value("Duplex");
        // An empty Duplex means transmitting on the receive frequency.
        if (duplex.empty()) {
            return rx;
        }
        if (duplex == "off") {
            // The empty text is how a plan says "no transmit"; it is not a refusal.
            return "";
        }
        const std::string offset = value("Offset");
        // For a split, Offset is the transmit frequency and gets the same checks as Frequency.
        if (duplex == "split") {
            return frequency("Offset", offset);
        }
        if (duplex != "+" && duplex != "-") {
            refuse("Duplex", duplex, TextMessage::of("CsvDuplexWords"));
        }
        long long shift = 0;
        try {
            shift = frequencyUnits(offset);
        } catch (const EncodingError& error) {
            refuse("Offset", offset, error.message());
        }
        // An offset beyond any band is out of range whatever its size: bounded, it cannot overflow.
        constexpr long long kFarOffset = 1'000'000'000; // 10 GHz in 10 Hz units
        shift = std::clamp(shift, -kFarOffset, kFarOffset);
        // Receive 36.5 with "-" and 0.6 gives 3650000 - 60000 = 3590000 units, passed on as
        // "35.900000". Whole units avoid rounding errors in the sum.
        const long long units = frequencyUnits(rx) + (duplex == "+" ? 1 : -1) * shift;
        // formatMHz needs a positive value, so this must come before it.
        if (units <= 0) {
            refuse("Offset", offset, TextMessage::of("CsvBelowZero"));
        }
        // The computed frequency must lie in the band too; if it does not, the problem names the
        // Offset column but shows the resulting frequency.
        return frequency("Offset", formatMHz(units));
    }

    ToneCell ctcss(std::string_view column) const {
        const std::string text = value(column);
        try {
            char formatted[32];
            // Brings the number to the one decimal of the tone list, so that "100" and "100.00"
            // both become "100.0" before they are looked up.
            std::snprintf(formatted, sizeof formatted, "%.1f", readFrequencyNumber(text));
            const ToneCell tone{ToneCell::Kind::Ctcss, formatted, false};
            if (isToneChoice(tone.text())) {
                return tone;
            }
        } catch (const EncodingError&) {
        }
        // Reached for a text that is no number and for a number that is not in the list; both give
        // the same reason.
        refuse(column, text, TextMessage::of("CsvCtcssTones"));
    }

    ToneCell dcs(std::string_view column, char polarity) const {
        std::string code = value(column);
        const bool digits =
            !code.empty() && code.size() <= 3 &&
            std::all_of(code.begin(), code.end(), [](unsigned char c) { return std::isdigit(c); });
        // Restores leading zeros, which spreadsheets tend to drop: "23" becomes "023". The digits
        // test also guards the subtraction, which would wrap around for a text longer than three
        // characters.
        code.insert(0, digits ? 3 - code.size() : 0, '0');
        const ToneCell tone{ToneCell::Kind::Dcs, code, polarity == 'R'};
        if (!digits || !isToneChoice(tone.text())) {
            // Reports the field as the file has it, not the padded code.
            refuse(column, value(column), TextMessage::of("CsvDcsCodes"));
        }
        return tone;
    }

    std::string polarity() const {
        std::string text = value("DtcsPolarity");
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // Exactly two letters are needed, the first for transmit and the second for receive; lower
        // case was folded above.
        if (text.size() != 2 || text.find_first_not_of("NR") != std::string::npos) {
            refuse("DtcsPolarity", value("DtcsPolarity"), TextMessage::of("CsvPolarityWords"));
        }
        return text;
    }

    void readTones(RowPlan& plan) const {
        const std::string tone = value("Tone");
        const std::string cross = value("CrossMode");
        const ToneMode* mode = toneModeNamed(tone, cross);
        // An unknown CrossMode is told apart from an unknown Tone, so that the problem names the
        // column to correct and lists its words.
        if (mode == nullptr && tone == kCross) {
            refuse("CrossMode", cross, TextMessage::of("CsvCrossModes", toneModeWords(true)));
        }
        if (mode == nullptr) {
            refuse("Tone", tone, TextMessage::of("CsvToneModes", toneModeWords(false)));
        }
        if (mode->noFormKey != nullptr) {
            refuse("Tone", tone, TextMessage::of(mode->noFormKey));
        }
        const bool dcs = mode->transmit == Kind::Dcs || mode->receive == Kind::Dcs;
        // The polarity is read just when one side uses DCS: a strange DtcsPolarity in a row with
        // CTCSS tones does not refuse the row.
        const std::string polarities = dcs ? polarity() : "NN";
        // In a shared mode both calls read the same column, and the two polarity letters can still
        // differ.
        plan.txTone = side(mode->transmit, mode->transmitColumn, polarities[0]);
        plan.rxTone = side(mode->receive, mode->receiveColumn, polarities[1]);
    }

    // One side's tone from its column.
    ToneCell side(Kind kind, std::string_view column, char polarity) const {
        switch (kind) {
        case Kind::Off:
            break;
        case Kind::Ctcss:
            return ctcss(column);
        case Kind::Dcs:
            return dcs(column, polarity);
        }
        // Reached for Off: a default ToneCell is the absence of a tone.
        return {};
    }

    const CsvColumns& columns_;
    const CsvRecord& record_;
    const ScreenModel& screen_;
    std::string& bandLowEdgeText_;
};

// Types the plan into its row as the user would, cell by cell.
CellLeaveResult typeRow(const RowPlan& plan, ChannelTableEditor& editor, ChannelTable& table) {
    const int row = plan.channel;
    const std::pair<int, std::string> cells[] = {
        {ChannelTable::kRx, plan.rx},
        {ChannelTable::kTx, plan.tx},
        {ChannelTable::kRxTone, plan.rxTone.text()},
        {ChannelTable::kTxTone, plan.txTone.text()},
        {ChannelTable::kBusy, std::string(plan.busy ? kYes : kNo)},
        {ChannelTable::kShift, std::string(plan.shift ? kYes : kNo)},
    };
    for (const auto& [column, text] : cells) {
        // The editor has to see the cell entered, changed and left in this order, because
        // leaveCell is where the table's rules are applied and errors come back.
        editor.enterCell(column, row);
        table.setCell(column, row, text);
        const CellLeaveResult result = editor.leaveCell(column, row);
        // Stops at the first cell that fails and leaves the cells before it filled, so the caller
        // has to clear the row after an error.
        if (!result.error.empty() || result.outOfBand) {
            return result;
        }
    }
    return {};
}

} // namespace

// The base class is initialised before message_, so englishText still sees the whole message
// before it is moved from. what() is thus English, while message_ can be shown in another
// language.
ChirpCsvError::ChirpCsvError(TextMessage message)
    : std::runtime_error(englishText(message)), message_(std::move(message)) {}

TextMessage CsvRowProblem::message() const {
    return TextMessage::of("CsvRowProblem", std::to_string(row), column, value, reason);
}

// The header line is written even when no channel follows. Empty rows are passed over without a
// word; programmed rows without a CSV form are listed in notExported.
ChirpCsvExport exportChirpCsv(const ScreenModel& screen) {
    ChirpCsvExport result;
    result.text = csvLine(std::vector<std::string>(kChirpCsvColumns.begin(), kChirpCsvColumns.end()));
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        if (screen.table.cell(ChannelTable::kRx, row).empty()) {
            continue;
        }
        TextMessage whyNot;
        const std::vector<std::string> fields = exportRow(screen, row, whyNot);
        if (fields.empty()) {
            result.notExported.push_back(TextMessage::of("CsvNotExported", std::to_string(row), whyNot));
        } else {
            result.text += csvLine(fields);
        }
    }
    return result;
}

ChirpCsvExport exportChirpCsv(const RadioImage& image) {
    ScreenModel screen;
    showImage(image, screen);
    return exportChirpCsv(screen);
}

// Works in two passes. All records are first read into plans, then the table is cleared and the
// plans are typed in. A file without a usable header therefore throws before the table is touched.
// Rows refused in either pass end up in the report, and channels without an accepted row are left
// empty.
ChirpCsvImport importChirpCsv(std::string_view csvText, ScreenModel& screen, std::string& bandLowEdgeText) {
    const std::vector<CsvRecord> records = readCsv(csvText);
    if (records.empty()) {
        throw ChirpCsvError(TextMessage::of("CsvNoHeader"));
    }
    const CsvColumns columns(records.front());

    std::vector<RowPlan> plans;
    // The CSV row that took each channel, for the duplicate message and for problems met while
    // typing.
    std::map<int, int> rowOfChannel;
    ChirpCsvImport report;
    for (auto record = records.begin() + 1; record != records.end(); ++record) {
        try {
            RowPlan plan = RowReader(columns, *record, screen, bandLowEdgeText).read();
            if (const auto earlier = rowOfChannel.find(plan.channel); earlier != rowOfChannel.end()) {
                throw RowRefused{{record->row, "Location", std::to_string(plan.channel),
                                  TextMessage::of("CsvDuplicateChannel", std::to_string(plan.channel),
                                                  std::to_string(earlier->second))}};
            }
            // Entered after the row was read in full: a refused row does not claim its channel, so
            // a later row for it can still be taken. Among good rows the first one wins.
            rowOfChannel.emplace(plan.channel, record->row);
            plans.push_back(std::move(plan));
        } catch (const RowRefused& refused) {
            report.skipped.push_back(refused.problem);
        }
    }

    ChannelTable& table = screen.table;
    table.clearChannels();
    ChannelTableEditor editor(screen, bandLowEdgeText);
    std::optional<std::pair<int, int>> bandwidthFrom; // the highest channel that named a mode, and its mode
    bool modesDiffer = false;
    for (const RowPlan& plan : plans) {
        const CellLeaveResult typed = typeRow(plan, editor, table);
        if (!typed.error.empty()) {
            // Removes the cells typed before the error, so that no half-filled channel remains.
            editor.clearRow(plan.channel);
            report.skipped.push_back({rowOfChannel[plan.channel], "Frequency", plan.rx, typed.error});
            continue;
        }
        report.importedChannels.push_back(plan.channel);
        if (plan.bandwidth) {
            modesDiffer = modesDiffer || (bandwidthFrom && bandwidthFrom->second != *plan.bandwidth);
            // The radio has one bandwidth for all channels, so one row must decide. With channel 3
            // on FM and channel 5 on NFM, channel 5 wins whatever the order in the file, the
            // setting becomes 1, and the note names NFM and 5.
            if (!bandwidthFrom || plan.channel > bandwidthFrom->first) {
                bandwidthFrom = std::pair{plan.channel, *plan.bandwidth};
            }
        }
    }
    // Problems from typing were appended after those from reading; sorting by row puts them back
    // in the order of the file.
    std::sort(report.skipped.begin(), report.skipped.end(),
              [](const CsvRowProblem& a, const CsvRowProblem& b) { return a.row < b.row; });
    // When no accepted row names a mode, the screen keeps its bandwidth.
    if (bandwidthFrom) {
        screen.settings.bandwidth = bandwidthFrom->second;
        if (modesDiffer) {
            report.notes.push_back(TextMessage::of(
                "CsvMixedModes", std::string(bandwidthFrom->second == 0 ? kWideMode : kNarrowMode),
                std::to_string(bandwidthFrom->first)));
        }
    }
    return report;
}

ChirpCsvImageImport importChirpCsv(std::string_view csvText, const RadioImage& base,
                                   std::optional<int> band) {
    ScreenModel screen;
    showImage(base, screen);
    // The band must be chosen before the rows are read, because their frequencies are checked
    // against the screen's band. Without one, the band that showImage left applies.
    if (band) {
        screen.selectBand(*band);
        screen.savedBandIndex = *band;
    }
    // A local copy for this import, which the checks and the editor share through a reference.
    std::string bandLowEdgeText(kInitialBandLowEdgeText);
    ChirpCsvImageImport result{base, importChirpCsv(csvText, screen, bandLowEdgeText)};
    // Writes the finished screen over the copy of the base, which supplies the rest of the image.
    // This happens even if no row was taken, so callers should look at importedChannels before
    // using the image.
    buildImage(screen, result.image);
    return result;
}

} // namespace lowband
