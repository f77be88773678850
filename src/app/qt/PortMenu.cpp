// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/PortMenu.h"

#include "app/qt/ConnectionDoctorDialog.h"
#include "link/PortDeviceCheck.h"
#include "settings/IniFile.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

namespace lowband {
namespace {

// Fills the port menu and keeps its check marks in step with the port stored in LinkSetup. The
// constructor makes the fixed items, refresh() rebuilds the detected ones from a new scan, and
// choose() stores a port picked from an item or typed in the dialog. These paths end in
// showCheck(), which reads the chosen port back from LinkSetup, so the menu holds no second copy
// of the choice. applyTexts() supplies the labels that refresh() and showCheck() put on the items.
constexpr int kOtherPortColumns = 64;

} // namespace

PortMenu::PortMenu(QMenu* menu, LinkSetup& setup, Scan scan, ErrorReport reportError, QWidget* dialogParent)
    : QObject(menu), menu_(menu), setup_(setup), scan_(std::move(scan)), reportError_(std::move(reportError)),
      dialogParent_(dialogParent) {
    // Port numbers start at 1 and the arrays at 0, so COM1 sits in slot 0. The range from
    // kFirstPort to kLastPort has to fit the four slots.
    for (int number = PortMap::kFirstPort; number <= PortMap::kLastPort; ++number) {
        QAction* item = menu_->addAction(QString());
        item->setObjectName(QStringLiteral("portAction%1").arg(number));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, number] { choose(PortMap::portName(number)); });
        comActions_[static_cast<std::size_t>(number - 1)] = item;
    }
    detectedSeparator_ = menu_->addSeparator();
    detectedSeparator_->setObjectName("detectedPortsSeparator");
    otherSeparator_ = menu_->addSeparator();
    otherAction_ = menu_->addAction(QString());
    otherAction_->setObjectName("otherPortAction");
    otherAction_->setCheckable(true);
    connect(otherAction_, &QAction::triggered, this, &PortMenu::askOtherPort);
    menu_->addSeparator();
    checkConnectionAction_ = menu_->addAction(QString());
    checkConnectionAction_->setObjectName("checkConnectionAction");
    connect(checkConnectionAction_, &QAction::triggered, this, &PortMenu::checkConnection);
    connect(menu_, &QMenu::aboutToShow, this, &PortMenu::refresh);
    menu_->setToolTipsVisible(true);
    refresh();
}

void PortMenu::applyTexts(const LanguageTexts& texts) {
    for (int number = PortMap::kFirstPort; number <= PortMap::kLastPort; ++number) {
        comTexts_[static_cast<std::size_t>(number - 1)] =
            QString::fromStdString(texts.text("com" + std::to_string(number)));
    }
    refresh();
    otherText_ = QString::fromStdString(texts.text("otherPort"));
    checkConnectionAction_->setText(QString::fromStdString(texts.text("checkConnection")));
    texts_ = texts;
    otherTitle_ = QString::fromStdString(windowTitleText(texts.text("otherPort")));
    otherPrompt_ = QString::fromStdString(texts.text("OtherPortPrompt"));
    // The showCheck() inside refresh() above still used the former otherText_; this one puts the
    // new text on the Other port item.
    showCheck();
}

// Relies on the order of portEntries(): the fixed COM ports come first, one for each slot of
// comActions_, and everything after them is a detected port.
void PortMenu::refresh() {
    // Without a scan function the menu simply has no detected ports.
    const std::vector<PortEntry> entries =
        portEntries(setup_.ports(), scan_ ? scan_() : std::vector<DetectedPort>{});
    for (std::size_t i = 0; i < comActions_.size(); ++i) {
        const QString device = QString::fromStdString(entries[i].device);
        // The device stands in the item's second column, where a shortcut would.
        comActions_[i]->setText(comTexts_[i] + QLatin1Char('\t') + device);
        comActions_[i]->setToolTip(device);
        comActions_[i]->setStatusTip(device);
    }
    // The old items leave the menu at once but are deleted later, from the event loop. The list is
    // cleared before showCheck() runs, so it does not touch them.
    for (QAction* item : detectedActions_) {
        menu_->removeAction(item);
        item->deleteLater();
    }
    detectedActions_.clear();
    for (std::size_t i = comActions_.size(); i < entries.size(); ++i) {
        auto* item = new QAction(QString::fromStdString(entries[i].label), menu_);
        // Numbered from 1: with four COM items the first detected entry has i = 4 and becomes
        // detectedPortAction1.
        item->setObjectName(QStringLiteral("detectedPortAction%1").arg(i - comActions_.size() + 1));
        item->setCheckable(true);
        // showCheck() compares this value with the chosen port; the visible label may differ from
        // it.
        item->setData(QString::fromStdString(entries[i].port));
        item->setToolTip(QString::fromStdString(entries[i].device));
        // The lambda needs its own copy, since entries is gone when refresh() returns.
        const std::string port = entries[i].port;
        connect(item, &QAction::triggered, this, [this, port] { choose(port); });
        menu_->insertAction(otherSeparator_, item);
        detectedActions_.push_back(item);
    }
    detectedSeparator_->setVisible(!detectedActions_.empty());
    showCheck();
}

