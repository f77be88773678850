// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/WrittenImage.h"

#include "cli/CliFiles.h"
#include "files/DataFileError.h"
#include "link/WriteConcerns.h"
#include "radio/ImageTransfer.h"
#include "radio/ScreenModel.h"

#include <ostream>

namespace lowband {

// Turns a channel data file into the image to be sent, or into nothing plus a reason on err. The
// loaded image goes onto a screen model and is built back from it, so the caller gets the result
// of that round trip rather than the file as loaded. loadCheckedImage takes the same path first,
// then refuses an image for which writeConcerns lists anything.
std::optional<RadioImage> loadWrittenImage(const std::string& file, const LanguageTexts& texts,
                                           const char* command, std::ostream& err) {
    RadioImage image;
    try {
        image = loadChannelFile(file);
    } catch (const DataFileError& e) {
        err << "lowband-cli " << command << ": " << e.what() << std::endl;
        return std::nullopt;
    }
    ScreenModel screen;
    showImage(image, screen);
    if (checkTableEmpty(screen)) {
        err << "lowband-cli " << command << ": " << texts.text("MsgIsempty") << " (" << file << ')'
            << std::endl;
        return std::nullopt;
    }
    try {
        // A failure here is printed with the file's name added; a failed load prints only the
        // exception's own text.
        buildImage(screen, image);
    } catch (const std::exception& e) {
        err << "lowband-cli " << command << ": " << file << ": " << e.what() << std::endl;
        return std::nullopt;
    }
    return image;
}

std::optional<RadioImage> loadCheckedImage(const std::string& file, const LanguageTexts& texts,
                                           const char* command, bool force, std::ostream& err) {
    std::optional<RadioImage> image = loadWrittenImage(file, texts, command, err);
    // Force skips the concerns alone: a file that failed above is still nothing, its reason
    // already on err.
    if (!image || force) {
        return image;
    }
    if (const std::vector<WriteConcern> concerns = writeConcerns(*image); !concerns.empty()) {
        err << texts.text("MsgConcernsRefused") << '\n';
        for (const WriteConcern& concern : concerns) {
            err << "  " << describeConcern(concern, texts) << '\n';
        }
        err << std::flush;
        return std::nullopt;
    }
    return image;
}

} // namespace lowband
