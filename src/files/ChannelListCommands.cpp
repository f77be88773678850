// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/ChannelListCommands.h"

#include "files/ChannelListText.h"
#include "files/ChirpCsv.h"
#include "files/DataFileError.h"
#include "settings/SafeFileWriter.h"

#include <filesystem>
#include <span>

namespace lowband {
namespace {

// Carries the channel list between the screen and CSV files. Both commands commit the pending cell
// edit, ask for a file name and then build the image from the screen, and give up quietly if one
// of these steps fails or is cancelled. Export turns that image into text, writes it and then
// lists the channels left out. Import works on a separate result and puts it on the screen once at
// least one channel was taken, so a failed import does not replace the channels. Messages pass
// through the two prompt helpers.
std::string joinedLines(const std::vector<TextMessage>& items, const LanguageTexts& texts) {
    std::string joined;
    for (const TextMessage& item : items) {
        joined += (joined.empty() ? "" : "\n") + texts.text(item);
    }
    return joined;
}

// An extension already there is kept, whichever it is: "list" becomes "list.csv", but "list.txt"
// stays.
std::string withCsvSuffix(const std::string& path) {
    return std::filesystem::path(path).has_extension() ? path : path + ".csv";
}

} // namespace

ChannelListCommands::ChannelListCommands(ChannelScreen& screen, const LanguageTexts& texts, Prompts& prompts,
                                         FileDialogs& dialogs)
    : screen_(screen), texts_(texts), prompts_(prompts), dialogs_(dialogs) {}

const FileDialogRequest& ChannelListCommands::csvDialogRequest() {
    static const FileDialogRequest request{"CSV", "*.csv", "csv"};
    return request;
}

// The key both identifies the prompt and selects its text; the detail must already be translated.
void ChannelListCommands::tell(PromptKind kind, const char* key, std::string detail) {
    prompts_.ask(Prompt{kind, key, texts_.text("Caption"), texts_.text(key), std::move(detail)});
}

// Takes a finished text instead of a key, so the prompt's key stays empty.
void ChannelListCommands::systemError(const std::string& message) {
    prompts_.ask(Prompt{PromptKind::Error, "", texts_.text("Caption"), message, ""});
}

void ChannelListCommands::exportCsv() {
    if (!screen_.commitPendingCellEdit()) {
        return;
    }
    if (screen_.channelTableEmpty()) {
        tell(PromptKind::Error, "MsgIsempty", "");
        return;
    }
    const std::optional<std::string> chosen = dialogs_.saveFileName(csvDialogRequest());
    if (!chosen || !screen_.buildImage()) {
        return;
    }
    const ChirpCsvExport exported = exportChirpCsv(screen_.image());
    try {
        SafeFileWriter::writeFile(withCsvSuffix(*chosen), exported.text);
    } catch (const FileError& error) {
        systemError(texts_.text(error.message()));
        return;
    }
    // Reached after the file was written: these channels are missing from it, but the export
    // itself succeeded.
    if (!exported.notExported.empty()) {
        tell(PromptKind::Information, "MsgCsvNotExported", joinedLines(exported.notExported, texts_));
    }
}

void ChannelListCommands::importCsv() {
    if (!screen_.commitPendingCellEdit()) {
        return;
    }
    const std::optional<std::string> path = dialogs_.openFileName(csvDialogRequest());
    // The rest of the image is the document as it stands on the screen.
    if (!path || !screen_.buildImage()) {
        return;
    }
    ChirpCsvImageImport imported;
    try {
        imported =
            importChirpCsv(readChannelListText(*path), screen_.image(), screen_.screen().savedBandIndex);
    } catch (const DataFileError& error) {
        systemError(texts_.text(error.message()));
        return;
    } catch (const ChirpCsvError& error) {
        tell(PromptKind::Error, "MsgCsvNoChannel",
             texts_.text(TextMessage::of("CsvFileProblem", *path, error.message())));
        return;
    }
    std::vector<TextMessage> messages;
    for (const CsvRowProblem& problem : imported.report.skipped) {
        messages.push_back(problem.message());
    }
    messages.insert(messages.end(), imported.report.notes.begin(), imported.report.notes.end());
    const std::string report = joinedLines(messages, texts_);
    // With no channel taken, the result would be an empty table, so the screen's image is not
    // replaced.
    if (imported.report.importedChannels.empty()) {
        tell(PromptKind::Error, "MsgCsvNoChannel", *path + (report.empty() ? "" : "\n" + report));
        return;
    }
    // The image has to be replaced before showImage, which redraws the table from it.
    screen_.image() = imported.image;
    screen_.showImage();
    if (!report.empty()) {
        tell(PromptKind::Information, "MsgCsvSkipped", report);
    }
}

} // namespace lowband
