#include "cli/ReadCommand.h"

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

int ReadCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::string port, file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--port" || args[i] == "-o") && i + 1 < args.size()) {
            (args[i] == "--port" ? port : file) = args[i + 1];
            ++i;
        } else {
            err << "lowband-cli read: unexpected argument \"" << args[i] << "\"\n" << kUsage << std::endl;
            return 2;
        }
    }
    if (port.empty() || file.empty()) {
        err << kUsage << std::endl;
        return 2;
    }
    // Found out before the radio is read, not after.
    const std::filesystem::path folder = std::filesystem::absolute(file).parent_path();
    if (!std::filesystem::is_directory(folder)) {
        err << "lowband-cli read: " << file << ": the folder " << folder.string() << " does not exist"
            << std::endl;
        return 1;
    }

    const CliEnvironment environment("read", err);
    TerminalSession session(out, err, environment.texts(), environment.ports());
    RadioImage image;
    std::unique_ptr<ReadExchange> read;
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            read = std::make_unique<ReadExchange>(session.scheduler(), session.port(), image, listener);
            return read->start(session.device(port), error);
        },
        ReadExchange::kProgressMaximum);
    if (!ok) {
        return 1;
    }
    try {
        ChannelDataFile::save(file, image);
    } catch (const DataFileError& e) {
        err << "lowband-cli read: " << e.what() << std::endl;
        return 1;
    }
    out << file << std::endl;
    return 0;
}

} // namespace lowband
