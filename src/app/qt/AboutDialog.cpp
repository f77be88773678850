// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/AboutDialog.h"

#include "lowband/Version.h"
#include "settings/TextMessage.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lowband {
namespace {

QString qt(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The dialog keeps a reference to the texts, so they must outlive it; the locations are its own
// copy. Widgets are made before the layouts that hold them.
AboutDialog::AboutDialog(const LanguageTexts& texts, AppLocations locations, QWidget* parent)
    : QDialog(parent), texts_(texts), locations_(std::move(locations)) {
    setObjectName("aboutDialog");
    auto* icon = new QLabel(this);
    icon->setObjectName("aboutIcon");
    icon->setPixmap(QIcon(":/lowband/icon.svg").pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);
    productLabel_ = new QLabel(this);
    productLabel_->setObjectName("productLabel");
    detailsLabel_ = new QLabel(this);
    detailsLabel_->setObjectName("detailsLabel");
    // The folders can be selected and copied into a file manager.
    detailsLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Plain text keeps a "<" or "&" in a folder name from being read as markup.
    detailsLabel_->setTextFormat(Qt::PlainText);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons_->setObjectName("aboutButtons");
    // Close has the reject role, so the box emits rejected for it, not accepted.
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* texts_column = new QVBoxLayout;
    texts_column->addWidget(productLabel_);
    texts_column->addWidget(detailsLabel_);
    texts_column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(texts_column, 1);
    auto* dialog = new QVBoxLayout(this);
    dialog->addLayout(row);
    dialog->addWidget(buttons_);
    // The dialog follows its layout's size hint, so it grows or shrinks when a language switch
    // changes the texts, and the user cannot resize it.
    dialog->setSizeConstraint(QLayout::SetFixedSize);
    // Last, since it writes to the labels and the button made above.
    applyTexts();
}

// Can be called again at any time: each call reads every text anew through the reference.
void AboutDialog::applyTexts() {
    setWindowTitle(qt(texts_.text("AboutTitle")));
    QFont bold = font();
    bold.setBold(true);
    productLabel_->setFont(bold);
    productLabel_->setText(qt(texts_.text(TextMessage::of("AboutProduct", kVersion))));
    // An empty backups folder is shown as a text saying so instead of a blank path.
    const std::string backups = locations_.backupsFolder.empty() ? texts_.text("AboutNoBackups")
                                                                 : locations_.backupsFolder.string();
    detailsLabel_->setText(qt(texts_.text("AboutLicence") + "\n\n" +
                              texts_.text(TextMessage::of("AboutSettings", locations_.settingsFile.string())) +
                              "\n" + texts_.text(TextMessage::of("AboutBackups", backups))));
    // Set by hand, as the standard button's own label comes from Qt and not from these texts.
    buttons_->button(QDialogButtonBox::Close)->setText(qt(texts_.text("Bclose")));
}

} // namespace lowband
