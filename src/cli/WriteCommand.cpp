#include "cli/WriteCommand.h"

#include "cli/CliFiles.h"
#include "cli/RadioSession.h"
#include "files/ChannelDataFile.h"
#include "link/WriteExchange.h"
#include "link/qt/TerminalSession.h"
#include "radio/ImageTransfer.h"

#include <ostream>

namespace lowband {

namespace {

int writeCommand(const CliCommandLine& line, std::ostream&, std::ostream& err) {
    const std::string& file = line.operands()[0];

    const CliEnvironment environment("write", err);
    TerminalSession session = radioSession(line, environment, err);
    RadioImage image;
    try {
        image = loadChannelFile(file);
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
            return write->start(session.device(*line.value("port")), image, error);
        },
        RadioImage::kLastWrittenBlock + 1);
    return ok ? kExitSuccess : kExitFailure;
}

constexpr CliOption kWriteOptions[] = {kPortOption, kQuietOption, kVerboseOption};

} // namespace

const CliCommand kWriteCommand{"write", "FILE", "write a channel data file into the radio (blocks 0..122)",
                               kWriteOptions, writeCommand};

} // namespace lowband
