#pragma once

#include <QWidget>

class QToolButton;

namespace lowband {

// A vertical up-down control with no associated field: two arrow buttons that
// announce a step before anything moves. The value lives with whoever steps
// it. With the focus, the Up and Down keys step as the arrows do.
class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget* parent = nullptr);

    QToolButton* upButton() const { return up_; }

signals:
    // +1 for the up arrow, -1 for the down arrow.
    void changing(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

} // namespace lowband
