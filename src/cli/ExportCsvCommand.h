#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli export-csv FILE -o OUT.csv: the programmed channels in CHIRP's
// CSV layout; channels with no CSV form are listed on err.
int exportCsvCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace lowband
