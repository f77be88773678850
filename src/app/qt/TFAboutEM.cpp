/*
 * Builds a small modal-style box of fixed size with a product line and an OK button, which closes
 * it as accepted.
 */
#include "app/qt/TFAboutEM.h"

#include "app/qt/ToolGlyphs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace lowband {

// CustomizeWindowHint turns off the default title bar parts, so the box has just the title, system
// menu and close button named here.
TFAboutEM::TFAboutEM(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("FAboutEM");
    setWindowTitle("About...");
    setFixedSize(383, 119);
    QFont font("Arial");
    font.setPixelSize(11); // Arial 8 pt
    setFont(font);

    Panel3 = new QFrame(this);
    Panel3->setObjectName("Panel3");
    Panel3->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel3->setGeometry(12, 12, 36, 36);
    Image1 = new QLabel(Panel3);
    Image1->setObjectName("Image1");
    Image1->setGeometry(2, 2, 32, 32);
    Image1->setPixmap(ToolGlyphs::drawn(ToolGlyph::About).scaled(32, 32));
    // The picture is a child of this frame, so hiding the frame hides both.
    Panel3->hide();

    Label2 = new QLabel(kProductLine, this);
    Label2->setObjectName("Label2");
    QFont product("Arial");
    product.setPixelSize(12);
    Label2->setFont(product);
    Label2->setGeometry(16, 40, 351, 18);

    Button1 = new QPushButton("OK", this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(154, 80, 75, 25);
    // As the default button it also answers Enter.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFAboutEM::Button1Click);
}

void TFAboutEM::Button1Click() {
    accept();
}

} // namespace lowband
