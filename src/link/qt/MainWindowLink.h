#pragma once

#include "link/LinkWindow.h"
#include "link/PortMap.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QString>
#include <QWidget>

namespace lowband {

// The Read and Write commands' view of the main window, over its own controls
// and operations. A template on the window class, so that the window's
// library depends on the link and not the other way round.
template <class MainWindow> class MainWindowLink final : public LinkWindow {
public:
    explicit MainWindowLink(MainWindow& window) : w_(window) {}

    int PortNumber() const override { return w_.PortNumber(); }
    std::string caption() const override { return w_.caption(); }
    void BusyLockApply() override { w_.BusyLockApply(); }
    void BusyLockRelease() override { w_.BusyLockRelease(); }
    void showProgressPanel() override {
        w_.panel6->show();
        w_.panel6->raise();
    }
    void hideProgressPanel() override { w_.panel6->hide(); }
    void resetProgress(int maximum) override {
        w_.ProgressBar1->setRange(0, maximum);
        w_.ProgressBar1->setValue(0);
    }
    void setProgress(const std::string& label, int position) override {
        w_.Label9->setText(QString::fromStdString(label));
        w_.ProgressBar1->setValue(position);
    }
    void showImage() override { w_.showImage(); }
    bool channelTableEmpty() const override { return w_.checkTableEmpty(); }
    bool commitPendingCellEdit() override { return w_.commitPendingCellEdit(); }
    bool buildImage() override { return w_.buildImage(); }

    // The Port menu names the device behind each item.
    void showPortDevices(const PortMap& ports) {
        int port = PortMap::kFirstPort;
        for (QAction* item : {w_.COM11, w_.COM21, w_.COM31, w_.COM41}) {
            const QString device = QString::fromStdString(ports.device(port++));
            item->setToolTip(device);
            item->setStatusTip(device);
        }
        w_.N15->setToolTipsVisible(true);
    }

private:
    MainWindow& w_;
};

} // namespace lowband
