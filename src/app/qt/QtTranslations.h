// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <string_view>

namespace lowband {

// Qt's own texts (standard buttons, file dialogs, serial port errors) in the
// language in force: the catalogues of the Chinese translation are looked for
// beside the program (a portable copy), in its "translations" folder, then
// where Qt is installed. English needs none: Qt's texts are English.
class QtTranslations {
public:
    QtTranslations();
    ~QtTranslations();
    QtTranslations(const QtTranslations&) = delete;
    QtTranslations& operator=(const QtTranslations&) = delete;

    // Installs the catalogues of `languageName` ("chinese", "english", or a
    // file name of another language) in place of those installed before.
    void apply(std::string_view languageName);

    // The locale whose Qt catalogues serve a language; empty for none.
    static QString localeOf(std::string_view languageName);
    // Where the catalogues are looked for, in order.
    static QStringList searchFolders();

    bool installed() const { return !installed_.isEmpty(); }

private:
    void removeInstalled();

    QTranslator base_;
    QTranslator serialPort_;
    QList<QTranslator*> installed_;
};

} // namespace lowband
