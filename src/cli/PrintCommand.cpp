// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
#include "cli/CliCommandLine.h"
#include "cli/CliEnvironment.h"
#include "cli/CliFiles.h"
#include "cli/PrintingLibrary.h"
#include "files/PrintJob.h"
#include "radio/ImageTransfer.h"
#include "settings/FileError.h"
#include "settings/PrintableText.h"

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace lowband {

namespace {

// Prints a channel data file into a PDF, and lends the PDF part to other commands. printCommand
// loads the file into a screen model, chooses the label texts and hands printIntoPdf a callback
// that draws. printIntoPdf opens the output, gives the callback a canvas on the staging file and
// commits only when no failure came back. Errors become one line on err and a failure status.
constexpr int kDefaultDpi = 600;
// The page is laid out in printer pixels: below 72 dpi its 10-point text has
// no legible size.
constexpr int kMinDpi = 72;
constexpr int kMaxDpi = 4800;

struct PrintOptions {
    std::string file;
    std::string pdf;
    int dpi = kDefaultDpi;
    std::optional<std::string> language; // setup.ini's when not given
};

// An empty result accepts the value; otherwise it is the wording of what is wanted. "600" passes,
// while "60" and "abc" get the text. printCommand relies on this check when it uses the parsed
// number without testing it.
std::string checkDpi(std::string_view, std::string_view value) {
    const std::optional<int> dpi = parseWholeNumber(value);
    return dpi && *dpi >= kMinDpi && *dpi <= kMaxDpi
               ? ""
               : "a whole number from " + std::to_string(kMinDpi) + " to " + std::to_string(kMaxDpi);
}

} // namespace

int printIntoPdf(const std::string& pdf, int dpi, const std::string& command,
                 const std::filesystem::path& programDir, std::ostream& err,
                 const std::function<std::optional<std::string>(PrintCanvas&, const std::string&)>& print) {
    try {
        // Drawn into the writer's temporary, which only a finished, checked PDF replaces the target with.
        SafeFileWriter output = openOutput(pdf);
        // Opened after the output, so an output that cannot be opened is reported before the
        // library is looked for.
        const PdfCanvasLibrary& library = printingLibrary(programDir);
        const std::string printedAt = library.printedAt();
        const std::unique_ptr<PrintCanvas> canvas = library.pdfCanvas(output.stagingPath().string(), dpi);
        // Returning here skips the commit, so the target is not replaced by a partial drawing.
        if (const auto failure = print(*canvas, printedAt)) {
            err << "lowband-cli " << command << ": cannot print into " << escapeControlBytes(pdf) << ": "
                << *failure << "\n";
            return kExitFailure;
        }
        // Has to stay last: whatever throws before it leaves the target alone.
        output.commit();
    } catch (const std::runtime_error& error) {
        // A file that cannot be written, or no printing library.
        err << "lowband-cli " << command << ": " << error.what() << "\n";
        return kExitFailure;
    }
    return kExitSuccess;
}

namespace {

int printCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const std::optional<std::string> dpi = line.value("dpi");
    // Both unchecked dereferences rest on the option table: --pdf is required, and checkDpi has
    // passed any --dpi value.
    const PrintOptions options{line.operands()[0], *line.value("pdf"),
                               dpi ? *parseWholeNumber(*dpi) : kDefaultDpi, line.value("language")};
    ScreenModel screen;
    try {
        // Loaded before the output is opened, so an unreadable input fails without touching the
        // PDF.
        showImage(loadChannelFile(options.file), screen);
    } catch (const std::exception& e) {
        err << "lowband-cli print: " << e.what() << "\n";
        return kExitFailure;
    }
    const CliEnvironment environment("print", err);
    const LanguageTexts& texts = environment.texts(options.language);
    // The callback holds screen and texts by reference, which is enough because printIntoPdf calls
    // it before returning.
    return printIntoPdf(options.pdf, options.dpi, "print", environment.locations().programDir, err,
                        [&](PrintCanvas& canvas, const std::string& printedAt) {
                            return printChannelList(canvas, PrintContent::fromScreen(screen, texts, printedAt));
                        });
}

constexpr CliOption kPrintOptions[] = {
    {"pdf", "", "OUT.pdf", "the PDF to write; an existing one is replaced only by a finished printout", true},
    {"dpi", "", "N", "printer resolution in dots per inch, 72 to 4800 (default 600)", false, checkDpi},
    {"language", "", "NAME", "the language file of the labels (default: setup.ini's language, else english)"},
};

} // namespace

const CliCommand kPrintCommand{"print", "FILE", "print the channel list into a PDF", kPrintOptions,
                               printCommand};

} // namespace lowband
