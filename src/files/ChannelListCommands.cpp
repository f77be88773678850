#include "files/ChannelListCommands.h"

#include "files/ChannelListText.h"
#include "files/ChirpCsv.h"
#include "files/DataFileError.h"
#include "settings/SafeFileWriter.h"

#include <filesystem>
#include <span>

namespace lowband {
namespace {

std::string joinedLines(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) {
        joined += (joined.empty() ? "" : "\n") + item;
    }
    return joined;
}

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

void ChannelListCommands::tell(PromptKind kind, const char* key, std::string detail) {
    prompts_.ask(Prompt{kind, key, texts_.text("Caption"), texts_.text(key), std::move(detail)});
}

void ChannelListCommands::systemError(const std::string& message) {
    prompts_.ask(Prompt{PromptKind::Error, "", kApplicationTitle, message, ""});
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
        systemError(error.what());
        return;
    }
    if (!exported.notExported.empty()) {
        tell(PromptKind::Information, "MsgCsvNotExported", joinedLines(exported.notExported));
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
        systemError(error.what());
        return;
    } catch (const ChirpCsvError& error) {
        tell(PromptKind::Error, "MsgCsvNoChannel", *path + ": " + error.what());
        return;
    }
    std::vector<std::string> report;
    for (const CsvRowProblem& problem : imported.report.skipped) {
        report.push_back(problem.message());
    }
    report.insert(report.end(), imported.report.notes.begin(), imported.report.notes.end());
    if (imported.report.importedChannels.empty()) {
        tell(PromptKind::Error, "MsgCsvNoChannel",
             *path + (report.empty() ? "" : "\n" + joinedLines(report)));
        return;
    }
    screen_.image() = imported.image;
    screen_.showImage();
    if (!report.empty()) {
        tell(PromptKind::Information, "MsgCsvSkipped", joinedLines(report));
    }
}

} // namespace lowband
