// SPDX-License-Identifier: GPL-3.0-or-later
// Program > Program Several Radios... from the main window.
#include "MainWindowFixture.h"

#include "fleet/qt/FleetBenchController.h"
#include "radio/RadioImage.h"
#include "support/ChannelRow.h"

#include <QAction>
#include <QPushButton>

namespace lowband {
namespace {

using FleetMenu = MainWindowFixture;

// Triggers the menu item for programming several radios in a real window, then asks the fleet
// controller which dialog it holds. With no channels the trigger must end in one MsgIsempty box
// and leave dialog() null. With a channel it must open the bench on a plan whose image equals the
// document's own.
TEST_F(FleetMenu, AnEmptyTableIsRefusedAsForWrite) {
    MainWindow& w = open();
    prompts.answersByKey["MsgIsempty"] = PromptAnswer::Ok;
    Child<QAction>(w, "programFleetAction")->trigger();
    EXPECT_EQ(prompts.keys(), std::vector<std::string>{"MsgIsempty"});
    EXPECT_EQ(program->fleet().dialog(), nullptr);
}

TEST_F(FleetMenu, OpensTheBenchOverTheDocumentsChannels) {
    MainWindow& w = open();
    // Only channel 1 is filled, which is enough to get past the refusal tested above.
    testing::setChannelRow(w.screen().table, 1, {"36.50000", "36.50000", "OFF", "OFF", "NO", "NO"});
    w.showScreen();
    QAction* item = Child<QAction>(w, "programFleetAction");
    EXPECT_EQ(item->text().toStdString(), "Program &Several Radios...");
    item->trigger();
    FleetBenchDialog* bench = program->fleet().dialog();
    ASSERT_NE(bench, nullptr);
    EXPECT_TRUE(bench->isVisible());
    EXPECT_TRUE(bench->isModal());
    EXPECT_TRUE(prompts.asked.empty());
    const FleetSession::Plan& plan = bench->session().plan();
    EXPECT_EQ(plan.image, w.image()) << "the plan is the document's channels as built for a write";
    // A SHA-256 is 32 bytes, so in hex, at two digits a byte, it is 64 characters.
    EXPECT_EQ(plan.sha256.size(), 64u);
    EXPECT_TRUE(Child<QPushButton>(*bench, "fleetStart")->isDefault());
    bench->close();
}

} // namespace
} // namespace lowband
