// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/DesktopStyle.h"

namespace lowband {

// Answers the hint for icons on dialog buttons with 0 and passes every other hint to the base
// proxy style.
int DesktopStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_DialogButtonBox_ButtonsHaveIcons) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

} // namespace lowband
