// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindowFixture.h"
#include "testmode/ServiceRecordStore.h"
#include "testmode/qt/TestModeController.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace lowband {
namespace {

// Checks the service records action of the main window with and without stored records. Both tests
// look to the folder "service" under the test's own folder: while it holds no record the action
// ends in a message box naming it, and with a saved session it opens the dialog on that session.
class ServiceRecordsMenu : public MainWindowFixture {
protected:
    QAction* action() { return Child<QAction>(*form, "serviceRecordsAction"); }
};

TEST_F(ServiceRecordsMenu, IsInTheFileMenuAndSaysWhereRecordsGoWhileThereAreNone) {
    open();
    EXPECT_TRUE(Child<QMenu>(*form, "fileMenu")->actions().contains(action()));
    EXPECT_EQ(action()->text().toStdString(), form->texts().text("serviceRecords"));
    // The answer is queued before the trigger, because a box with no scripted answer fails the
    // test.
    prompts.answers = {PromptAnswer::Ok};
    action()->trigger();
    ASSERT_EQ(prompts.keys(), std::vector<std::string>{"ServiceNoRecords"});
    EXPECT_EQ(prompts.asked[0].detail, (dir_.path() / "service").string());
}

TEST_F(ServiceRecordsMenu, ListsTheRecordsBesideTheBackups) {
    // Saved before the window opens, so the record is already on disk when the action looks.
    ServiceSession session =
        ServiceSession::begin({0x50, 0x4C, 0x42, 0x34, 0x37, 0xF4, 0x01, 0x00}, "COM1", AlignmentValues{}, 0);
    ServiceRecordStore(dir_.path() / "service").save(session);
    open();
    action()->trigger();
    ServiceRecordsDialog* dialog = program->testMode().serviceRecordsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->shownSession()->id, session.id);
    EXPECT_EQ(Child<QTreeWidget>(*dialog, "serviceList")->topLevelItemCount(), 1);
}

} // namespace
} // namespace lowband
