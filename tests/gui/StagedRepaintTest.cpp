// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/StagedRepaint.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lowband {
namespace {

// Three shown widgets and the order their updates came back in.
class StagedRepaintTest : public ::testing::Test {
protected:
    // Three parts of 40 pixels fill the 120 pixel window side by side. They are its children, so
    // it deletes them. If the window is never exposed, the ASSERT keeps the test body from
    // running.
    void SetUp() override {
        window.resize(120, 40);
        for (int i = 0; i < 3; ++i) {
            parts.push_back(new QWidget(&window));
            parts.back()->setGeometry(i * 40, 0, 40, 40);
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    bool allPainting() const {
        return std::all_of(parts.begin(), parts.end(), [](const QWidget* w) { return w->updatesEnabled(); });
    }
    // Runs the event loop until every part paints again, noting the order.
    std::vector<QWidget*> releaseOrder() {
        std::vector<QWidget*> order;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                for (QWidget* part : parts) {
                    // Parts found released in the same poll are noted in creation order, each one
                    // once.
                    if (part->updatesEnabled() && std::find(order.begin(), order.end(), part) == order.end()) {
                        order.push_back(part);
                    }
                }
                return order.size() == parts.size();
            },
            2000));
        return order;
    }

    QWidget window;
    std::vector<QWidget*> parts;
    // Declared after the window, so it is destroyed before the widgets it may still hold.
    StagedRepaint staged{&window};
};

TEST_F(StagedRepaintTest, HeldWidgetsPaintAgainOneAPassInTheOrderGiven) {
    // The order given differs from creation order on purpose of the check: a release of all three
    // at once would be noted as 0, 1, 2 and fail.
    staged.hold({parts[2], parts[0], parts[1]});
    for (const QWidget* part : parts) {
        EXPECT_FALSE(part->updatesEnabled()) << "held from the call on";
    }
    EXPECT_EQ(releaseOrder(), (std::vector<QWidget*>{parts[2], parts[0], parts[1]}));
}

TEST_F(StagedRepaintTest, LetGoPaintsEveryHeldWidgetAtOnce) {
    staged.hold(parts);
    staged.letGo();
    EXPECT_TRUE(allPainting());
    QTest::qWait(20);
    EXPECT_TRUE(allPainting()) << "no turn of the timer left to undo";
}

TEST_F(StagedRepaintTest, AWidgetHeldByItsOwnerStaysHeld) {
    // Switched off before hold(), so the stage meets a widget that was already not painting.
    parts[1]->setUpdatesEnabled(false);
    staged.hold(parts);
    EXPECT_TRUE(QTest::qWaitFor([&] { return parts[0]->updatesEnabled() && parts[2]->updatesEnabled(); }, 2000));
    EXPECT_FALSE(parts[1]->updatesEnabled()) << "the stage let go of what it did not hold";
    staged.letGo();
    EXPECT_FALSE(parts[1]->updatesEnabled());
}

TEST_F(StagedRepaintTest, AWidgetDeletedWhileHeldIsPassedOver) {
    staged.hold(parts);
    delete parts[0];
    // The dead pointer must leave the list before allPainting() walks it again.
    parts.erase(parts.begin());
    EXPECT_TRUE(QTest::qWaitFor([&] { return allPainting(); }, 2000));
}

} // namespace
} // namespace lowband
