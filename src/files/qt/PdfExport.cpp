// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/PdfExport.h"

#include "files/qt/PrinterCanvas.h"
#include "settings/FileError.h"
#include "settings/SafeFileWriter.h"

#include <QFile>

#include <filesystem>

namespace lowband {
namespace {

// PDF pages at a printer's resolution, so that they lay out as printed ones.
constexpr int kPdfDotsPerInch = 600;

} // namespace

// Draws into the writer's staging file and moves it to the target only once the print job has
// ended without failure.
std::optional<std::string> exportPdf(const std::string& path, const PageLayout& layout,
                                     const LanguageTexts& texts) {
    std::string target = path;
    // "list" becomes "list.pdf", while "list.v2" keeps its name because ".v2" counts as an
    // extension.
    if (!std::filesystem::path(target).has_extension()) {
        target += ".pdf";
    }
    try {
        SafeFileWriter output(target);
        PrinterCanvas canvas(
            PrinterCanvas::pdfFile(QFile::decodeName(output.stagingPath().c_str()), kPdfDotsPerInch));
        std::optional<std::string> failure = printPages(canvas, layout);
        if (!failure) {
            output.commit();
        }
        return failure;
    } catch (const FileError& error) {
        // A FileError's message is a key into the language texts, unlike a printing failure, which
        // is returned as it came.
        return texts.text(error.message());
    }
}

} // namespace lowband
