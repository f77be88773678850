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

enum class EditKind { Band, Channel, Cell, Clear, Setting };

struct EditOption {
    std::string_view option;
    EditKind kind;
    int column = 0;                 // Cell: the table column it edits
    std::string_view settingList{}; // Setting: the control name
};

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

struct Edit {
    const EditOption* option;
    std::string value;
};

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

int channelNumber(const Edit& edit) {
    const std::optional<int> channel = parseWholeNumber(edit.value);
    if (!channel || *channel < 1 || *channel > RadioImage::kChannelCount) {
        throw SetRefused(std::string(edit.option->option) + " wants a channel from 1 to 16, not " +
                         inQuotes(edit.value));
    }
    return *channel;
}

// The screen and image of the file, edited as the main window edits them.
class SetSession {
public:
    SetSession(const RadioImage& image, bool fresh, const LanguageTexts& texts, std::ostream& err)
        : image_(image), editor_(screen_, bandLowEdgeText_), texts_(texts), err_(err) {
        if (!fresh) {
            showImage(image_, screen_);
        }
    }

    void apply(const Edit& edit) {
        switch (edit.option->kind) {
        case EditKind::Band:
            applyBand(edit.value);
            break;
        case EditKind::Channel:
            row_ = channelNumber(edit);
            break;
        case EditKind::Cell:
            applyCell(edit);
            break;
        case EditKind::Clear:
            editor_.clearRow(channelNumber(edit));
            break;
        case EditKind::Setting:
            applySetting(edit);
            break;
        }
    }

    const RadioImage& build() {
        const CellLeaveResult completed = editor_.completeRows();
        if (!completed.error.empty()) {
            throw SetRefused(englishText(completed.error));
        }
        if (checkTableEmpty(screen_)) {
            throw SetRefused(
                "the channel table would be empty (no channel has a receive frequency); nothing saved");
        }
        try {
            buildImage(screen_, image_);
        } catch (const EncodingError& error) {
            throw SetRefused(error.what());
        }
        return image_;
    }

private:
    void applyBand(const std::string& name) {
        const std::optional<int> band = bandIndexFromName(name);
        if (!band) {
            throw SetRefused("--band wants M1, M2, M3, M4, M5 or M6, not " + inQuotes(name));
        }
        editor_.changeBand(*band, true, image_);
    }

    void applyCell(const Edit& edit) {
        const int column = edit.option->column;
        if (row_ == 0) {
            throw SetRefused(std::string(edit.option->option) + " needs a --channel before it");
        }
        const std::string where = "channel " + std::to_string(row_) + " " + cellName(column);
        std::string value = edit.value;
        if (column == ChannelTable::kRx || column == ChannelTable::kTx) {
            const auto refused = std::find_if(value.begin(), value.end(), [&](char c) {
                return !ChannelTableEditor::acceptsKey(column, c) || c == ChannelTableEditor::kBackspace ||
                       c == ChannelTableEditor::kEnter;
            });
            if (refused != value.end()) {
                throw SetRefused(where + " " + inQuotes(value) + ": " + inQuotes(std::string(1, *refused)) +
                                 " cannot be typed in a frequency (digits and one point only)");
            }
        } else if (column == ChannelTable::kRxTone || column == ChannelTable::kTxTone) {
            if (!isToneChoice(value)) {
                throw SetRefused(where + " " + inQuotes(value) +
                                 " is not one of the 206 tone choices (OFF, 67.0 .. 250.3, D023N .. D754I)");
            }
        } else {
            std::transform(value.begin(), value.end(), value.begin(), [](char c) {
                return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            });
            if (value != kYes && value != kNo) {
                throw SetRefused(where + " wants YES or NO, not " + inQuotes(edit.value));
            }
        }
        if (column != ChannelTable::kRx && screen_.table.cell(ChannelTable::kRx, row_).empty()) {
            throw SetRefused(where + ": channel " + std::to_string(row_) +
                             " has no receive frequency; give --rx first");
        }
        editor_.enterCell(column, row_);
        screen_.table.setCell(column, row_, value);
        const CellLeaveResult result = editor_.leaveCell(column, row_);
        if (!result.error.empty()) {
            throw SetRefused(englishText(result.error));
        }
        if (result.outOfBand) {
            err_ << "lowband-cli set: " << texts_.text("OverFrenq") << " (" << where << " " << edit.value
                 << " is outside " << screen_.bandText << "; channel " << row_ << " now has receive "
                 << screen_.table.cell(ChannelTable::kRx, row_) << ", transmit "
                 << screen_.table.cell(ChannelTable::kTx, row_) << ")\n";
        }
    }

