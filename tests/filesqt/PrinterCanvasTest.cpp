// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/PrinterCanvas.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lowband {
namespace {

// Takes PrinterCanvas through one complete job to a PDF file and through two jobs that cannot
// start. A job runs from begin() over the draw() calls to end(), and the file is looked at only
// after end(). When begin() returns nothing, error() holds the reason.
QByteArray fileStart(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(5) : QByteArray();
}

TEST(PrinterCanvas, APdfPrinterReportsItsResolutionAndPrintableAreaAndWritesThePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.pdf");
    PrinterCanvas canvas(PrinterCanvas::pdfFile(path, 300));
    const auto page = canvas.begin();
    ASSERT_TRUE(page.has_value()) << canvas.error();
    EXPECT_EQ(page->dpiX, 300);
    EXPECT_EQ(page->dpiY, 300);
    // A4 or letter, upright, inside the paper's 8.27 x 11 inches
    EXPECT_GT(page->width, 7 * 300);
    // At 300 dpi the two width limits are 2100 and 2550 dots.
    EXPECT_LE(page->width, 8.5 * 300);
    EXPECT_GT(page->height, page->width);
    EXPECT_TRUE(canvas.draw(PrintText{100, 100, 20, "PGM(M1:35-38.9875 MHz)"}));
    EXPECT_TRUE(canvas.draw(PrintLine{100, 200, 2000, 200, 2}));
    EXPECT_TRUE(canvas.draw(PrintNewPage{}));
    EXPECT_TRUE(canvas.end());
    EXPECT_EQ(fileStart(path), "%PDF-");
}

TEST(PrinterCanvas, APrinterThatCannotStartTheJobIsReportedByName) {
    QTemporaryDir dir;
    // The folder is never created, so the PDF cannot be opened for writing.
    const QString path = dir.filePath("missing-folder/page.pdf");
    PrinterCanvas canvas(PrinterCanvas::pdfFile(path, 600));
    EXPECT_EQ(canvas.begin(), std::nullopt);
    EXPECT_NE(canvas.error().find(path.toStdString()), std::string::npos) << canvas.error();
}

TEST(PrinterCanvas, NoPrinterStartsNoJobAndSaysSoInTheLanguageInForce) {
    LanguageTexts texts;
    texts.set("NoDefaultPrinter", "没有设置默认打印机。");
    // A default-constructed QPrinterInfo stands for no printer. The text set above must come back
    // unchanged from error().
    PrinterCanvas canvas(PrinterCanvas::printerFor(QPrinterInfo(), texts));
    EXPECT_EQ(canvas.begin(), std::nullopt);
    EXPECT_EQ(canvas.error(), "没有设置默认打印机。");
}

} // namespace
} // namespace lowband
