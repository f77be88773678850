// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/PrintCanvas.h"

#include <memory>
#include <string>

namespace lowband {

// What the printing library gives a program that opens it at run time:
// lowband-cli opens it only for a command that draws, so that every other
// command starts without Qt's GUI, widget and print-support libraries.
struct PdfCanvasLibrary {
    // A canvas that draws into the PDF at `path` at `dpi` dots per inch,
    // exactly as the desktop tool prints. It runs its own offscreen Qt GUI
    // application while it lives when the program has none.
    std::unique_ptr<PrintCanvas> (*pdfCanvas)(const std::string& path, int dpi);
    // The date and time now as a printout shows it: short, as the system's
    // locale writes it (LC_ALL, LC_TIME, LANG).
    std::string (*printedAt)();
};

// The library's file, and the C function in it that returns its table.
inline constexpr char kPdfCanvasLibraryFile[] = "liblowband-print.so";
inline constexpr char kPdfCanvasLibrarySymbol[] = "lowband_pdf_canvas_library";
using PdfCanvasLibraryEntry = const PdfCanvasLibrary* (*)();

} // namespace lowband
