// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/DesktopApplication.h"

#include "app/qt/DocumentController.h"
#include "app/qt/MainWindow.h"
#include "document/BackupStore.h"
#include "files/qt/FileMenuController.h"
#include "link/qt/RadioLinkController.h"
#include "settings/IniFile.h"
#include "settings/ServiceSetting.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/qt/TestModeController.h"

namespace lowband {

namespace {

// Where reads, and the reads before a write, are kept.
std::filesystem::path backupsFolder(const AppLocations& where) {
    return where.backupsFolder.empty() ? where.settingsFile.parent_path() / "backups" : where.backupsFolder;
}

} // namespace

DesktopApplication::DesktopApplication(Prompts& prompts, LanguageSetup languageSetup)
    : window_(std::make_unique<MainWindow>(prompts, std::move(languageSetup))) {
    MainWindow& window = *window_;
    const AppLocations& where = window.locations();
    const BackupStore backups(backupsFolder(where));
    // setup.ini as the window's start left it; one that cannot be read gives the defaults.
    const IniFile settings = IniFile::loadOrEmpty(where.settingsFile);

    link_ = std::make_unique<RadioLinkController>(window, window, window, window, prompts, window.texts(),
                                                  window.linkSetup(), backups);
    files_ = std::make_unique<FileMenuController>(window, window.texts(), prompts, &window);
    testMode_ = std::make_unique<TestModeController>(&window, window, window, window, window, window.texts(),
                                                     prompts, serviceStringSetting(settings));
    testMode_->recordServiceIn(ServiceRecordStore::folderBeside(backups.folder()));
    documents_ = std::make_unique<DocumentController>(window.document(), window, *files_, prompts,
                                                      window.texts(), where.settingsFile, backups, &window);
    window.attach({*link_, *files_, *testMode_, *documents_});
}

DesktopApplication::~DesktopApplication() = default;

} // namespace lowband
