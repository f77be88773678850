#include "cli/WriteCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliCommand.h"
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

int writeCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::optional<PortAndFile> arguments = parsePortAndFile(args, "write", "", kUsage, err);
    if (!arguments) {
        return kExitUsage;
    }
    const std::string& file = arguments->file;

    const CliEnvironment environment("write", err);
    TerminalSession session(out, err, environment.texts(), environment.ports());
    RadioImage image;
    try {
        image = ChannelDataFile::load(file);
    } catch (const DataFileError& e) {
        err << "lowband-cli write: " << e.what() << std::endl;
        return kExitFailure;
    }
    // As the Write command does it: the file is shown on a screen, and the
    // image is built back from that screen.
    ScreenModel screen;
    showImage(image, screen);
    if (checkTableEmpty(screen)) {
        err << session.texts().text("MsgIsempty") << " (" << file << ')' << std::endl;
        return kExitFailure;
    }
    try {
        buildImage(screen, image);
    } catch (const std::exception& e) {
        err << "lowband-cli write: " << file << ": " << e.what() << std::endl;
        return kExitFailure;
    }

    std::unique_ptr<WriteExchange> write;
    const bool ok = session.run(
        [&](ExchangeListener& listener, SerialOpenError& error) {
            write = std::make_unique<WriteExchange>(session.scheduler(), session.port(), listener);
            return write->start(session.device(arguments->port), image, error);
        },
        WriteExchange::kProgressMaximum);
    return ok ? kExitSuccess : kExitFailure;
}

} // namespace lowband
