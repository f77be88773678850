#include "files/qt/FileMenuController.h"

#include "app/qt/ChannelGrid.h"
#include "app/qt/TForm1.h"
#include "files/qt/PrinterCanvas.h"
#include "files/qt/QtFileDialogs.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QLocale>

namespace lowband {

FileMenuController::FileMenuController(TForm1& form)
    : FileMenuController(form, std::make_unique<QtFileDialogs>(&form),
                         std::make_unique<PrinterCanvas>(PrinterCanvas::defaultPrinter())) {}

FileMenuController::FileMenuController(TForm1& form, std::unique_ptr<FileDialogs> dialogs,
                                       std::unique_ptr<PrintCanvas> printer)
    : QObject(&form), form_(form), dialogs_(std::move(dialogs)), printer_(std::move(printer)),
      commands_(*this, form.texts(), form.prompts(), *dialogs_, *printer_) {
    connect(form.N3, &QAction::triggered, this, &FileMenuController::N3Click);
    connect(form.N4, &QAction::triggered, this, &FileMenuController::N4Click);
    connect(form.N5, &QAction::triggered, this, &FileMenuController::N5Click);
    for (QAction* command : {form.N3, form.N4, form.N5}) {
        command->setEnabled(true);
    }
}

FileMenuController::~FileMenuController() = default;

void FileMenuController::N3Click() {
    commands_.open();
}
void FileMenuController::N4Click() {
    commands_.save();
}
void FileMenuController::N5Click() {
    commands_.print();
}

bool FileMenuController::tableEmpty() const {
    return form_.checkTableEmpty();
}
bool FileMenuController::closeCellEditors() {
    return form_.commitPendingCellEdit();
}
RadioImage& FileMenuController::image() {
    return form_.image();
}
bool FileMenuController::buildImage() {
    return form_.buildImage();
}
void FileMenuController::showImage() {
    form_.showImage();
}

PrintContent FileMenuController::printContent() const {
    const LanguageTexts& texts = form_.texts();
    auto setting = [&texts](const char* labelKey, const QComboBox* list) {
        return PrintedSetting{texts.text(labelKey), list->currentText().toStdString()};
    };
    PrintContent content;
    content.radioType = form_.CBType->currentText().toStdString();
    content.band = form_.CBFrenq->currentText().toStdString();
    content.timeOut = setting("TOT", form_.CBTTime);
    content.beep = setting("Beep", form_.CBVolue);
    content.squelch = setting("Squelch", form_.CBNoise);
    content.monitor = setting("Moni", form_.CBL);
    content.batterySave = setting("BatterySave", form_.CBPower);
    content.wideNarrow = setting("WN", form_.CBWN);
    const QAbstractItemModel* grid = form_.StrGrid->model();
    for (int row = 0; row < ChannelTable::kRows; ++row) {
        for (int column = 0; column < ChannelTable::kColumns; ++column) {
            content.table.setCell(column, row,
                                  grid->index(row, column).data(Qt::DisplayRole).toString().toStdString());
        }
    }
    content.continuationTitle = texts.text("MPrintView");
    content.printedAt = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
    return content;
}

} // namespace lowband
