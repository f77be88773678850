#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lowband {

// The arguments of a channel-list import: IN -o FILE [--base FILE] and, where
// the command takes it, [--band M1..M6]. A wrong command line is reported on
// err with the command's usage.
struct ImportArguments {
    std::string input;
    std::string output;
    std::optional<std::string> base;
    std::optional<int> band;
};
std::optional<ImportArguments> parseImportArguments(std::span<const std::string> args,
                                                    std::string_view command, std::string_view synopsis,
                                                    bool takesBand, std::ostream& err);

} // namespace lowband
