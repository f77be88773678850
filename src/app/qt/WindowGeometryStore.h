// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

#include <filesystem>
#include <optional>

class QWidget;

namespace lowband {

class IniFile;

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
    // Puts the window there, kept at least at its minimum size and moved onto
    // the screen when the stored place is on none of the screens now.
    void applyTo(QWidget& window) const;
};

// Reads setup.ini again (the language switch may have written it), sets the
// window's keys and saves it. A setup.ini that cannot be read or written keeps
// its old geometry: nothing is lost but the place of the window.
void storeWindowGeometry(const QWidget& window, const std::filesystem::path& settingsFile);

} // namespace lowband
