// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/PrinterCanvas.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QPen>

namespace lowband {

// Carries out a print job in the order begin(), draw() for each operation, then end() or abort().
// begin() gets the printer, either from the source or as the borrowed one, and opens the painter
// on it; end() closes the painter and, for a PDF, checks the file on disk. Failures are kept in
// error_, which lasts until the next begin(). The printer is held only while a job runs, so one
// canvas can run several jobs in turn.
PrinterCanvas::PrinterCanvas(PrinterSource source) : source_(std::move(source)) {}

// source_ stays empty here; begin() looks at borrowed_ first and so never calls it.
PrinterCanvas::PrinterCanvas(QPrinter& printer) : borrowed_(&printer) {}

PrinterCanvas::~PrinterCanvas() {
    // A painter still active means that begin() succeeded and neither end() nor abort() followed,
    // so the job is dropped rather than finished.
    if (painter_.isActive()) {
        abort();
    }
}

PrinterCanvas::PrinterSource PrinterCanvas::defaultPrinter(const LanguageTexts& texts) {
    // The default printer is looked up when a job begins, not when the source is made. The texts
    // are captured by reference and must outlive the source.
    return [&texts](QString& error) { return printerFor(QPrinterInfo::defaultPrinter(), texts)(error); };
}

PrinterCanvas::PrinterSource PrinterCanvas::printerFor(const QPrinterInfo& info, const LanguageTexts& texts) {
    return [info, &texts](QString& error) -> std::unique_ptr<QPrinter> {
        if (info.isNull()) {
            error = QString::fromStdString(texts.text("NoDefaultPrinter"));
            return nullptr;
        }
        return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    };
}

PrinterCanvas::PrinterSource PrinterCanvas::pdfFile(const QString& path, int dpi) {
    return [path, dpi](QString&) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setResolution(dpi);
        return printer;
    };
}

QString PrinterCanvas::printerName() const {
    if (!printer_) {
        return {};
    }
    return printer_->outputFormat() == QPrinter::PdfFormat ? printer_->outputFileName()
                                                           : printer_->printerName();
}

// Returns false so that draw() can hand the result straight on. The name of the printer or PDF
// goes in front when there is one, as in "Office: could not start a new page.".
bool PrinterCanvas::fail(const QString& what) {
    const QString name = printerName();
    error_ = name.isEmpty() ? what : QStringLiteral("%1: %2").arg(name, what);
    return false;
}

std::optional<PageGeometry> PrinterCanvas::begin() {
    error_.clear();
    // The empty deleter lets a borrowed printer share the owned one's code: resetting printer_
    // then forgets it without deleting it.
    printer_ =
        borrowed_ != nullptr ? std::shared_ptr<QPrinter>(borrowed_, [](QPrinter*) {}) : source_(error_);
    if (!printer_) {
        return std::nullopt;
    }
    if (!painter_.begin(printer_.get())) {
        // fail() reads the name from printer_, so it has to run before the reset.
        fail(QStringLiteral("the printer did not accept the job."));
        printer_.reset();
        return std::nullopt;
    }
    // width() and height() are the printable area, the painter's coordinate space.
    return PageGeometry{printer_->logicalDpiX(), printer_->logicalDpiY(), printer_->width(),
                        printer_->height()};
}

bool PrinterCanvas::draw(const PrintOperation& op) {
    if (const auto* text = std::get_if<PrintText>(&op)) {
        QFont font = painter_.font();
        font.setPointSize(text->pointSize);
        // Set before the metrics are read, since the ascent depends on the size: with y 100 and an
        // ascent of 30 the baseline is 130.
        painter_.setFont(font);
        // The operation gives the text's top-left corner; QPainter wants the baseline.
        const int baseline = text->y + painter_.fontMetrics().ascent();
        painter_.drawText(QPoint(text->x, baseline), QString::fromStdString(text->text));
    } else if (const auto* line = std::get_if<PrintLine>(&op)) {
        painter_.setPen(QPen(Qt::black, line->width));
        painter_.drawLine(line->x1, line->y1, line->x2, line->y2);
    } else if (!printer_->newPage()) {
        return fail(QStringLiteral("could not start a new page."));
    }
    if (printer_->printerState() == QPrinter::Error) {
        return fail(QStringLiteral("the printer reported an error."));
    }
    return true;
}

bool PrinterCanvas::end() {
    // The painter has to end first: that completes the output, and the PDF check below reads the
    // finished file.
    const bool ended = painter_.end();
    bool failed = !ended || printer_->printerState() == QPrinter::Error;
    if (failed) {
        fail(QStringLiteral("the job could not be finished."));
    } else if (printer_->outputFormat() == QPrinter::PdfFormat && !isWholePdf(printer_->outputFileName())) {
        // Qt's PDF writer does not report a failed write: a full disk leaves a
        // file without its trailer, and only the file itself tells.
        failed = true;
        fail(QStringLiteral("the PDF was not written whole (is the disk full?)."));
    }
    printer_.reset();
    return !failed;
}

bool PrinterCanvas::isWholePdf(const QString& path) {
    QFile file(path);
    constexpr qint64 kTrailerLength = 32;
    // A file under 32 bytes is refused before the seek, whose offset would be negative. Trimming
    // drops the line break that may follow the end marker.
    if (!file.open(QIODevice::ReadOnly) || file.size() < kTrailerLength ||
        !file.seek(file.size() - kTrailerLength)) {
        return false;
    }
    return file.read(kTrailerLength).trimmed().endsWith("%%EOF");
}

void PrinterCanvas::abort() {
    if (printer_) {
        // The printer is aborted before the painter ends, so that ending the painter does not
        // complete the job. After end() both checks fail and the call does nothing.
        printer_->abort();
    }
    if (painter_.isActive()) {
        painter_.end();
    }
    printer_.reset();
}

} // namespace lowband
