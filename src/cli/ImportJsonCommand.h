#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace lowband {

// lowband-cli import-json IN.json -o FILE [--base FILE]: a channel document
// as show --json writes it stored into --base (else a new image); a document
// with any value it cannot store is refused whole.
int importJsonCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

extern const char* const kImportJsonCommandDetails;

} // namespace lowband
