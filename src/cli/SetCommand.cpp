#include "cli/SetCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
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

const char* const kSetCommandDetails =
    "\nEdits, applied in the order given:\n"
    "  --band M1..M6        change the band: the table is emptied, the settings go back to their\n"
    "                       defaults and the test frequencies become the band's defaults\n"
    "  --channel N          the channel (1..16) the channel options after it edit\n"
    "  --rx F, --tx F       receive or transmit frequency in MHz, typed as into the table: it is\n"
    "                       snapped to the channel raster, and a value outside the band gets the\n"
    "                       table's replacement and a notice on standard error; --rx \"\" empties\n"
    "                       the channel\n"
    "  --rx-tone T, --tx-tone T   one of the 206 tone choices: OFF, 67.0 .. 250.3, D023N .. D754I\n"
    "  --busy YES|NO, --shift YES|NO\n"
    "  --clear N            empty channel N\n"
    "  --tot I, --beep I, --squelch I, --monitor I, --battery-save I, --wn I\n"
    "                       a function setting by item index (see lowband-cli show)\n"
    "  --new                start from the tool's start-up state instead of reading FILE\n";

namespace {

constexpr const char* kUsage =
    "usage: lowband-cli set FILE [--new] [EDITS...]; lowband-cli set --help lists the edits\n";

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
    SetSession(const RadioImage& image, bool fresh, std::ostream& err)
        : image_(image), editor_(screen_, bandLowEdgeText_), err_(err) {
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
            throw SetRefused(completed.error);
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
            throw SetRefused(result.error);
        }
        if (result.outOfBand) {
            err_ << "lowband-cli set: " << LanguageTexts::defaultText("OverFrenq") << ": " << where << " "
                 << edit.value << " is outside " << screen_.bandText << "; channel " << row_
                 << " now has receive " << screen_.table.cell(ChannelTable::kRx, row_) << ", transmit "
                 << screen_.table.cell(ChannelTable::kTx, row_) << "\n";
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
    std::ostream& err_;
    int row_ = 0; // the channel of --channel; 0 before the first
};

} // namespace

int setCommand(std::span<const std::string> args, std::ostream&, std::ostream& err) {
    std::string file;
    bool fresh = false;
    std::vector<Edit> edits;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto option =
            std::find_if(std::begin(kEditOptions), std::end(kEditOptions),
                         [&](const EditOption& candidate) { return candidate.option == arg; });
        if (option != std::end(kEditOptions) && i + 1 < args.size()) {
            edits.push_back({&*option, args[++i]});
        } else if (option != std::end(kEditOptions)) {
            err << "lowband-cli set: " << arg << " needs a value\n" << kUsage;
            return kExitUsage;
        } else if (arg == "--new") {
            fresh = true;
        } else if (!arg.starts_with("-") && file.empty()) {
            file = arg;
        } else {
            err << "lowband-cli set: unexpected " << inQuotes(arg) << "\n" << kUsage;
            return kExitUsage;
        }
    }
    if (file.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    try {
        RadioImage image;
        if (fresh) {
            clearImage(image, 0);
        } else {
            image = ChannelDataFile::load(file);
        }
        SetSession session(image, fresh, err);
        for (const Edit& edit : edits) {
            session.apply(edit);
        }
        ChannelDataFile::save(file, session.build());
    } catch (const DataFileError& error) {
        err << "lowband-cli set: " << error.what() << "\n";
        return kExitFailure;
    } catch (const SetRefused& error) {
        err << "lowband-cli set: " << inQuotes(file) << " left as it was: " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

} // namespace lowband
