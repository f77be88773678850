// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QRect>

#include <optional>

class QWidget;

namespace lowband {

class IniFile;
class SettingsFile;

// The main window's size and place between runs, in setup.ini (section
// "window": left, top, width, height of the normal geometry, and maximized).
struct WindowGeometry {
    QRect normal;
    bool maximized = false;

    // The geometry stored in `settings`; none when a value is missing or no number.
    static std::optional<WindowGeometry> read(const IniFile& settings);
    void write(IniFile& settings) const;

    // The window's geometry now.
    static WindowGeometry of(const QWidget& window);
    // Puts the window there (see placedOnScreens; the frame counts) and
    // maximizes it if it was.
    void applyTo(QWidget& window) const;
};

// Puts the window at `size` in the middle of its screen, frame and all.
void placeCentred(QWidget& window, QSize size);

// A window of `size` in the middle of `screen`, no larger than the screen and
// no smaller than `minimum`.
QRect centredOn(const QRect& screen, QSize size, QSize minimum);

// `wanted` when it lies whole on one of `screens` (their available areas);
// else its size centred on `home`: a place that would put the window off the
// screens now is not used.
QRect placedOnScreens(const QRect& wanted, QSize minimum, const QList<QRect>& screens, const QRect& home);

// Sets the window's keys in setup.ini as it is now and saves it. A setup.ini that cannot be read or written keeps
// its old geometry: nothing is lost but the place of the window.
void storeWindowGeometry(const QWidget& window, SettingsFile& settings);

} // namespace lowband
