// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/DesktopApplication.h"

#include "app/qt/DifferencesDialog.h"
#include "app/qt/DocumentController.h"
#include "app/qt/MainWindow.h"
#include "app/qt/PortMenu.h"
#include "files/qt/FileMenuController.h"
#include "fleet/qt/FleetBenchController.h"
#include "link/SerialPortScan.h"
#include "link/qt/RadioLinkController.h"
#include "settings/ServiceSetting.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/qt/TestModeController.h"

#include <QTimer>

namespace lowband {

// Builds the window and the controllers and connects them to each other. The settings file's path
// is read from languageSetup before that is moved into the window; later steps therefore ask the
// window for the locations. The window is passed several times to some controllers, once for each
// role it plays for them. They are attached to it when all exist, and an unfinished write is
// offered from the event loop.
DesktopApplication::DesktopApplication(Prompts& prompts, LanguageSetup languageSetup)
    : settings_(languageSetup.locations().settingsFile), linkSetup_(settings_),
      window_(std::make_unique<MainWindow>(prompts, std::move(languageSetup), settings_, document_, linkSetup_)),
      backups_(window_->locations().backupsFolder) {
    MainWindow& window = *window_;
    const AppLocations& where = window.locations();

    ports_ = std::make_unique<PortMenu>(
        window.portsMenu(), linkSetup_, [] { return detectedSerialPorts(SystemRoot()); },
        [&window](const TextMessage& message) { window.showSystemError(window.texts().text(message)); },
        &window);
    ports_->setObjectName("portList");
    link_ = std::make_unique<RadioLinkController>(window, window, window, window, prompts, window.texts(),
                                                  linkSetup_, backups_);
    files_ = std::make_unique<FileMenuController>(window, window.texts(), prompts, &window);
    testMode_ = std::make_unique<TestModeController>(&window, window, window, window, window, window.texts(),
                                                     prompts, serviceStringSetting(settings_.ini()));
    // An empty path means there is no folder to record in, and test mode is then left without one.
    if (const std::filesystem::path records = ServiceRecordStore::folderBeside(where.backupsFolder);
        !records.empty()) {
        testMode_->recordServiceIn(records);
    }
    // Takes the file controller by reference, so files_ must exist by now.
    documents_ = std::make_unique<DocumentController>(document_, window, *files_, prompts,
                                                      window.texts(), settings_, backups_, &window);
    // The function is asked for the path when needed, so it follows the document as files are
    // opened and saved; without a file it gives an empty path.
    fleet_ = std::make_unique<FleetBenchController>(
        window, window, prompts, window.texts(), backups_,
        [this] { return document_.source().hasFile() ? document_.source().file : std::filesystem::path(); },
        &window);
    // Dereferences all six pointers, so it has to come after the last of them is built.
    window.attach({*ports_, *link_, *files_, *testMode_, *documents_, *fleet_});
    link_->keepUnfinishedWrites(where.unfinishedWriteFile);
    link_->showDifferencesIn([&window](const std::string& summary, const std::vector<DifferenceRow>& rows) {
        // exec() returns only when the dialog is closed, so a local dialog and borrowed rows are
        // enough.
        DifferencesDialog dialog(window.texts(), &window);
        dialog.showRows(summary, rows);
        dialog.exec();
    });
    // Asked once the window is shown: a write the last run left unfinished.
    QTimer::singleShot(0, &window, [this] {
        link_->offerUnfinishedWrite([this](const auto& backup) { window_->openAtStartUp(backup.string()); });
    });
}

// Defined here because the header only declares the classes that the unique_ptr members delete.
// Members go in reverse order, the controllers before the window; a QObject child such as the
// DocumentController leaves its parent when deleted, so the window does not delete it again.
DesktopApplication::~DesktopApplication() = default;

} // namespace lowband
