// lowband: the desktop tool. The splash runs first; the main window is made
// only after it has closed.
//
// "--grab FILE.png" (for documentation and reviews) saves a picture of the main
// window once it is on the screen, and quits.
#include "app/qt/MainWindow.h"
#include "app/qt/QtPrompts.h"
#include "app/qt/SplashScreen.h"
#include "document/BackupStore.h"
#include "settings/AppLocations.h"
#include "settings/LanguageSetup.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include <cstdlib>
#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("lowband");

    {
        lowband::SplashScreen splash;
        splash.exec();
    }

    const std::filesystem::path programDir = QCoreApplication::applicationDirPath().toStdString();
    lowband::AppLocations locations = lowband::AppLocations::forProgramInEnvironment(programDir);
    locations.backupsFolder = lowband::BackupStore::defaultFolder(
        programDir, locations.settingsFile,
        lowband::BackupStore::dataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
    lowband::QtPrompts prompts;
    lowband::MainWindow form(prompts,
                             lowband::LanguageSetup(std::move(locations),
                                                    lowband::LanguageSetup::messagesLocaleFromEnvironment()));
    prompts.setParent(&form);
    prompts.useButtonTexts(&form.texts());
    form.show();

    // "lowband FILE.dat": the file is the document, once the window is up.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 2 && !arguments.at(1).startsWith("--")) {
        const std::string file = arguments.at(1).toStdString();
        QTimer::singleShot(0, &form, [&form, file] { form.openAtStartUp(file); });
    }
    if (const qsizetype at = arguments.indexOf("--grab"); at >= 0 && at + 1 < arguments.size()) {
        const QString file = arguments.at(at + 1);
        QTimer::singleShot(500, &form, [&form, file] {
            if (!form.grab().save(file)) {
                qCritical("Cannot write %s", qPrintable(file));
                QCoreApplication::exit(1);
                return;
            }
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
