// SPDX-License-Identifier: GPL-3.0-or-later
// Port > Check Connection... (offscreen) against lowband-radio on a pty, in both languages.
#include "EventLoopWait.h"
#include "RadioEmulatorProcess.h"
#include "app/qt/ConnectionDoctorDialog.h"
#include "gui/MainWindowFixture.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

namespace lowband {
namespace {

using testing::RadioEmulatorProcess;
using testing::runEventLoopUntil;

// The rows of a section of the report: check, verdict and finding.
std::vector<QStringList> sectionRows(const QTreeWidget& tree, const QString& heading) {
    // The result is empty when no section has the heading, so callers check its size before they
    // index it.
    std::vector<QStringList> rows;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* section = tree.topLevelItem(i);
        if (section->text(0) != heading) {
            continue;
        }
        for (int j = 0; j < section->childCount(); ++j) {
            const QTreeWidgetItem* row = section->child(j);
            // Only the section's direct children are taken. The text of a fix is a child of its
            // row and so does not count as a row.
            rows.push_back({row->text(0), row->text(1), row->text(2)});
        }
    }
    return rows;
}

// The texts are UTF-8 and go through QString::fromUtf8 before a comparison. The initialisers below
// follow the order of these fields.
struct LanguageCase {
    const char* language;
    const char* title;
    const char* lineName;
    const char* ok;
    const char* problem;
    const char* radioOn; // the summary, with %1 for the device
};

class DoctorDialogTest : public MainWindowFixture, public ::testing::WithParamInterface<LanguageCase> {
protected:
    ConnectionDoctorDialog* checkConnection(const std::string& port) {
        // The settings are written before the window is opened, so that it starts in the case's
        // language and with the port to check.
        writeSettings(std::string("[setup]\nFirst=1\nlanguage=") + GetParam().language +
                      "\n[link]\nPort=" + port + "\n");
        MainWindow& w = open();
        Child<QAction>(w, "checkConnectionAction")->trigger();
        auto* dialog = w.findChild<ConnectionDoctorDialog*>("connectionDoctorDialog");
        // This is an EXPECT because an ASSERT returns without a value and cannot stand in a
        // function that returns a pointer. A missing dialog gives null, which the callers must
        // assert on before they use it.
        EXPECT_NE(dialog, nullptr);
        if (dialog != nullptr) {
            EXPECT_TRUE(dialog->isVisible());
            // The checks go on while the event loop runs, so the report is complete only when
            // running() is false. The wait ends after 15 seconds at the latest.
            EXPECT_TRUE(runEventLoopUntil([&] { return !dialog->running(); }, 15000));
        }
        return dialog;
    }
};

TEST_P(DoctorDialogTest, ChecksTheChosenPortAndSaysTheRadioAnswersThere) {
    const LanguageCase& c = GetParam();
    RadioEmulatorProcess radio(LOWBAND_BIN_DIR, {});
    ConnectionDoctorDialog* dialog = checkConnection(radio.path());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.title));
    // The device path replaces the %1 of the case's summary, which stands at the end in English
    // and at the start in Chinese.
    EXPECT_EQ(dialog->summary(), QString::fromUtf8(c.radioOn).arg(QString::fromStdString(radio.path())));
    const auto* tree = Child<QTreeWidget>(*dialog, "doctorChecks");
    const std::vector<QStringList> rows = sectionRows(*tree, QString::fromStdString(radio.path()));
    // A port with a radio gets four checks. The size is asserted because rows[3], the line check,
    // is used below.
    ASSERT_EQ(rows.size(), 4u);
    for (const QStringList& row : rows) {
        EXPECT_EQ(row[1], QString::fromUtf8(c.ok)) << row.join(" | ").toStdString();
    }
    EXPECT_EQ(rows[3][0], QString::fromUtf8(c.lineName));
    EXPECT_TRUE(rows[3][2].contains("M1:35-38.9875 MHz")) << rows[3][2].toStdString();
    // A new check can be started once this one has ended.
    EXPECT_TRUE(Child<QPushButton>(*dialog, "doctorAgainButton")->isEnabled());
}

TEST_P(DoctorDialogTest, APortThatIsNotThereIsAProblemWithItsFixBelow) {
    const LanguageCase& c = GetParam();
    ConnectionDoctorDialog* dialog = checkConnection("/dev/lowband-absent");
    ASSERT_NE(dialog, nullptr);
    const auto* tree = Child<QTreeWidget>(*dialog, "doctorChecks");
    const std::vector<QStringList> rows = sectionRows(*tree, "/dev/lowband-absent");
    // An absent device gets a single row, since the further checks are not made.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1], QString::fromUtf8(c.problem));
    EXPECT_TRUE(rows[0][2].contains("/dev/lowband-absent")) << rows[0][2].toStdString();
    // Taking the first match relies on the assertion above: a row was found, so a section with
    // this heading exists. The search covers top-level items only.
    const QTreeWidgetItem* section = tree->findItems("/dev/lowband-absent", Qt::MatchExactly)[0];
    ASSERT_EQ(section->child(0)->childCount(), 1) << "the fix goes below the problem";
    // The fix has its text in the third column, the one that holds the finding in a check's row.
    EXPECT_FALSE(section->child(0)->child(0)->text(2).isEmpty());

    Child<QPushButton>(*dialog, "doctorCloseButton")->click();
    // The pointer is used after the click, so closing may hide the dialog but must not delete it
    // at once.
    EXPECT_FALSE(dialog->isVisible());
}

// The language serves as the test's name, so it must be unique among the cases.
INSTANTIATE_TEST_SUITE_P(Languages, DoctorDialogTest,
                         ::testing::Values(LanguageCase{"english", "Check Connection", "Line", "ok",
                                                        "problem", "A radio answers on %1."},
                                           LanguageCase{"chinese", "检查连接", "线路", "正常", "有问题",
                                                        "%1 上有电台应答。"}),
                         [](const auto& info) { return std::string(info.param.language); });

} // namespace
} // namespace lowband
