// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/ChannelDocument.h"
#include "files/BackupStore.h"
#include "link/LinkSetup.h"
#include "settings/LanguageSetup.h"
#include "settings/Prompts.h"

#include <memory>

namespace lowband {

class DocumentController;
class FileMenuController;
class FleetBenchController;
class MainWindow;
class PortMenu;
class RadioLinkController;
class TestModeController;

// The desktop program's parts for one run, built and wired here once: the main
// window (the views), the port choice of the Port menu, the controllers of the
// radio link, the files, test mode, the document and the fleet bench, and the
// backup store they share.
class DesktopApplication {
public:
    DesktopApplication(Prompts& prompts, LanguageSetup languageSetup);
    ~DesktopApplication();
    DesktopApplication(const DesktopApplication&) = delete;
    DesktopApplication& operator=(const DesktopApplication&) = delete;

    MainWindow& window() { return *window_; }
    RadioLinkController& radioLink() { return *link_; }
    FileMenuController& fileMenu() { return *files_; }
    TestModeController& testMode() { return *testMode_; }
    DocumentController& documents() { return *documents_; }
    FleetBenchController& fleet() { return *fleet_; }
    ChannelDocument& document() { return document_; }

private:
    // What the window shows and sets, then the window: the controllers hold
    // on to them and go first. setup.ini is read once here, for every part.
    SettingsFile settings_;
    LinkSetup linkSetup_;
    ChannelDocument document_;
    std::unique_ptr<MainWindow> window_;
    const BackupStore backups_;
    std::unique_ptr<PortMenu> ports_;
    std::unique_ptr<RadioLinkController> link_;
    std::unique_ptr<FileMenuController> files_;
    std::unique_ptr<TestModeController> testMode_;
    std::unique_ptr<DocumentController> documents_;
    std::unique_ptr<FleetBenchController> fleet_;
};

} // namespace lowband
