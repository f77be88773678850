// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/LinkSetup.h"
#include "link/PortList.h"
#include "settings/LanguageTexts.h"

#include <QObject>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace lowband {

// The Port menu: COM1..COM4 with their devices, the serial ports present
// (looked for each time the menu opens), then "Other port..." to type a
// device path, and Check Connection... for the connection doctor. The choice
// is kept in setup.ini and checked again at start.
class PortMenu : public QObject {
    Q_OBJECT
public:
    using Scan = std::function<std::vector<DetectedPort>()>;
    // A setup.ini that cannot be written or a device name that is none: the
    // message names the file or the name and the cause.
    using ErrorReport = std::function<void(const TextMessage& message)>;

    PortMenu(QMenu* menu, LinkSetup& setup, Scan scan, ErrorReport reportError, QWidget* dialogParent);

    void applyTexts(const LanguageTexts& texts);
    // Remembers the port ("COM1".."COM4" or a device path) and checks its item.
    void choose(const std::string& port);
    // 1..4 for COM1..COM4, 0 for a device path.
    int portNumber() const;
    // The chosen port as the status bar names it: "COM2 (/dev/ttyUSB7)", "/dev/ttyACM0".
    QString chosenDescription() const;
    // The items as they are now, the detected ports looked for again.
    void refresh();
    // How the ports present are found (tests put their own ports here).
    void setScan(Scan scan) { scan_ = std::move(scan); }

signals:
    // Another port was chosen, or the menu shows the choice again.
    void chosenChanged();

private:
    void askOtherPort();
    void checkConnection();
    void showCheck();

    QMenu* menu_;
    LinkSetup& setup_;
    Scan scan_;
    ErrorReport reportError_;
    QWidget* dialogParent_;
    std::array<QAction*, 4> comActions_{};
    QAction* detectedSeparator_;
    std::vector<QAction*> detectedActions_;
    QAction* otherSeparator_;
    QAction* otherAction_;
    QAction* checkConnectionAction_;
    LanguageTexts texts_;
    QString otherTitle_, otherPrompt_, otherText_;
    std::array<QString, 4> comTexts_; // "COM&1" .. "COM&4" in the language in force
};

} // namespace lowband
