// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ShowCommand.h"

#include "cli/ChannelJsonText.h"
#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "cli/CliFiles.h"
#include "files/ChannelDataFile.h"
#include "files/ChannelJson.h"
#include "lowband/Version.h"
#include "radio/Bands.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ImageTransfer.h"
#include "radio/ValueEncodings.h"

#include <iomanip>
#include <optional>
#include <ostream>

namespace lowband {
namespace {

// One column of the text listing: its heading, the table column it shows and the width both are
// padded to.
struct ChannelField {
    const char* heading;
    int column;
    int width;
};

// The order here is the order printed; heading and rows both walk this array, so they stay
// aligned. Shift comes last and has width 0 because nothing follows it.
constexpr ChannelField kChannelFields[] = {
    {"Rx", ChannelTable::kRx, 11},        {"Tx", ChannelTable::kTx, 11},
    {"RxTone", ChannelTable::kRxTone, 8}, {"TxTone", ChannelTable::kTxTone, 8},
    {"Busy", ChannelTable::kBusy, 6},     {"Shift", ChannelTable::kShift, 0},
};

// The text the list shows for the screen's index, in the language of `texts`;
// none when no item is selected.
std::string itemText(const FunctionSettingList& list, const FunctionSettings& settings,
                     const LanguageTexts& texts) {
    const std::string_view item = list.selectedItem(settings);
    return list.itemsAreTextKeys && !item.empty() ? texts.text(item) : std::string(item);
}

// Prints the band line, the channel table and the settings. The raw band code is passed in beside
// the screen because the screen holds only the chosen band, which a code that names no band leaves
// unchanged.
void PrintText(const ScreenModel& screen, std::uint8_t bandCode, const LanguageTexts& texts,
               std::ostream& out) {
    out << "Band: " << screen.bandIndex << " " << screen.bandText << " (band code " << byteToHex(bandCode)
        << (bandIndexFromCode(bandCode) ? ")" : ", which names no band: the choice is left as it was)")
        << "\n\n";
    out << "CH  ";
    for (const ChannelField& field : kChannelFields) {
        // std::left stays in force on the stream, but std::setw holds for one output only and so
        // is set again for each field.
        out << std::left << std::setw(field.width) << field.heading;
    }
    out << "\n";
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        // Column 0 holds the channel number; rows count from 1, as channels do.
        std::string line = screen.table.cell(0, row) + "  ";
        for (const ChannelField& field : kChannelFields) {
            std::string cell = screen.table.cell(field.column, row);
            // Pads but never cuts: a cell of 7 characters in a width of 11 gets 4 spaces, while
            // one longer than its width keeps its full text.
            cell.resize(std::max<std::size_t>(cell.size(), static_cast<std::size_t>(field.width)), ' ');
            line += cell;
        }
        // Drops the padding at the end of the line. For a line of blanks only, find_last_not_of
        // gives npos, and npos + 1 wraps to 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
    out << "\n";
    for (const FunctionSettingList& list : functionSettingLists()) {
        // The index printed is the number `lowband-cli set` takes for this setting. It appears
        // even when no item is selected and the text after it is empty.
        out << std::left << std::setw(12) << list.name << std::setw(3) << screen.settings.*list.index
            << itemText(list, screen.settings, texts) << "\n";
    }
}

// Loads the image, shows it in a screen model and prints one of two forms. The JSON is made from
// the image itself, the text from the screen.
int showCommand(const CliCommandLine& line, std::ostream& out, std::ostream& err) {
    const std::string& file = line.operands()[0];
    const bool json = line.isSet("json");
    const std::optional<std::string> language = line.value("language"); // setup.ini's when not given
    RadioImage image;
    try {
        image = loadChannelFile(file);
    } catch (const DataFileError& error) {
        err << "lowband-cli show: " << error.what() << "\n";
        return kExitFailure;
    }
    const LanguageTexts texts = CliEnvironment("show", err).texts(language);
    ScreenModel screen;
    showImage(image, screen);
    // Taken from the image rather than the screen, so that the listing can show a code that names
    // no band.
    const std::uint8_t bandCode = image.block(RadioImage::kBandBlock)[2];
    if (json) {
        out << channelJsonText(channelJsonFromImage(image), texts);
    } else {
        PrintText(screen, bandCode, texts, out);
    }
    return kExitSuccess;
}

// Both options may be combined: --language sets the texts handed to the JSON as well as to the
// listing.
constexpr CliOption kShowOptions[] = {
    {"json", "", "",
     "the channel document (format lowband-channels/1, " LOWBAND_DOC_FOLDER "/channel-json.md)"},
    {"language", "", "NAME",
     "the language file of the settings' item texts (default: setup.ini's language, else english)"},
};

} // namespace

const CliCommand kShowCommand{"show", "FILE", "print the band, channels and settings of a channel data file",
                              kShowOptions, showCommand};

} // namespace lowband
