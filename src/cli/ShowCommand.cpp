#include "cli/ShowCommand.h"

#include "cli/CliCommand.h"
#include "cli/CliEnvironment.h"
#include "files/ChannelDataFile.h"
#include "radio/Bands.h"
#include "radio/FunctionSettingLists.h"
#include "radio/ImageTransfer.h"
#include "radio/ValueEncodings.h"

#include <cstdio>
#include <iomanip>
#include <optional>
#include <ostream>

namespace lowband {
namespace {

constexpr const char* kUsage = "usage: lowband-cli show FILE [--json] [--language NAME]\n";

struct ChannelField {
    const char* json;
    const char* heading;
    int column;
    int width;
};

constexpr ChannelField kChannelFields[] = {
    {"rx", "Rx", ChannelTable::kRx, 11},
    {"tx", "Tx", ChannelTable::kTx, 11},
    {"rxTone", "RxTone", ChannelTable::kRxTone, 8},
    {"txTone", "TxTone", ChannelTable::kTxTone, 8},
    {"busy", "Busy", ChannelTable::kBusy, 6},
    {"shift", "Shift", ChannelTable::kShift, 0},
};

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// The text the list shows for the screen's index, in the language of `texts`;
// none when no item is selected.
std::string itemText(const FunctionSettingList& list, const FunctionSettings& settings,
                     const LanguageTexts& texts) {
    const std::string_view item = list.selectedItem(settings);
    return list.itemsAreTextKeys && !item.empty() ? texts.text(item) : std::string(item);
}

void PrintText(const ScreenModel& screen, std::uint8_t bandCode, const LanguageTexts& texts,
               std::ostream& out) {
    out << "Band: " << screen.bandIndex << " " << screen.bandText << " (band code " << byteToHex(bandCode)
        << (bandIndexFromCode(bandCode) ? ")" : ", which names no band: the choice is left as it was)")
        << "\n\n";
    out << "CH  ";
    for (const ChannelField& field : kChannelFields) {
        out << std::left << std::setw(field.width) << field.heading;
    }
    out << "\n";
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        std::string line = screen.table.cell(0, row) + "  ";
        for (const ChannelField& field : kChannelFields) {
            std::string cell = screen.table.cell(field.column, row);
            cell.resize(std::max<std::size_t>(cell.size(), static_cast<std::size_t>(field.width)), ' ');
            line += cell;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
    out << "\n";
    for (const FunctionSettingList& list : functionSettingLists()) {
        out << std::left << std::setw(12) << list.name << std::setw(3) << screen.settings.*list.index
            << itemText(list, screen.settings, texts) << "\n";
    }
}

void printJson(const ScreenModel& screen, std::uint8_t bandCode, const LanguageTexts& texts,
               std::ostream& out) {
    out << "{\"band\":{\"index\":" << screen.bandIndex << ",\"text\":" << jsonString(screen.bandText)
        << ",\"code\":" << jsonString(byteToHex(bandCode)) << "},\"channels\":[";
    for (int row = 1; row <= RadioImage::kChannelCount; ++row) {
        out << (row > 1 ? "," : "") << "{\"ch\":" << row;
        for (const ChannelField& field : kChannelFields) {
            out << ",\"" << field.json << "\":" << jsonString(screen.table.cell(field.column, row));
        }
        out << "}";
    }
    out << "],\"settings\":{";
    bool first = true;
    for (const FunctionSettingList& list : functionSettingLists()) {
        out << (first ? "" : ",") << jsonString(list.name) << ":{\"index\":" << screen.settings.*list.index
            << ",\"text\":" << jsonString(itemText(list, screen.settings, texts)) << "}";
        first = false;
    }
    out << "}}\n";
}

} // namespace

int showCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::string file;
    bool json = false;
    std::optional<std::string> language; // setup.ini's when not given
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--json" && !json) {
            json = true;
        } else if (arg == "--language" && i + 1 < args.size() && !language) {
            language = args[++i];
        } else if (!arg.starts_with("-") && file.empty()) {
            file = arg;
        } else {
            err << "lowband-cli show: unexpected \"" << arg << "\"\n" << kUsage;
            return kExitUsage;
        }
    }
    if (file.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    RadioImage image;
    try {
        image = ChannelDataFile::load(file);
    } catch (const DataFileError& error) {
        err << "lowband-cli show: " << error.what() << "\n";
        return kExitFailure;
    }
    const LanguageTexts texts = CliEnvironment("show", err).texts(language);
    ScreenModel screen;
    showImage(image, screen);
    const std::uint8_t bandCode = image.block(RadioImage::kBandBlock)[2];
    if (json) {
        printJson(screen, bandCode, texts, out);
    } else {
        PrintText(screen, bandCode, texts, out);
    }
    return kExitSuccess;
}

const char* const kShowCommandDetails =
    "  --json           one JSON object instead of the text\n"
    "  --language NAME  language file of the settings' item texts, beside the program\n"
    "                   (default: setup.ini's language, else english)\n";

} // namespace lowband
