// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/SetCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "cli/CliFiles.h"
#include "files/ChannelDataFile.h"
#include "radio/Bands.h"
#include "radio/ChannelTableEditor.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ImageTransfer.h"
#include "radio/ToneChoices.h"
#include "radio/ValueEncodings.h"
#include "settings/LanguageTexts.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace lowband {

namespace {

// A refused edit or file; the message says which and why.
class SetRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The five ways an option changes the session. SetSession::apply switches over them, and
// setCommand singles out two: Channel picks the row, Cell needs a row picked before it.
enum class EditKind { Band, Channel, Cell, Clear, Setting };

// One row of the table that ties a command line option to its edit. `column` counts for Cell and
// `settingList` for Setting; the other kinds leave both at their defaults.
struct EditOption {
    std::string_view option;
    EditKind kind;
    int column = 0;                 // Cell: the table column it edits
    std::string_view settingList{}; // Setting: the control name
};

// Each option of kSetOptions but --new needs a row here, because editOption dereferences what it
// finds without a check. The setting names must likewise be known to findFunctionSettingList,
// whose result is dereferenced unchecked too.
constexpr EditOption kEditOptions[] = {
    {"--band", EditKind::Band},
    {"--channel", EditKind::Channel},
    {"--rx", EditKind::Cell, ChannelTable::kRx},
    {"--tx", EditKind::Cell, ChannelTable::kTx},
    {"--rx-tone", EditKind::Cell, ChannelTable::kRxTone},
    {"--tx-tone", EditKind::Cell, ChannelTable::kTxTone},
    {"--busy", EditKind::Cell, ChannelTable::kBusy},
    {"--shift", EditKind::Cell, ChannelTable::kShift},
    {"--clear", EditKind::Clear},
    {"--tot", EditKind::Setting, 0, "timeOut"},
    {"--beep", EditKind::Setting, 0, "beep"},
    {"--squelch", EditKind::Setting, 0, "squelch"},
    {"--monitor", EditKind::Setting, 0, "monitor"},
    {"--battery-save", EditKind::Setting, 0, "batterySave"},
    {"--wn", EditKind::Setting, 0, "bandwidth"},
};

// One edit in command line order. `option` points into kEditOptions, which lasts as long as the
// program, so the pointer stays valid while the edits wait to be applied.
struct Edit {
    const EditOption* option;
    std::string value;
};

// Finds the table row for an option name without its dashes: substr(2) turns "--rx-tone" into
// "rx-tone" before comparing. The name must be in the table; "new" is not, so setCommand skips it
// before calling this.
const EditOption& editOption(std::string_view longName) {
    return *std::find_if(std::begin(kEditOptions), std::end(kEditOptions),
                         [&](const EditOption& candidate) { return candidate.option.substr(2) == longName; });
}

// The checks of the option table: what a value must be, whatever the file holds.
std::string checkChannel(std::string_view, std::string_view value) {
    // Text that is no whole number gives no value and fails at the first test; 0 and 17 fail the
    // range, 1 and 16 pass. An empty result means accepted, any other text says what was expected.
    // SetSession dereferences parseWholeNumber for channels without testing again because of this
    // check.
    const std::optional<int> channel = parseWholeNumber(value);
    return channel && *channel >= 1 && *channel <= RadioImage::kChannelCount ? "" : "a channel from 1 to 16";
}

// Tests only that the text reads as a number. Whether the frequency lies in the band depends on
// the file and on any --band before it, so that is left to leaveCell in SetSession::applyCell.
std::string checkFrequency(std::string_view, std::string_view value) {
    if (value.empty()) {
        return ""; // empties the channel
    }
    try {
        // Called only for the exception it throws on bad text; the number itself is dropped.
        readFrequencyNumber(value);
        return "";
    } catch (const EncodingError&) {
        return "a frequency in MHz (digits and at most one point)";
    }
}

// Tones are compared with the tone choices as typed, with no change of case, unlike the YES and NO
// of the busy and shift options.
std::string checkTone(std::string_view, std::string_view value) {
    return isToneChoice(value) ? "" : "one of the 206 tone choices (OFF, 67.0 .. 250.3, D023N .. D754I)";
}

std::string upperCase(std::string text) {
    // The cast to unsigned char is needed because std::toupper is undefined for negative values,
    // which a plain char can hold for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

// Accepts any mix of case, so "yes" passes. The check cannot change the value it was given, which
// is why applyCell puts it in upper case again before storing it.
std::string checkYesNo(std::string_view, std::string_view value) {
    const std::string upper = upperCase(std::string(value));
    return upper == kYes || upper == kNo ? "" : "YES or NO";
}

// Serves all six setting options: the option name leads to its table row, and that to the list
// whose length sets the limit. A list of 4 items accepts 0 to 3, and refuses 4 with "an item index
// from 0 to 3".
std::string checkSettingIndex(std::string_view option, std::string_view value) {
    const FunctionSettingList& list = *findFunctionSettingList(editOption(option).settingList);
    const std::optional<int> index = parseWholeNumber(value);
    return index && *index < list.itemCount()
               ? ""
               : "an item index from 0 to " + std::to_string(list.itemCount() - 1);
}

// Names a column for messages. The array is indexed by the ChannelTable column number, so its
// order has to follow those constants; entry 0 is blank because no option edits column 0.
const char* cellName(int column) {
    constexpr const char* kNames[] = {"",
                                      "receive frequency",
                                      "transmit frequency",
                                      "receive tone",
                                      "transmit tone",
                                      "busy option",
                                      "shift option"};
    return kNames[column];
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The screen and image of the file, edited as the main window edits them.
class SetSession {
public:
    // With `fresh` the image is not shown, so the screen keeps the state ScreenModel starts with.
    // The session works on its own copy of the image, but holds `texts` and `err` by reference, so
    // both must outlive it.
    SetSession(const RadioImage& image, bool fresh, const LanguageTexts& texts, std::ostream& err)
        : image_(image), editor_(screen_, bandLowEdgeText_), texts_(texts), err_(err) {
        if (!fresh) {
            showImage(image_, screen_);
        }
    }

    // Applies one edit to the state the earlier ones left, so order matters. In --channel 3 --rx A
    // --tx B --channel 4 --rx C, the first two frequencies go to channel 3 and the last to channel
    // 4.
    void apply(const Edit& edit) {
        switch (edit.option->kind) {
        case EditKind::Band:
            applyBand(edit.value);
            break;
        case EditKind::Channel:
            // Stays in force until the next --channel. Neither --clear nor --band changes it, so a
            // channel option after one of those still edits this row.
            row_ = *parseWholeNumber(edit.value);
            break;
        case EditKind::Cell:
            applyCell(edit);
            break;
        case EditKind::Clear:
            editor_.clearRow(*parseWholeNumber(edit.value));
            break;
        case EditKind::Setting:
            applySetting(edit);
            break;
        }
    }

    // Turns the edited screen into the image to save, or throws SetRefused. The reference returned
    // points into the session and is valid only as long as the session lives.
    const RadioImage& build() {
        // Rows are completed first, so that the empty test and the image both work from the
        // finished table.
        const CellLeaveResult completed = editor_.completeRows();
        if (!completed.error.empty()) {
            throw SetRefused(englishText(completed.error));
        }
        if (checkTableEmpty(screen_)) {
            throw SetRefused(
                "the channel table would be empty (no channel has a receive frequency); nothing saved");
        }
        // An encoding failure is turned into SetRefused so that setCommand reports it like any
        // other refused edit, with the file left as it was.
        try {
            buildImage(screen_, image_);
        } catch (const EncodingError& error) {
            throw SetRefused(error.what());
        }
        return image_;
    }

private:
    // The name has passed checkBandName, so the index is dereferenced directly. As the change
    // empties the table, channel edits given before --band are lost and those after it count.
    void applyBand(const std::string& name) { editor_.changeBand(*bandIndexFromName(name), true, image_); }

    // The value has passed the option's check and a --channel came before it.
    void applyCell(const Edit& edit) {
        const int column = edit.option->column;
        const std::string where = "channel " + std::to_string(row_) + " " + cellName(column);
        const bool frequency = column == ChannelTable::kRx || column == ChannelTable::kTx;
        const std::string value = column == ChannelTable::kBusy || column == ChannelTable::kShift
                                      ? upperCase(edit.value)
                                      : edit.value;
        // Every column but receive needs a receive frequency in the row already. On an empty
        // channel 7, --tx is refused, while --rx passes and opens the row for the options after
        // it.
        if (column != ChannelTable::kRx && screen_.table.cell(ChannelTable::kRx, row_).empty()) {
            throw SetRefused(where + ": channel " + std::to_string(row_) +
                             " has no receive frequency; give --rx first");
        }
        // Enter, set, leave: the order in which typing reaches the table. The table's rules act in
        // leaveCell, which may refuse the value, replace it or snap it, so the cell cannot simply
        // be set.
        editor_.enterCell(column, row_);
        screen_.table.setCell(column, row_, value);
        const CellLeaveResult result = editor_.leaveCell(column, row_);
        if (!result.error.empty()) {
            throw SetRefused(englishText(result.error));
        }
        // Read back only after leaveCell, since what the table kept can differ from what was
        // typed.
        const std::string stored = screen_.table.cell(column, row_);
        // Not a refusal: the replacement stays and the run goes on. Both frequencies of the row
        // are told, so the user sees what the channel now holds. The snap note below is then left
        // out, as this message already covers the change.
        if (result.outOfBand) {
            err_ << "lowband-cli set: " << texts_.text("OverFrenq") << " (" << where << " " << edit.value
                 << " is outside " << screen_.bandText << "; channel " << row_ << " now has receive "
                 << screen_.table.cell(ChannelTable::kRx, row_) << ", transmit "
                 << screen_.table.cell(ChannelTable::kTx, row_) << ")\n";
        } else if (frequency && !value.empty() && readFrequencyNumber(value) != readFrequencyNumber(stored)) {
            // The comparison above is between numbers, not texts, so a stored text that merely
            // spells the same number differently gives no note.
            err_ << "lowband-cli set: " << where << " " << value << " snapped to " << stored << "\n";
        }
    }

    void applySetting(const Edit& edit) {
        const FunctionSettingList& list = *findFunctionSettingList(edit.option->settingList);
        // `list.index` is a pointer to a member of FunctionSettings, which lets one line serve
        // every setting. The index was checked against the list's length by checkSettingIndex.
        screen_.settings.*list.index = *parseWholeNumber(edit.value);
    }

    // screen_ and bandLowEdgeText_ must stay declared before editor_: members are constructed in
    // order of declaration, and the editor's constructor is handed both.
    ScreenModel screen_;
    RadioImage image_;
    std::string bandLowEdgeText_{kInitialBandLowEdgeText};
    ChannelTableEditor editor_;
    const LanguageTexts& texts_;
    std::ostream& err_;
    int row_ = 0; // the channel of --channel; 0 before the first
};

// Saving a longer file in place would drop its bytes after the channel data unasked.
void refuseCuttingLongerFile(const std::string& file) {
    // A standard stream has no file to cut, so it counts as having no longer size and passes.
    if (const auto size = isStandardStream(file) ? std::nullopt : ChannelDataFile::longerFileSize(file)) {
        throw SetRefused("it has " + std::to_string(*size) + " bytes, more than the " +
                         std::to_string(kDataFileSize) +
                         " of a channel data file, and saving it would cut the rest off");
    }
}

// Runs in two passes: the options are first turned into a list of edits, then the image is loaded,
// edited, built and saved. A usage error thus ends the command before the file is read.
int setCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const std::string& file = line.operands()[0];
    const bool fresh = line.isSet("new");
    std::vector<Edit> edits;
    bool channelGiven = false;
    for (const CliCommandLine::GivenOption& given : line.given()) {
        if (given.name == "new") {
            continue;
        }
        const EditOption& option = editOption(given.name);
        // The options are walked in the order given, so a --channel that comes after the cell
        // option does not help it.
        if (option.kind == EditKind::Cell && !channelGiven) {
            return cliUsageError(kSetCommand, std::string(option.option) + " needs a --channel before it.",
                                 err);
        }
        channelGiven = channelGiven || option.kind == EditKind::Channel;
        edits.push_back({&option, given.value});
    }
    const LanguageTexts texts = CliEnvironment("set", err).texts();
    try {
        RadioImage image;
        // With --new the file is not read at all, so it need not exist.
        if (fresh) {
            clearImage(image, 0);
        } else {
            image = loadChannelFile(file);
        }
        SetSession session(image, fresh, texts, err);
        for (const Edit& edit : edits) {
            session.apply(edit);
        }
        // Also reached with --new, since FILE may name a longer file that is already there.
        refuseCuttingLongerFile(file);
        // build() runs before saveChannelFile is entered, so if it throws, nothing has been
        // written.
        saveChannelFile(file, session.build());
    } catch (const DataFileError& error) {
        // File errors carry their own wording; the handler below adds the file name and says that
        // it was left alone.
        err << "lowband-cli set: " << error.what() << "\n";
        return kExitFailure;
    } catch (const SetRefused& error) {
        err << "lowband-cli set: " << inQuotes(file) << " left as it was: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

// Each check sees one value by itself, before any file is read; rules that depend on the band or
// on the rest of the row are applied later by SetSession.
constexpr CliOption kSetOptions[] = {
    {"band", "", "M1..M6",
     "change the band: the table is emptied, the settings go back to their defaults and the test "
     "frequencies become the band's defaults",
     false, checkBandName},
    {"channel", "", "N", "the channel (1..16) that the channel options after it edit", false, checkChannel},
    {"rx", "", "F",
     "receive frequency in MHz, typed as into the table: it is snapped to the channel raster (and said so), "
     "and a value outside the band gets the table's replacement and a notice; --rx \"\" empties the channel",
     false, checkFrequency},
    {"tx", "", "F", "transmit frequency in MHz, as --rx", false, checkFrequency},
    {"rx-tone", "", "T", "receive tone, one of the 206 tone choices: OFF, 67.0 .. 250.3, D023N .. D754I",
     false, checkTone},
    {"tx-tone", "", "T", "transmit tone, as --rx-tone", false, checkTone},
    {"busy", "", "YES|NO", "the channel's busy option", false, checkYesNo},
    {"shift", "", "YES|NO", "the channel's shift option", false, checkYesNo},
    {"clear", "", "N", "empty channel N", false, checkChannel},
    {"tot", "", "I", "the time-out timer by item index (see lowband-cli show)", false, checkSettingIndex},
    {"beep", "", "I", "the beep by item index", false, checkSettingIndex},
    {"squelch", "", "I", "the squelch level by item index", false, checkSettingIndex},
    {"monitor", "", "I", "the monitor mode by item index", false, checkSettingIndex},
    {"battery-save", "", "I", "the battery save by item index", false, checkSettingIndex},
    {"wn", "", "I", "wide or narrow channels by item index", false, checkSettingIndex},
    {"new", "", "", "start from the tool's start-up state instead of reading FILE"},
};

} // namespace

// The header's extern declaration gives this const object external linkage, and lets setCommand
// name it above for its usage error.
const CliCommand kSetCommand{
    "set",       "FILE",     "edit a channel data file with the channel table's rules",
    kSetOptions, setCommand, "The edits are applied in the order given."};

} // namespace lowband
