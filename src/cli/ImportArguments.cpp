// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ImportArguments.h"

#include "cli/CliCommandLine.h"
#include "radio/Bands.h"

namespace lowband {

// Gathers an import's arguments into one struct; the first operand and --output are read
// unchecked, so the parser must have required both.
ImportArguments importArguments(const CliCommandLine& line) {
    ImportArguments parsed{line.operands()[0], *line.value("output"), line.value("base"), std::nullopt};
    if (const std::optional<std::string> band = line.value("band")) {
        parsed.band = bandIndexFromName(*band); // checked by the parser
    }
    return parsed;
}

} // namespace lowband
