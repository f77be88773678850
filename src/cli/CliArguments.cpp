#include "cli/CliArguments.h"

#include <charconv>
#include <ostream>

namespace lowband {

std::optional<int> ParseWholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<InputAndOutput> ParseInputAndOutput(std::span<const std::string> args, std::string_view command,
                                                  std::string_view synopsis, std::ostream& err) {
    InputAndOutput files;
    bool wrong = false;
    for (std::size_t i = 0; i < args.size() && !wrong; ++i) {
        if (args[i] == "-o" && i + 1 < args.size() && files.output.empty()) {
            files.output = args[++i];
        } else if (!args[i].starts_with("-") && files.input.empty()) {
            files.input = args[i];
        } else {
            err << "lowband-cli " << command << ": unexpected \"" << args[i] << "\"\n";
            wrong = true;
        }
    }
    if (wrong || files.input.empty() || files.output.empty()) {
        err << "usage: lowband-cli " << command << " " << synopsis << "\n";
        return std::nullopt;
    }
    return files;
}

} // namespace lowband
