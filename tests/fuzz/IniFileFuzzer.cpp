// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader and writer on arbitrary content: reading never fails, every
// section and key listed of a UTF-8 file is found again under its name in
// capitals, and a value written is read back as written, every other key's
// value unchanged (while the file stays in its encoding: a file is UTF-8 or
// GB18030 as a whole).
#include "settings/IniFile.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kSections[] = {"setup", "ports", "Msg", "cnmain"};
constexpr std::string_view kKeys[] = {"language", "COM1", "First", "MsgRead"};

std::string capitals(std::string name) {
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    lowband::IniFile file(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const std::string_view section = kSections[choice & 3];
    const std::string_view key = kKeys[(choice >> 2) & 3];
    const std::string_view otherSection = kSections[(choice >> 4) & 3];
    const std::string_view otherKey = kKeys[(choice >> 6) & 3];
    const auto otherBefore = file.value(otherSection, otherKey);
    const bool utf8Before = lowband::isValidUtf8(file.content());
    if (utf8Before) {
        for (const lowband::IniFile::SectionKeys& listed : file.sectionsAndKeys()) {
            for (const std::string& listedKey : listed.keys) {
                if (!file.value(capitals(listed.section), capitals(listedKey))) {
                    std::abort();
                }
            }
        }
    }

    const std::string written = "value-" + std::to_string(size);
    file.writeString(section, key, written);
    if (file.value(section, key) != written) {
        std::abort();
    }
    if ((otherSection != section || otherKey != key) && lowband::isValidUtf8(file.content()) == utf8Before &&
        file.value(otherSection, otherKey) != otherBefore) {
        std::abort();
    }
    return 0;
}
