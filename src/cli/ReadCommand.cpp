#include "cli/ReadCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
#include "cli/CliEnvironment.h"
#include "files/ChannelDataFile.h"
#include "link/ReadExchange.h"
#include "link/qt/TerminalSession.h"

#include <filesystem>
#include <ostream>

namespace lowband {

namespace {

constexpr const char* kUsage = "usage: lowband-cli read --port DEVICE -o FILE";

} // namespace

int readCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::optional<PortAndFile> arguments = parsePortAndFile(args, "read", "-o", kUsage, err);
    if (!arguments) {
        return kExitUsage;
    }
    const std::string& file = arguments->file;
    // Found out before the radio is read, not after.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    if (!std::filesystem::is_directory(folder)) {
        err << "lowband-cli read: " << file << ": the folder " << folder.string() << " does not exist"
            << std::endl;
        return kExitFailure;
    }

    const CliEnvironment environment("read", err);
    TerminalSession session(out, err, environment.texts(), environment.ports());
    RadioImage image;
    std::unique_ptr<ReadExchange> read;
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), image, listener);
            return read->start(session.device(arguments->port), error);
        },
        ReadExchange::kProgressMaximum);
    if (!ok) {
        return kExitFailure;
    }
    try {
        ChannelDataFile::save(file, image);
    } catch (const DataFileError& e) {
        err << "lowband-cli read: " << e.what() << std::endl;
        return kExitFailure;
    }
    out << file << std::endl;
    return kExitSuccess;
}

} // namespace lowband
