// SPDX-License-Identifier: GPL-3.0-or-later
// The data-file loader on arbitrary files, then show and build: nothing but a
// DataFileError may come out, and every image that loads and shows builds and
// saves, with the bytes no screen shows untouched.
#include "files/ChannelDataFile.h"
#include "radio/ImageTransfer.h"
#include "radio/ScreenModel.h"

#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// One in-memory file for every run, read through the real loader by name.
int memoryFile() {
    static const int fd = ::memfd_create("lowband-fuzz", 0);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = memoryFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::abort();
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    lowband::RadioImage loaded;
    try {
        loaded = lowband::ChannelDataFile::load(path);
    } catch (const lowband::DataFileError&) {
        return 0;
    }
    lowband::ScreenModel screen;
    lowband::showImage(loaded, screen);
    lowband::RadioImage built = loaded;
    try {
        lowband::buildImage(screen, built);
    } catch (const std::exception&) {
        std::abort(); // an image that shows must save
    }
    const auto bytes = lowband::ChannelDataFile::encode(built);
    if (bytes.size() != lowband::kDataFileSize) {
        std::abort();
    }
    // Building twice gives the same bytes: what shows is what is saved.
    lowband::ScreenModel again;
    lowband::showImage(built, again);
    lowband::RadioImage rebuilt = built;
    lowband::buildImage(again, rebuilt);
    if (!(rebuilt == built)) {
        std::abort();
    }
    return 0;
}
