// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace lowband {

// A text of the newer commands, with its English and Chinese wording built
// in: a language file from before these commands still gets them in its
// language. A file that has the key overrides the built-in wording.
struct BuiltInText {
    std::string_view section; // of the language file: cnMenu, cnmain, Msg
    std::string_view key;
    std::string_view english;
    std::string_view chinese;

    // The wording for the language file `languageName` ("chinese", else English).
    std::string_view in(std::string_view languageName) const {
        return languageName == "chinese" ? chinese : english;
    }
};

std::span<const BuiltInText> builtInTexts();

// The built-in text of a key, or nullptr.
const BuiltInText* findBuiltInText(std::string_view key);

} // namespace lowband
