// SPDX-License-Identifier: GPL-3.0-or-later
// Test main for programs with widgets: a QApplication on the offscreen
// platform unless the caller chose another one (Xvfb for screenshots).
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
