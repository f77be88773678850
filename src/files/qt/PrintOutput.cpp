// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/PrintOutput.h"

#include "files/qt/PrinterCanvas.h"
#include "settings/FileError.h"
#include "settings/SafeFileWriter.h"

#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <filesystem>

namespace lowband {

// Sends one drawing to two places through a PrinterCanvas: a preview window, or a PDF written to a
// temporary file and committed once every page is done. A savePdf failure comes back as text:
// printPages() supplies its own, and a FileError is worded through the texts.
void previewPages(QWidget* parent, const PageDrawing& drawing) {
    QPrintPreviewDialog preview(parent);
    preview.setObjectName("printPreview");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&drawing](QPrinter* printer) {
        PrinterCanvas canvas(*printer);
        printPages(canvas, drawing);
    });
    // Blocks until the window closes, which keeps the captured drawing reference valid for every
    // repaint.
    preview.exec();
}

std::optional<std::string> savePdf(std::string path, const PageDrawing& drawing, const LanguageTexts& texts) {
    // "roster" becomes "roster.pdf", while "roster.v2" already counts as having an extension and
    // stays.
    if (!std::filesystem::path(path).has_extension()) {
        path += ".pdf";
    }
    try {
        // Drawn into the writer's temporary: only a finished, checked PDF replaces the old file.
        SafeFileWriter output(path);
        PrinterCanvas canvas(
            PrinterCanvas::pdfFile(QFile::decodeName(output.stagingPath().c_str()), kPdfDotsPerInch));
        if (std::optional<std::string> failure = printPages(canvas, drawing)) {
            return failure;
        }
        output.commit();
    } catch (const FileError& error) {
        return texts.text(error.message());
    }
    return std::nullopt;
}

} // namespace lowband
