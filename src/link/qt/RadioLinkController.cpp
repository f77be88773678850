#include "link/qt/RadioLinkController.h"

#include "settings/IniFile.h"

namespace lowband {

namespace {

PortMap portsOf(const std::filesystem::path& settingsFile) {
    try {
        return PortMap::fromSettings(IniFile::load(settingsFile));
    } catch (const IniFileError&) {
        return PortMap();
    }
}

} // namespace

RadioLinkController::RadioLinkController(LinkWindow& window, RadioImage& image, Prompts& prompts,
                                         const LanguageTexts& texts,
                                         const std::filesystem::path& settingsFile)
    : commands_(scheduler_, mscomm, mscomm1, image, prompts, texts, window, portsOf(settingsFile)) {}

} // namespace lowband
