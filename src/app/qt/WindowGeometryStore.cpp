// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/WindowGeometryStore.h"

#include "settings/SettingsFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <charconv>
#include <string>

namespace lowband {

namespace {

// Keeps the window's place between runs as plain numbers in one section of the settings, and puts
// the window back only where it fits on a screen. Saving goes from of() through write() inside a
// settings change; restoring goes from read() to applyTo(), which measures the room on each screen
// and lets placedOnScreens() decide. The two functions that work on rectangles alone touch no
// window, so the placing rules can be followed without one.
constexpr std::string_view kSection = "window";

// The whole text must be a number that fits an int: "12px", an empty value or an overflowing one
// counts as missing, while "-5" is taken.
std::optional<int> readNumber(const IniFile& settings, std::string_view key) {
    const std::optional<std::string> text = settings.value(kSection, key);
    if (!text) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) {
        return std::nullopt;
    }
    return value;
}

// The room a screen leaves for the window's own area: its frame stays on the screen too.
QRect roomOn(const QScreen& screen, const QWidget& window) {
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // Each margin is the width of the frame on that side: with the frame's top at 100 and the
    // inner top at 130, 30 pixels come off the top of the screen's area.
    return screen.availableGeometry().marginsRemoved(
        QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                 outer.bottom() - inner.bottom()));
}

} // namespace

std::optional<WindowGeometry> WindowGeometry::read(const IniFile& settings) {
    const auto left = readNumber(settings, "left");
    const auto top = readNumber(settings, "top");
    const auto width = readNumber(settings, "width");
    const auto height = readNumber(settings, "height");
    // Left and top may be negative, as on a screen to the left of the primary one; only the size
    // has to be positive.
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
    // A missing or unreadable "maximized" does not spoil the rest: an empty optional never equals
    // 1, so the window counts as not maximized.
    return WindowGeometry{QRect(*left, *top, *width, *height), readNumber(settings, "maximized") == 1};
}

void WindowGeometry::write(IniFile& settings) const {
    settings.writeString(kSection, "left", std::to_string(normal.left()));
    settings.writeString(kSection, "top", std::to_string(normal.top()));
    settings.writeString(kSection, "width", std::to_string(normal.width()));
    settings.writeString(kSection, "height", std::to_string(normal.height()));
    settings.writeString(kSection, "maximized", maximized ? "1" : "0");
}

WindowGeometry WindowGeometry::of(const QWidget& window) {
    // A maximized window's own geometry is the maximized area; the normal one is kept so that the
    // window has a size to return to.
    return WindowGeometry{window.isMaximized() ? window.normalGeometry() : window.geometry(),
                          window.isMaximized()};
}

void WindowGeometry::applyTo(QWidget& window) const {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(roomOn(*screen, window));
    }
    const QScreen* home = window.screen();
    // Without a screen the wanted rectangle is its own home, so centring in it leaves the place as
    // it was.
    const QRect homeArea = home != nullptr ? roomOn(*home, window) : normal;
    window.setGeometry(placedOnScreens(normal, window.minimumSize(), screens, homeArea));
    // Maximizing comes after the geometry is set, so that the stored rectangle is what the window
    // goes back to. The OR keeps the other state flags.
    if (maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

void placeCentred(QWidget& window, QSize size) {
    if (const QScreen* home = window.screen()) {
        window.setGeometry(centredOn(roomOn(*home, window), size, window.minimumSize()));
    }
}

QRect centredOn(const QRect& screen, QSize size, QSize minimum) {
    // The minimum is applied last and wins over the screen: 1000 × 800 on an 800 × 600 screen with
    // a minimum of 900 × 300 gives 900 × 600.
    QRect placed(QPoint(), size.boundedTo(screen.size()).expandedTo(minimum));
    placed.moveCenter(screen.center());
    return placed;
}

QRect placedOnScreens(const QRect& wanted, QSize minimum, const QList<QRect>& screens, const QRect& home) {
    const QRect kept(wanted.topLeft(), wanted.size().expandedTo(minimum));
    for (const QRect& screen : screens) {
        // The rectangle must fit on a single screen; one that spans two is centred on the home
        // screen instead.
        if (screen.contains(kept)) {
            return kept;
        }
    }
    return centredOn(home, kept.size(), minimum);
}

void storeWindowGeometry(const QWidget& window, SettingsFile& settings) {
    const WindowGeometry geometry = WindowGeometry::of(window);
    try {
        settings.change([&geometry](IniFile& file) { geometry.write(file); });
    } catch (const IniFileError&) {
        // The place of the window is not worth a box when the program ends.
    }
}

} // namespace lowband
