// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/PortMenu.h"

#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace lowband {
namespace {

// Runs the port menu on a real setup.ini and a list of ports the test controls. The fixture writes
// the file before the test body starts. The menu tests then build a QMenu, a SettingsFile, a
// LinkSetup on that file and a PortMenu over them, trigger actions found by object name, and read
// the choice back from LinkSetup or from the menu. The last test needs no menu and asks LinkSetup
// alone.
class PortMenuTest : public ::testing::Test {
protected:
    // The folder member is already built when this body runs, so settings() has a path to give.
    // The temporary stream closes at the end of the statement, which leaves a complete file for
    // the test to read. COM1 is left out on purpose of the later checks: it has to come out as
    // /dev/ttyUSB0 without a line of its own.
    PortMenuTest() { std::ofstream(settings()) << "[ports]\nCOM2=/dev/ttyUSB7\n"; }

    std::filesystem::path settings() const { return folder.path() / "setup.ini"; }
    QAction* item(QMenu& menu, const char* name) const { return menu.findChild<QAction*>(name); }

    testing::TestFolder folder{"portmenu"};
    // The two entries cover both label forms: one with a description and a by-id path, one with
    // nothing but its device name.
    std::vector<DetectedPort> present = {
        {"/dev/ttyUSB0", "FT232R USB UART", "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"},
        {"/dev/ttyACM0", "", ""},
    };
    // Reads `present` at the time of the call, through `this`, so a test that changes the vector
    // changes what the next scan finds.
    PortMenu::Scan scan = [this] { return present; };
    PortMenu::ErrorReport noError = [](const TextMessage& message) { ADD_FAILURE() << englishText(message); };
};

TEST_F(PortMenuTest, ListsTheFourPortsThenThePortsPresentThenOtherPortThenCheckConnection) {
    QMenu menu;
    SettingsFile file(settings());
    LinkSetup setup(file);
    PortMenu ports(&menu, setup, scan, noError, nullptr);
    QStringList texts;
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) {
            texts << action->objectName() + "=" + action->text();
        }
    }
    // Eight without the separators: four numbered ports, two detected ones, the other port and the
    // connection check.
    ASSERT_EQ(texts.size(), 8);
    EXPECT_EQ(item(menu, "portAction2")->toolTip(), "/dev/ttyUSB7");
    // QMenu draws the text after a tab in the shortcut column, so the device stands to the right
    // of the port's name.
    EXPECT_TRUE(item(menu, "portAction2")->text().endsWith("\t/dev/ttyUSB7"))
        << item(menu, "portAction2")->text().toStdString();
    EXPECT_EQ(item(menu, "detectedPortAction1")->text(),
              "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0  (/dev/ttyUSB0, FT232R USB UART)");
    EXPECT_EQ(item(menu, "detectedPortAction2")->text(), "/dev/ttyACM0");
    const QList<QAction*> items = menu.actions();
    EXPECT_EQ(items[items.size() - 3]->objectName(), "otherPortAction");
    EXPECT_TRUE(items[items.size() - 2]->isSeparator());
    EXPECT_EQ(items.back()->objectName(), "checkConnectionAction");
}

