// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintCanvas.h"
#include "settings/LanguageTexts.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <functional>
#include <memory>

namespace lowband {

// Draws print operations with QPainter on a QPrinter, in the printer's device
// pixels with the origin at the top-left of the printable area.
class PrinterCanvas : public PrintCanvas {
public:
    // Makes the printer when a job starts; null (with a reason) when there is none.
    using PrinterSource = std::function<std::unique_ptr<QPrinter>(QString& error)>;

    explicit PrinterCanvas(PrinterSource source);
    // Draws on a printer someone else owns, such as a print preview's.
    explicit PrinterCanvas(QPrinter& printer);
    ~PrinterCanvas() override;

    // The system's default printer at its own resolution; `texts` word the
    // reason when there is none.
    static PrinterSource defaultPrinter(const LanguageTexts& texts);
    // The printer `info` describes; a null info is no printer.
    static PrinterSource printerFor(const QPrinterInfo& info, const LanguageTexts& texts);
    // A PDF file at `dpi` dots per inch, on the locale's default paper.
    static PrinterSource pdfFile(const QString& path, int dpi);

    std::optional<PageGeometry> begin() override;
    bool draw(const PrintOperation& op) override;
    bool end() override;
    void abort() override;
    std::string error() const override { return error_.toStdString(); }

    // True when the file at `path` is a PDF that ends with its trailer.
    static bool isWholePdf(const QString& path);

private:
    bool fail(const QString& what);
    QString printerName() const;

    PrinterSource source_;
    QPrinter* borrowed_ = nullptr;
    std::shared_ptr<QPrinter> printer_; // while a job runs; a borrowed printer is not deleted
    QPainter painter_;
    QString error_;
};

} // namespace lowband
