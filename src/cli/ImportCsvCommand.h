#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli import-csv IN.csv -o FILE [--base FILE] [--band B]: the
// channels of a CHIRP CSV typed into the channel table of --base (else of a
// new image), in its band or --band's; rows it skipped are listed on err.
int importCsvCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

extern const char* const kImportCsvCommandDetails;

} // namespace lowband
