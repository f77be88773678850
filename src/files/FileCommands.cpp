// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/FileCommands.h"

#include "files/ChannelDataFile.h"
#include "files/PrintJob.h"

#include <exception>
#include <filesystem>
#include <utility>

namespace lowband {

// Runs save, open and print as sequences of prompts, dialogs and file calls that stop at the first
// refusal. Saving goes from the screen to its image and then to the file; opening goes from the
// file to the image and then to the screen. The screen, texts, prompts, dialogs and printer are
// held by reference, so they must outlive this object.
FileCommands::FileCommands(ChannelScreen& screen, const LanguageTexts& texts, Prompts& prompts,
                           FileDialogs& dialogs, PrintCanvas& printer, std::function<std::string()> printTime)
    : screen_(screen), texts_(texts), prompts_(prompts), dialogs_(dialogs), printer_(printer),
      printTime_(std::move(printTime)) {}

const FileDialogRequest& FileCommands::dialogRequest() {
    static const FileDialogRequest request{"hex", "*.dat", "dat"};
    return request;
}

// "radio" becomes "radio.dat", while "radio.bin" keeps its own extension.
std::string FileCommands::withDefaultSuffix(const std::string& path) {
    if (std::filesystem::path(path).has_extension()) {
        return path;
    }
    return path + "." + dialogRequest().defaultSuffix;
}

PromptAnswer FileCommands::ask(PromptKind kind, const char* key, std::string detail) {
    return prompts_.ask(Prompt{kind, key, texts_.text("Caption"), texts_.text(key), std::move(detail)});
}

// The message arrives already worded, so the prompt carries an empty key instead of one to look
// up.
void FileCommands::systemError(const std::string& message) {
    prompts_.ask(Prompt{PromptKind::Error, "", texts_.text("Caption"), message, ""});
}

std::optional<std::string> FileCommands::save(const std::optional<std::string>& file) {
    // A cell still being edited counts: commit it before the table is looked at.
    if (!screen_.commitPendingCellEdit()) {
        return std::nullopt;
    }
    if (screen_.channelTableEmpty()) {
        ask(PromptKind::Error, "MsgIsempty");
        return std::nullopt;
    }
    // Every cell is checked before a file name is asked for.
    if (!screen_.buildImage()) {
        return std::nullopt;
    }
    // A given file skips the dialog; an empty result here means that the user cancelled.
    const std::optional<std::string> chosen = file ? file : dialogs_.saveFileName(dialogRequest());
    if (!chosen) {
        return std::nullopt;
    }
    const std::string path = withDefaultSuffix(*chosen);
    // The dialog asks before it replaces a file; saving the open file in place asks before it cuts one.
    if (const auto size = file ? ChannelDataFile::longerFileSize(path) : std::nullopt) {
        Prompt question{PromptKind::QuestionYesNo, "MsgSaveCutsFile", texts_.text("Caption"),
                        texts_.text("MsgSaveCutsFile"), path + ": " + std::to_string(*size) + " bytes"};
        // Cutting a longer file loses its tail, so No is the preselected answer.
        question.defaultNo = true;
        if (prompts_.ask(question) != PromptAnswer::Yes) {
            return std::nullopt;
        }
    }
    try {
        // Atomic: on failure the file that was there stays as it was.
        ChannelDataFile::save(path, screen_.image());
    } catch (const DataFileError& e) {
        systemError(texts_.text(e.message()));
        return std::nullopt;
    }
    return path;
}

// The path comes back exactly as the dialog gave it; unlike in save, no suffix is added.
std::optional<std::string> FileCommands::open() {
    const std::optional<std::string> path = dialogs_.openFileName(dialogRequest());
    if (!path || !openPath(*path)) {
        return std::nullopt;
    }
    return path;
}

bool FileCommands::openPath(const std::string& path) {
    // Loading into a local image leaves the screen's image untouched when the load throws.
    RadioImage loaded;
    try {
        loaded = ChannelDataFile::load(path);
    } catch (const DataFileError& e) {
        // A file that cannot be opened shows its message alone; any other failure becomes the
        // detail under a general read error.
        if (e.failure() == DataFileFailure::CannotOpen) {
            systemError(texts_.text(e.message()));
        } else {
            ask(PromptKind::Error, "MsgOpenReadError", texts_.text(e.message()));
        }
        return false;
    }
    screen_.image() = loaded;
    screen_.showImage();
    return true;
}

void FileCommands::print() {
    if (ask(PromptKind::QuestionOkCancel, "PrintSure") != PromptAnswer::Ok) {
        return;
    }
    std::optional<std::string> failure;
    try {
        // The time is fetched and the content built inside the try, so an exception from either
        // reaches the same error box as a failure the printer returns.
        failure =
            printChannelList(printer_, PrintContent::fromScreen(screen_.screen(), texts_, printTime_()));
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (failure) {
        ask(PromptKind::Error, "MsgNoPrinter", *failure);
    }
}

} // namespace lowband