TEST_F(PortMenuTest, ADetectedPortIsTheNextDeviceAndIsChosenAgainAfterARestart) {
    {
        // The inner block ends the first menu, setup and settings file before the second set is
        // built on the same setup.ini, which plays the part of a restart.
        QMenu menu;
        SettingsFile file(settings());
        LinkSetup setup(file);
        PortMenu ports(&menu, setup, scan, noError, nullptr);
        item(menu, "detectedPortAction1")->trigger();
        EXPECT_EQ(setup.portDevice(), "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
        // Port number 0 stands for a choice that is none of the numbered ports.
        EXPECT_EQ(ports.portNumber(), 0);
        EXPECT_FALSE(item(menu, "portAction1")->isChecked());
    }
    QMenu menu;
    SettingsFile file(settings());
    LinkSetup setup(file);
    PortMenu ports(&menu, setup, scan, noError, nullptr);
    EXPECT_TRUE(item(menu, "detectedPortAction1")->isChecked());
    EXPECT_EQ(setup.portDevice(), "/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
}

// Answers the Other port box once it is open, after `look` has seen it.
void answerOtherPort(const QString& path, const std::function<void(QInputDialog&)>& look) {
    // Must be called before the action is triggered: trigger() does not return until the box is
    // closed, so the answer has to come from the event loop running meanwhile. The lambda copies
    // `path` and `look` because this function has returned by then.
    QTimer::singleShot(0, [path, look] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, not the test that set the timer.
        ASSERT_NE(box, nullptr);
        look(*box);
        box->setTextValue(path);
        box->accept();
    });
}

TEST_F(PortMenuTest, ATypedPortIsCheckedOnOtherPortNamedThereAndOfferedAgain) {
    QMenu menu;
    SettingsFile file(settings());
    LinkSetup setup(file);
    PortMenu ports(&menu, setup, scan, noError, nullptr);
    int told = 0;
    QObject::connect(&ports, &PortMenu::chosenChanged, [&told] { ++told; });
    const QString path = "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0";
    answerOtherPort(path, [](QInputDialog& box) {
        EXPECT_EQ(box.textValue(), "") << "COM1 is no path to offer";
        // The text measured is shorter than the path typed here, so the box must show most of a
        // long by-id path but not all of it.
        EXPECT_GE(box.width(), box.fontMetrics().horizontalAdvance(
                                   "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial"));
    });
    item(menu, "otherPortAction")->trigger();

    EXPECT_EQ(setup.portDevice(), path.toStdString());
    // At least one signal is asked for; how many one choice sends is left open.
    EXPECT_GE(told, 1);
    EXPECT_TRUE(item(menu, "otherPortAction")->isChecked());
    EXPECT_TRUE(item(menu, "otherPortAction")->text().endsWith("\t" + path));
    for (const char* other : {"portAction1", "portAction2", "detectedPortAction1"}) {
        EXPECT_FALSE(item(menu, other)->isChecked()) << other;
    }
    EXPECT_EQ(ports.chosenDescription(), path);

    answerOtherPort("/dev/ttyS4", [&path](QInputDialog& box) { EXPECT_EQ(box.textValue(), path); });
    item(menu, "otherPortAction")->trigger();
    EXPECT_EQ(setup.portDevice(), "/dev/ttyS4");

    // Going back to a numbered port must take both the check mark and the path after the tab off
    // the other port's item.
    item(menu, "portAction2")->trigger();
    EXPECT_FALSE(item(menu, "otherPortAction")->isChecked());
    EXPECT_FALSE(item(menu, "otherPortAction")->text().contains('\t'));
    EXPECT_EQ(ports.chosenDescription(), "COM2 (/dev/ttyUSB7)");
}

TEST_F(PortMenuTest, ThePortsAreLookedForAgainWhenTheMenuOpens) {
    QMenu menu;
    SettingsFile file(settings());
    LinkSetup setup(file);
    PortMenu ports(&menu, setup, scan, noError, nullptr);
    present.pop_back();
    // Emitted by hand in place of opening the menu, since a real popup is not needed to start the
    // new scan.
    emit menu.aboutToShow();
    EXPECT_NE(item(menu, "detectedPortAction1"), nullptr);
    // An action dropped with deleteLater() stays a child of the menu, where findChild() still
    // finds it, until its deferred deletion is delivered. No event loop runs here, so the test
    // delivers it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(item(menu, "detectedPortAction2"), nullptr);
}

TEST_F(PortMenuTest, ASetupFileChangedWhileRunningCountsFromTheNextReading) {
    SettingsFile file(settings());
    LinkSetup setup(file);
    EXPECT_EQ(setup.portDevice(), "/dev/ttyUSB0");
    EXPECT_TRUE(setup.backupBeforeWrite());
    EXPECT_FALSE(setup.verifyAfterWrite());
    // Opening the stream empties the file first, so the COM2 line goes too and both link switches
    // now hold the opposite of the values just read.
    std::ofstream(settings())
        << "[ports]\nCOM1=/dev/ttyACM3\n[link]\nBackupBeforeWrite=0\nVerifyAfterWrite=1\n";
    EXPECT_EQ(setup.portDevice(), "/dev/ttyUSB0") << "one reading answers every question of an exchange";
    setup.reread();
    EXPECT_EQ(setup.portDevice(), "/dev/ttyACM3");
    EXPECT_FALSE(setup.backupBeforeWrite());
    EXPECT_TRUE(setup.verifyAfterWrite());
}

} // namespace
} // namespace lowband
