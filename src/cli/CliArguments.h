#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lowband {

// A whole decimal number, nothing else ("07" is 7; "7x", "", "-" are none).
std::optional<int> parseWholeNumber(std::string_view text);

// The arguments of a conversion: one input file and "-o OUTPUT", in any order.
// A wrong command line is reported on err with the command's usage.
struct InputAndOutput {
    std::string input;
    std::string output;
};
std::optional<InputAndOutput> parseInputAndOutput(std::span<const std::string> args, std::string_view command,
                                                  std::string_view synopsis, std::ostream& err);

// The arguments of a radio transfer: "--port DEVICE" and a file, named by
// fileOption ("-o") or, with no fileOption, given alone. A wrong command line
// is reported on err with the usage line.
struct PortAndFile {
    std::string port;
    std::string file;
};
std::optional<PortAndFile> parsePortAndFile(std::span<const std::string> args, std::string_view command,
                                            std::string_view fileOption, std::string_view usage,
                                            std::ostream& err);

} // namespace lowband
