#pragma once

#include "link/PortMap.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"
#include "settings/IniFile.h"
#include "settings/ServiceSetting.h"
#include "testmode/qt/TestModeController.h"

#include <QAction>
#include <QComboBox>
#include <QToolBar>

#include <filesystem>

namespace lowband {

// The main window's test commands on their own serial control (MSComm2) and
// step timers. A template on the window class, so that the window's library
// depends on test mode and not the other way round.
template <class MainWindow> class MainWindowTestMode {
public:
    // The Port menu's devices and the ServiceString come from setup.ini; a file
    // that cannot be read leaves the defaults (initlanguage has said why).
    explicit MainWindowTestMode(MainWindow& window)
        : settings_(loadSettings(window.locations().settingsFile)), ports_(PortMap::fromSettings(settings_)),
          controller_(&window, host(window), window.image(), window.texts(), window.prompts(), scheduler_,
                      MSComm2, ServiceStringSetting(settings_)) {}

    void N13Click() { controller_.N13Click(); }
    void N14Click() { controller_.N14Click(); }

    QtSerialControl MSComm2;

private:
    static IniFile loadSettings(const std::filesystem::path& file) {
        try {
            return IniFile::load(file);
        } catch (const IniFileError&) {
            return IniFile();
        }
    }

    TestModeHost host(MainWindow& w) {
        return {
            [&w] { return w.RadioWasRead(); },
            [&w] { return w.caption(); },
            [&w](bool on) { w.ToolBar1->setEnabled(on); },
            [&w] {
                bool ok = false;
                const int limit = w.ComboBox2->currentText().toInt(&ok);
                return ok ? limit : 230;
            },
            [this, &w] { return ports_.device(w.PortNumber()); },
            [&w] { return w.CBFrenq->currentText().toStdString(); },
            [&w] { return w.bandLowEdgeText(); },
        };
    }

    IniFile settings_;
    PortMap ports_;
    QtStepScheduler scheduler_;
    TestModeController controller_;
};

} // namespace lowband
