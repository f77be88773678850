// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/AboutDialog.h"

#include "app/qt/ToolIcons.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace lowband {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName("aboutDialog");
    setWindowTitle("About...");
    setFixedSize(383, 119);
    QFont font("Arial");
    font.setPixelSize(11); // 8 pt at 96 dpi
    setFont(font);

    glyphFrame_ = new QFrame(this);
    glyphFrame_->setObjectName("glyphFrame");
    glyphFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    glyphFrame_->setGeometry(12, 12, 36, 36);
    glyph_ = new QLabel(glyphFrame_);
    glyph_->setObjectName("glyph");
    glyph_->setGeometry(2, 2, 32, 32);
    glyph_->setPixmap(toolIcon(ToolIcon::About).pixmap(32, 32));
    glyphFrame_->hide();

    productLabel_ = new QLabel(kProductLine, this);
    productLabel_->setObjectName("productLabel");
    QFont product("Arial");
    product.setPixelSize(12);
    productLabel_->setFont(product);
    productLabel_->setGeometry(16, 40, 351, 18);

    okButton_ = new QPushButton("OK", this);
    okButton_->setObjectName("okButton");
    okButton_->setGeometry(154, 80, 75, 25);
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace lowband
