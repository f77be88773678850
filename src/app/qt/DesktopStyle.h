// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace lowband {

// The platform's style with the one habit of today's desktops it may lack:
// dialog buttons carry words, no stock pictures (a green tick on OK, a red
// cross on Cancel). Message box icons stay the style's own.
class DesktopStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

} // namespace lowband
