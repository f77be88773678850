// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "link/ConnectionDoctor.h"
#include "link/qt/QtSerialControl.h"
#include "link/qt/QtStepScheduler.h"
#include "settings/LanguageTexts.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lowband {

// Port > Check Connection...: the connection doctor's report, the computer's
// checks and then each port's, a check a row with its verdict and findings and
// the fix of a problem below it. The line checks run through the event loop;
// the rows come in as each port is done. Closing the dialog stops a check.
class ConnectionDoctorDialog : public QDialog {
    Q_OBJECT
public:
    ConnectionDoctorDialog(const LanguageTexts& texts, SystemRoot root, QWidget* parent = nullptr);

    // Checks the ports again from the start.
    void check(const std::vector<std::string>& devices);

    bool running() const { return doctor_.running(); }
    // The summary line: which port has a radio, or what is being checked.
    QString summary() const;

protected:
    void done(int result) override;

private:
    // The report as it stands: the ports done, and the checks of the one under way.
    void showReport();
    void addSection(const std::string& heading, const std::vector<CheckResult>& checks);

    LanguageTexts texts_;
    QtStepScheduler scheduler_;
    QtSerialControl port_;
    ConnectionDoctor doctor_;
    std::vector<std::string> devices_;
    QLabel* summary_;
    QTreeWidget* checks_;
    QPushButton* againButton_;
};

} // namespace lowband
