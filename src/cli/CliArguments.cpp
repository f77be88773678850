#include "cli/CliArguments.h"

#include <charconv>
#include <ostream>

namespace lowband {

std::optional<int> parseWholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<InputAndOutput> parseInputAndOutput(std::span<const std::string> args, std::string_view command,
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

std::optional<PortAndFile> parsePortAndFile(std::span<const std::string> args, std::string_view command,
                                            std::string_view fileOption, std::string_view usage,
                                            std::ostream& err) {
    PortAndFile parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--port" && hasValue) {
            parsed.port = args[++i];
        } else if (!fileOption.empty() && args[i] == fileOption && hasValue) {
            parsed.file = args[++i];
        } else if (fileOption.empty() && parsed.file.empty() && !args[i].starts_with("-")) {
            parsed.file = args[i];
        } else {
            err << "lowband-cli " << command << ": unexpected argument \"" << args[i] << "\"\n"
                << usage << std::endl;
            return std::nullopt;
        }
    }
    if (parsed.port.empty() || parsed.file.empty()) {
        err << usage << std::endl;
        return std::nullopt;
    }
    return parsed;
}

} // namespace lowband
