#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace lowband {

// The small about box: the product line and OK. Its texts are fixed.
class TFAboutEM : public QDialog {
    Q_OBJECT
public:
    explicit TFAboutEM(QWidget* parent = nullptr);

    QLabel* Label2;
    QFrame* Panel3;
    QLabel* Image1;
    QPushButton* Button1;

    static constexpr const char* kProductLine = "Lowband 0.1 - programming tool for LB47V low-VHF FM radios";

public slots:
    void Button1Click();
};

} // namespace lowband