    void applySetting(const Edit& edit) {
        const FunctionSettingList& list = *findFunctionSettingList(edit.option->settingList);
        const std::optional<int> index = parseWholeNumber(edit.value);
        if (!index || *index >= list.itemCount()) {
            throw SetRefused(std::string(edit.option->option) + " wants an item index from 0 to " +
                             std::to_string(list.itemCount() - 1) + ", not " + inQuotes(edit.value));
        }
        screen_.settings.*list.index = *index;
    }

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
    if (const auto size = isStandardStream(file) ? std::nullopt : ChannelDataFile::longerFileSize(file)) {
        throw SetRefused("it has " + std::to_string(*size) + " bytes, more than the " +
                         std::to_string(kDataFileSize) +
                         " of a channel data file, and saving it would cut the rest off");
    }
}

int setCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const std::string& file = line.operands()[0];
    const bool fresh = line.isSet("new");
    std::vector<Edit> edits;
    for (const CliCommandLine::GivenOption& given : line.given()) {
        const auto option =
            std::find_if(std::begin(kEditOptions), std::end(kEditOptions),
                         [&](const EditOption& candidate) { return candidate.option == "--" + given.name; });
        if (option != std::end(kEditOptions)) {
            edits.push_back({&*option, given.value});
        }
    }
    const LanguageTexts texts = CliEnvironment("set", err).texts();
    try {
        RadioImage image;
        if (fresh) {
            clearImage(image, 0);
        } else {
            image = loadChannelFile(file);
        }
        SetSession session(image, fresh, texts, err);
        for (const Edit& edit : edits) {
            session.apply(edit);
        }
        refuseCuttingLongerFile(file);
        saveChannelFile(file, session.build());
    } catch (const DataFileError& error) {
        err << "lowband-cli set: " << error.what() << "\n";
        return kExitFailure;
    } catch (const SetRefused& error) {
        err << "lowband-cli set: " << inQuotes(file) << " left as it was: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

constexpr CliOption kSetOptions[] = {
    {"band", "", "M1..M6",
     "change the band: the table is emptied, the settings go back to their defaults and the test "
     "frequencies become the band's defaults"},
    {"channel", "", "N", "the channel (1..16) that the channel options after it edit"},
    {"rx", "", "F",
     "receive frequency in MHz, typed as into the table: it is snapped to the channel raster, and a "
     "value outside the band gets the table's replacement and a notice; --rx \"\" empties the channel"},
    {"tx", "", "F", "transmit frequency in MHz, as --rx"},
    {"rx-tone", "", "T", "receive tone, one of the 206 tone choices: OFF, 67.0 .. 250.3, D023N .. D754I"},
    {"tx-tone", "", "T", "transmit tone, as --rx-tone"},
    {"busy", "", "YES|NO", "the channel's busy option"},
    {"shift", "", "YES|NO", "the channel's shift option"},
    {"clear", "", "N", "empty channel N"},
    {"tot", "", "I", "the time-out timer by item index (see lowband-cli show)"},
    {"beep", "", "I", "the beep by item index"},
    {"squelch", "", "I", "the squelch level by item index"},
    {"monitor", "", "I", "the monitor mode by item index"},
    {"battery-save", "", "I", "the battery save by item index"},
    {"wn", "", "I", "wide or narrow channels by item index"},
    {"new", "", "", "start from the tool's start-up state instead of reading FILE"},
};

} // namespace

const CliCommand kSetCommand{
    "set",       "FILE",     "edit a channel data file with the channel table's rules",
    kSetOptions, setCommand, "The edits are applied in the order given."};

} // namespace lowband
