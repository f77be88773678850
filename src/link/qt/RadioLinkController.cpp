#include "link/qt/RadioLinkController.h"

namespace lowband {

RadioLinkController::RadioLinkController(ChannelScreen& screen, TransferProgress& progress,
                                         BusyLock& busyLock, PortChoice& port, Prompts& prompts,
                                         const LanguageTexts& texts)
    : commands_(scheduler_, readPort, writePort, screen, progress, busyLock, port, prompts, texts) {}

} // namespace lowband
