// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportArguments.h"

#include "cli/CliCommandLine.h"
#include "radio/Bands.h"

namespace lowband {

std::optional<ImportArguments> importArguments(const CliCommandLine& line, const CliCommand& command,
                                               std::ostream& err) {
    ImportArguments parsed{line.operands()[0], *line.value("output"), line.value("base"), std::nullopt};
    if (const std::optional<std::string> band = line.value("band")) {
        parsed.band = bandIndexFromName(*band);
        if (!parsed.band) {
            cliUsageError(command, "--band wants M1, M2, M3, M4, M5 or M6, not \"" + *band + "\".", err);
            return std::nullopt;
        }
    }
    return parsed;
}

} // namespace lowband
