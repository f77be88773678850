// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace lowband {

// A language file as it was shipped (lang/<name>.ini), its bytes compiled in.
struct ShippedLanguageFile {
    std::string_view name; // "english", "chinese"
    std::string_view bytes;
};

// Every shipped language file, built from lang/ when the programs are built.
std::span<const ShippedLanguageFile> shippedLanguageFiles();

} // namespace lowband
