#include "emulator/MemoryFile.h"

#include "files/ChannelDataFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace lowband {

RadioImage MemoryFile::load(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::file_size(path, error) != RadioImage::kSize) {
        return ChannelDataFile::load(path);
    }
    std::ifstream file(path, std::ios::binary);
    RadioImage memory;
    if (!file.read(reinterpret_cast<char*>(memory.bytes().data()), RadioImage::kSize)) {
        throw std::runtime_error("\"" + path.string() + "\": cannot read the file: " + std::strerror(errno));
    }
    return memory;
}

} // namespace lowband
