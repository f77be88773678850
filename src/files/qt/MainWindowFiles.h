#pragma once

#include "files/FileMenuWindow.h"
#include "radio/ScreenModel.h"
#include "settings/LanguageTexts.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDateTime>
#include <QLocale>

namespace lowband {

// The File menu commands' view of the main window, over its own controls and
// operations. A template on the window class, so that the window's library
// depends on the files area and not the other way round.
template <class MainWindow> class MainWindowFiles final : public FileMenuWindow {
public:
    explicit MainWindowFiles(MainWindow& window) : w_(window) {}

    bool tableEmpty() const override { return w_.checkTableEmpty(); }
    bool closeCellEditors() override { return w_.commitPendingCellEdit(); }
    RadioImage& image() override { return w_.image(); }
    bool buildImage() override { return w_.buildImage(); }
    void showImage() override { w_.showImage(); }

    // What the window displays: the lists' texts, every grid cell, the labels.
    PrintContent printContent() const override {
        const LanguageTexts& texts = w_.texts();
        auto setting = [&texts](const char* labelKey, const QComboBox* list) {
            return PrintedSetting{texts.text(labelKey), list->currentText().toStdString()};
        };
        PrintContent content;
        content.radioType = w_.CBType->currentText().toStdString();
        content.band = w_.CBFrenq->currentText().toStdString();
        content.timeOut = setting("TOT", w_.CBTTime);
        content.beep = setting("Beep", w_.CBVolue);
        content.squelch = setting("Squelch", w_.CBNoise);
        content.monitor = setting("Moni", w_.CBL);
        content.batterySave = setting("BatterySave", w_.CBPower);
        content.wideNarrow = setting("WN", w_.CBWN);
        const QAbstractItemModel* grid = w_.StrGrid->model();
        for (int row = 0; row < ChannelTable::kRows; ++row) {
            for (int column = 0; column < ChannelTable::kColumns; ++column) {
                content.table.setCell(column, row, grid->index(row, column).data().toString().toStdString());
            }
        }
        content.continuationTitle = texts.text("MPrintView");
        content.printedAt =
            QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat).toStdString();
        return content;
    }

private:
    MainWindow& w_;
};

} // namespace lowband
