// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/qt/QtFileDialogs.h"
#include "files/FileCommands.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace lowband {
namespace {

// Runs `step` on the modal dialog of type T once it is up: the dialogs run
// their own event loop, so the test acts from inside it.
template <typename T> void whenModal(std::function<void(T*)> step, int triesLeft = 200) {
    // Has to be called before the dialog opens, because the dialog call blocks until it is closed.
    // Each try waits 10 ms, and 200 further tries follow the first, so a dialog gets about two
    // seconds to appear before the test fails.
    QTimer::singleShot(10, [step = std::move(step), triesLeft]() mutable {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            step(modal);
        } else if (triesLeft > 0) {
            whenModal<T>(std::move(step), triesLeft - 1);
        } else {
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " appeared";
        }
    });
}

void typeNameAndAccept(QFileDialog* dialog, const QString& name) {
    // fileNameEdit is the object name inside Qt's own file dialog; a native dialog has no such
    // child.
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

class QtFileDialogsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Declared before dialogs, which receives its address, and so destroyed after it.
    QWidget window;
    QtFileDialogs dialogs{&window};
};

TEST_F(QtFileDialogsTest, SaveDialogOffersTheFilterAndAppendsTheDefaultSuffix) {
    QString filters;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        filters = dialog->nameFilters().join(";");
        // The folder is set before the name is typed, so that the bare name "channels" resolves
        // inside it and becomes channels.dat there.
        dialog->setDirectory(dir.path());
        typeNameAndAccept(dialog, "channels");
    });
    const auto chosen = dialogs.saveFileName(FileCommands::dialogRequest());
    EXPECT_EQ(filters, "hex (*.dat)");
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QString::fromStdString(*chosen), dir.filePath("channels.dat"));
}

TEST_F(QtFileDialogsTest, SaveDialogAsksBeforeReplacingAFile) {
    QFile existing(dir.filePath("old.dat"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    QString question;
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        dialog->setDirectory(dir.path());
        // Answer No to the replace question, then give up on the dialog.
        whenModal<QMessageBox>([&, dialog](QMessageBox* message) {
            question = message->text();
            message->button(QMessageBox::No)->click();
            // The file dialog is still waiting for the answer to its question at this point. The
            // zero timer puts off the reject until control is back in an event loop.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        // Comes last, because Return opens the replace question at once and the step that answers
        // it must already be waiting. The typed "old" matches old.dat only through the default
        // suffix.
        typeNameAndAccept(dialog, "old");
    });
    EXPECT_EQ(dialogs.saveFileName(FileCommands::dialogRequest()), std::nullopt);
    EXPECT_TRUE(question.contains("old.dat")) << question.toStdString();
}

TEST_F(QtFileDialogsTest, CancelGivesNoPath) {
    whenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(dialogs.openFileName(FileCommands::dialogRequest()), std::nullopt);
}

} // namespace
} // namespace lowband
