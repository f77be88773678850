#pragma once

#include "app/SplashRow.h"

#include <QDialog>

class QLabel;
class QTimer;

namespace lowband {

// The start-up splash: a borderless purple strip with rounded corners whose
// row of "=" fills with ">" every 40 ms; it closes itself after the row is full.
class TFLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFLogin(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QTimer* Timer1;

public slots:
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    SplashRow row_;
};

} // namespace lowband
