// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PrintingLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace lowband {

// Opens the drawing library on the first call and hands out the same object afterwards. Two
// folders are tried in turn while the loader's reasons are collected for the exception. Only a
// success is remembered, so a later call after a failure tries again, and programDir no longer
// matters once one has succeeded.
const PdfCanvasLibrary& printingLibrary(const std::filesystem::path& programDir) {
    static const PdfCanvasLibrary* opened = nullptr;
    if (opened != nullptr) {
        return *opened;
    }
    std::string reasons; // the loader's, each naming its file
    for (const std::filesystem::path& folder :
         {programDir, programDir / LOWBAND_PRINTING_LIBRARY_DIR}) {
        const std::filesystem::path file = (folder / kPdfCanvasLibraryFile).lexically_normal();
        // RTLD_NOW makes unresolved symbols fail here, while the next folder can still be tried.
        void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            reasons += (reasons.empty() ? "" : "; ") + std::string(::dlerror());
            continue;
        }
        const auto entry = reinterpret_cast<PdfCanvasLibraryEntry>(::dlsym(handle, kPdfCanvasLibrarySymbol));
        if (entry == nullptr) {
            reasons += (reasons.empty() ? "" : "; ") + std::string(::dlerror());
            ::dlclose(handle);
            continue;
        }
        // The handle is not closed on this path, because the returned object needs the library to
        // stay loaded.
        opened = entry();
        return *opened;
    }
    throw std::runtime_error("cannot open the printing library: " + reasons);
}

} // namespace lowband
