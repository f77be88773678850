#include "cli/ImportArguments.h"

#include "radio/Bands.h"

#include <ostream>

namespace lowband {
std::optional<ImportArguments> parseImportArguments(std::span<const std::string> args,
                                                    std::string_view command, std::string_view synopsis,
                                                    bool takesBand, std::ostream& err) {
    ImportArguments parsed;
    std::string wrong;
    for (std::size_t i = 0; i < args.size() && wrong.empty(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "-o" && hasValue && parsed.output.empty()) {
            parsed.output = args[++i];
        } else if (arg == "--base" && hasValue && !parsed.base) {
            parsed.base = args[++i];
        } else if (arg == "--band" && takesBand && hasValue && !parsed.band) {
            parsed.band = bandIndexFromName(args[++i]);
            if (!parsed.band) {
                wrong = "--band wants M1, M2, M3, M4, M5 or M6, not \"" + args[i] + "\"";
            }
        } else if (!arg.starts_with("-") && parsed.input.empty()) {
            parsed.input = arg;
        } else {
            wrong = "unexpected \"" + arg + "\"";
        }
    }
    if (!wrong.empty()) {
        err << "lowband-cli " << command << ": " << wrong << "\n";
    }
    if (!wrong.empty() || parsed.input.empty() || parsed.output.empty()) {
        err << "usage: lowband-cli " << command << " " << synopsis << "\n";
        return std::nullopt;
    }
    return parsed;
}

} // namespace lowband
