// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace lowband {

QtTranslations::QtTranslations() = default;

// The application keeps bare pointers to base_ and serialPort_, so they are taken out before these
// members go.
QtTranslations::~QtTranslations() {
    removeInstalled();
}

QString QtTranslations::localeOf(std::string_view languageName) {
    return languageName == "chinese" ? QStringLiteral("zh_CN") : QString();
}

QStringList QtTranslations::searchFolders() {
    const QString programDir = QCoreApplication::applicationDirPath();
    return {programDir, programDir + QStringLiteral("/translations"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
}

void QtTranslations::apply(std::string_view languageName) {
    // Done before the locale is known, so that a change to a language without catalogues brings
    // back Qt's English texts.
    removeInstalled();
    const QString locale = localeOf(languageName);
    if (locale.isEmpty()) {
        return;
    }
    for (auto [translator, catalogue] : {std::pair{&base_, QStringLiteral("qtbase_")},
                                         std::pair{&serialPort_, QStringLiteral("qtserialport_")}}) {
        for (const QString& folder : searchFolders()) {
            // Loads "qtbase_zh_CN", for example, from the first folder that has it. Each catalogue
            // is searched for on its own, so the two may come from different folders, and one that
            // is not found is left out of installed_.
            if (translator->load(catalogue + locale, folder)) {
                QCoreApplication::installTranslator(translator);
                installed_.append(translator);
                break;
            }
        }
    }
}

void QtTranslations::removeInstalled() {
    for (QTranslator* translator : installed_) {
        QCoreApplication::removeTranslator(translator);
    }
    installed_.clear();
}

} // namespace lowband
