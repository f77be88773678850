// SPDX-License-Identifier: GPL-3.0-or-later
// The printing library opened at run time (liblowband-print.so): the PDF
// canvas on QPrinter, with the Qt GUI, widget and print-support libraries
// that only it needs.
#include "files/PdfCanvasLibrary.h"
#include "files/qt/PrinterCanvas.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>

namespace lowband {
namespace {

// Qt draws text only with a GUI application; a terminal has no display, so
// it draws offscreen.
std::unique_ptr<QGuiApplication> guiApplication() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static int argc = 1;
    static char name[] = "lowband-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The PDF printer canvas and the application it draws in, which outlives it.
class PdfFileCanvas final : public PrintCanvas {
public:
    PdfFileCanvas(const std::string& path, int dpi)
        : application_(guiApplication()), canvas_(PrinterCanvas::pdfFile(QFile::decodeName(path.c_str()), dpi)) {}

    std::optional<PageGeometry> begin() override { return canvas_.begin(); }
    bool draw(const PrintOperation& op) override { return canvas_.draw(op); }
    bool end() override { return canvas_.end(); }
    void abort() override { canvas_.abort(); }
    std::string error() const override { return canvas_.error(); }

private:
    std::unique_ptr<QGuiApplication> application_;
    PrinterCanvas canvas_;
};

std::unique_ptr<PrintCanvas> pdfCanvas(const std::string& path, int dpi) {
    return std::make_unique<PdfFileCanvas>(path, dpi);
}

std::string printedAt() {
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
}

constexpr PdfCanvasLibrary kLibrary{pdfCanvas, printedAt};

} // namespace
} // namespace lowband

extern "C" __attribute__((visibility("default"))) const lowband::PdfCanvasLibrary* lowband_pdf_canvas_library() {
    return &lowband::kLibrary;
}
