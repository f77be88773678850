#pragma once

#include "files/FileCommands.h"
#include "files/FileDialogs.h"
#include "files/FileMenuWindow.h"
#include "files/PrintCanvas.h"

#include <QObject>

#include <memory>

namespace lowband {

class TForm1;

// The main window's Open (N3Click), Save (N4Click) and Print (N5Click): binds
// the File menu's actions, and with them the tool buttons, to the commands.
class FileMenuController : public QObject, private FileMenuWindow {
    Q_OBJECT
public:
    // The system's file dialogs over the window and its default printer.
    explicit FileMenuController(TForm1& form);
    FileMenuController(TForm1& form, std::unique_ptr<FileDialogs> dialogs,
                       std::unique_ptr<PrintCanvas> printer);
    ~FileMenuController() override;

public slots:
    void N3Click();
    void N4Click();
    void N5Click();

private:
    bool tableEmpty() const override;
    bool closeCellEditors() override;
    RadioImage& image() override;
    bool buildImage() override;
    void showImage() override;
    PrintContent printContent() const override;

    TForm1& form_;
    std::unique_ptr<FileDialogs> dialogs_;
    std::unique_ptr<PrintCanvas> printer_;
    FileCommands commands_;
};

} // namespace lowband
