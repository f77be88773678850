#include "cli/WriteCommand.h"

#include "cli/CliEnvironment.h"
#include "files/ChannelDataFile.h"
#include "link/WriteExchange.h"
#include "link/qt/TerminalSession.h"
#include "radio/ImageTransfer.h"

#include <ostream>

namespace lowband {

namespace {

constexpr const char* kUsage = "usage: lowband-cli write --port DEVICE FILE";

} // namespace

int WriteCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::string port, file;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            port = args[++i];
        } else if (file.empty() && !args[i].starts_with("-")) {
            file = args[i];
        } else {
            err << "lowband-cli write: unexpected argument \"" << args[i] << "\"\n" << kUsage << std::endl;
            return 2;
        }
    }
    if (port.empty() || file.empty()) {
        err << kUsage << std::endl;
        return 2;
    }

    const CliEnvironment environment("write", err);
    TerminalSession session(out, err, environment.texts(), environment.ports());
    RadioImage image;
    try {
        image = ChannelDataFile::load(file);
    } catch (const DataFileError& e) {
        err << "lowband-cli write: " << e.what() << std::endl;
        return 1;
    }
    // As the Write command does it: the file is shown on a screen, and the
    // image is built back from that screen.
    ScreenModel screen;
    showImage(image, screen);
    if (checkTableEmpty(screen)) {
        err << session.texts().text("MsgIsempty") << " (" << file << ')' << std::endl;
        return 1;
    }
    try {
        buildImage(screen, image);
    } catch (const std::exception& e) {
        err << "lowband-cli write: " << file << ": " << e.what() << std::endl;
        return 1;
    }

    std::unique_ptr<WriteExchange> write;
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            write = std::make_unique<WriteExchange>(session.scheduler(), session.port(), listener);
            return write->start(session.device(port), image, error);
        },
        WriteExchange::kProgressMaximum);
    return ok ? 0 : 1;
}

} // namespace lowband
