// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/qt/ChannelGrid.h"
#include "app/qt/DesktopApplication.h"
#include "app/qt/MainWindow.h"
#include "settings/LanguageSetup.h"
#include "support/Child.h"
#include "support/ScriptedPrompts.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>

namespace lowband {

using testing::Child;

// A main window on the offscreen platform with scripted message boxes, its
// setup.ini in a fresh folder and the shipped language files.
class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { writeSettings("[setup]\nFirst=1\nlanguage=english\n"); }
    void TearDown() override { closeWindow(); }
    // The run ends: the window and its controllers go.
    void closeWindow() {
        program.reset();
        form = nullptr;
    }

    void writeSettings(const std::string& content) const {
        std::ofstream(settingsFile(), std::ios::binary | std::ios::trunc) << content;
    }
    std::filesystem::path settingsFile() const { return dir_.path() / "setup.ini"; }

    AppLocations locations() const {
        AppLocations where;
        where.settingsFile = settingsFile();
        where.languageDirs = {LOWBAND_BIN_DIR};
        where.backupsFolder = dir_.path() / "backups";
        return where;
    }

    MainWindow& open(AppLocations where) {
        program =
            std::make_unique<DesktopApplication>(prompts, LanguageSetup(std::move(where), "en_US.UTF-8"));
        form = &program->window();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return *form;
    }
    MainWindow& open() { return open(locations()); }

    ChannelGrid* grid() const { return Child<ChannelGrid>(*form, "channelGrid"); }
    const std::string& cell(int column, int row) const { return form->screen().table.cell(column, row); }
    QString shownCell(int column, int row) const {
        return grid()->model()->index(row, column).data().toString();
    }
    QModelIndex current() const { return grid()->currentIndex(); }

    // A mouse click on a cell of the grid.
    void clickCell(int column, int row) {
        const QRect rect = grid()->cellRect(column, row);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // Keys as a user types them: each goes to whatever has the focus then.
    static void type(const QString& text) {
        for (QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
    }
    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // Opens a list's drop-down, moves to an item and takes it with Enter.
    static void pick(QComboBox* list, int index) {
        list->showPopup();
        QAbstractItemView* view = list->view();
        view->setCurrentIndex(view->model()->index(index, 0));
        QTest::keyClick(view, Qt::Key_Return);
        // The closed drop-down hands activation and focus back to the list's
        // window, as on a desktop (the offscreen platform leaves that to us).
        QApplication::processEvents();
        QApplication::setActiveWindow(list->window());
        if (QApplication::focusWidget() == nullptr && list->isVisible()) {
            list->setFocus(Qt::PopupFocusReason);
        }
    }

    testing::TestFolder dir_{"lowband-gui"};
    testing::ScriptedPrompts prompts;
    std::unique_ptr<DesktopApplication> program;
    MainWindow* form = nullptr;
};

} // namespace lowband
