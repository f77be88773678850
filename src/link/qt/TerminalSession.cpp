#include "link/qt/TerminalSession.h"

#include "app/AppLocations.h"
#include "app/IniFile.h"
#include "link/TerminalExchangeListener.h"

#include <QEventLoop>

#include <cstdlib>
#include <filesystem>

namespace lowband {

namespace {

int argcForApp = 1;
char programName[] = "lowband-cli";
char* argvForApp[] = {programName, nullptr};

} // namespace

TerminalSession::TerminalSession(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
    if (!QCoreApplication::instance()) {
        app_ = std::make_unique<QCoreApplication>(argcForApp, argvForApp);
    }
    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    const AppLocations locations = AppLocations::forProgram(
        programDir, AppLocations::configHome(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")),
        programDir / "../share/lowband");
    IniFile settings;
    try {
        settings = IniFile::load(locations.settingsFile);
    } catch (const IniFileError& e) {
        err_ << e.what() << " (using the default texts and ports)" << std::endl;
    }
    const std::string language = settings.readString("setup", "language", "english");
    if (const auto file = locations.languageFile(language)) {
        try {
            texts_ = LanguageTexts::fromFile(IniFile::load(*file), language);
        } catch (const IniFileError& e) {
            err_ << e.what() << " (using the default texts)" << std::endl;
        }
    }
    ports_ = PortMap::fromSettings(std::move(settings));
}

bool TerminalSession::run(const Start& start, int progressMaximum) {
    QEventLoop loop;
    TerminalExchangeListener listener(texts_, out_, err_, progressMaximum);
    listener.onEnded = [&loop] { loop.quit(); };
    SerialOpenError error;
    if (!start(listener, error)) {
        err_ << texts_.text("MsgComError") << " (" << (error.detail.empty() ? error.device : error.detail)
             << ')' << std::endl;
        return false;
    }
    if (!listener.ended()) {
        loop.exec();
    }
    return listener.succeeded();
}

} // namespace lowband