void PortMenu::choose(const std::string& port) {
    try {
        setup_.choosePort(port);
    } catch (const IniFileError& error) {
        reportError_(error.message());
    }
    // Also runs after a failed write. Qt has already toggled the clicked item, so the marks are
    // set again from what setup_ now holds.
    showCheck();
}

int PortMenu::portNumber() const {
    const std::string port = setup_.chosenPort();
    for (int number = PortMap::kFirstPort; number <= PortMap::kLastPort; ++number) {
        if (port == PortMap::portName(number)) {
            return number;
        }
    }
    return 0;
}

// Checks the item of the chosen port. If /dev/ttyACM0 is chosen and detected, its own item is
// checked and Other port shows its plain text. If the device is then gone at the next refresh, no
// item matches, and Other port is checked with the path in its second column.
void PortMenu::showCheck() {
    const std::string chosen = setup_.chosenPort();
    for (int number = PortMap::kFirstPort; number <= PortMap::kLastPort; ++number) {
        comActions_[static_cast<std::size_t>(number - 1)]->setChecked(chosen == PortMap::portName(number));
    }
    bool listed = portNumber() != 0;
    for (QAction* item : detectedActions_) {
        item->setChecked(item->data().toString().toStdString() == chosen);
        listed = listed || item->isChecked();
    }
    // A typed path is checked on Other port, which names it.
    otherAction_->setChecked(!listed);
    otherAction_->setText(listed ? otherText_ : otherText_ + QLatin1Char('\t') + QString::fromStdString(chosen));
    // Sent on each refresh as well, even when the choice is the same. A slot that calls refresh()
    // or choose() directly would come back here without end.
    emit chosenChanged();
}

QString PortMenu::chosenDescription() const {
    const std::string port = setup_.chosenPort();
    const std::string device = setup_.portDevice();
    // A typed or detected path that is its own device is named once instead of being repeated in
    // brackets.
    return QString::fromStdString(port == device ? port : port + " (" + device + ")");
}

// The chosen port first, then every other serial port on USB.
void PortMenu::checkConnection() {
    // show() returns at once, unlike exec(), so the dialog has to outlive this method. It lives on
    // the heap and deletes itself when closed.
    auto* dialog = new ConnectionDoctorDialog(texts_, SystemRoot(), dialogParent_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    dialog->show();
    dialog->check(portsToCheck(SystemRoot(), setup_.portDevice()));
}

void PortMenu::askOtherPort() {
    QInputDialog box(dialogParent_);
    box.setObjectName("otherPortDialog");
    box.setWindowTitle(otherTitle_);
    box.setLabelText(otherPrompt_);
    // The last typed path, or nothing: a COM name is no device path.
    box.setTextValue(portNumber() == 0 ? QString::fromStdString(setup_.chosenPort()) : QString());
    // Room for a by-id path without scrolling.
    box.resize(box.fontMetrics().horizontalAdvance(QLatin1Char('x')) * kOtherPortColumns, box.sizeHint().height());
    if (box.exec() != QDialog::Accepted) {
        return;
    }
    const QString path = box.textValue().trimmed();
    if (path.isEmpty()) {
        return;
    }
    // A path with a problem is reported and not stored, so the former choice stays in force.
    if (const std::optional<TextMessage> problem = portDeviceProblem(path.toStdString())) {
        reportError_(*problem);
        return;
    }
    choose(path.toStdString());
}

} // namespace lowband
