// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/WindowGeometryStore.h"

#include "settings/IniFile.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <charconv>
#include <string>

namespace lowband {

namespace {

constexpr std::string_view kSection = "window";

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

} // namespace

std::optional<WindowGeometry> WindowGeometry::read(const IniFile& settings) {
    const auto left = readNumber(settings, "left");
    const auto top = readNumber(settings, "top");
    const auto width = readNumber(settings, "width");
    const auto height = readNumber(settings, "height");
    if (!left || !top || !width || !height || *width <= 0 || *height <= 0) {
        return std::nullopt;
    }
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
    return WindowGeometry{window.isMaximized() ? window.normalGeometry() : window.geometry(),
                          window.isMaximized()};
}

void WindowGeometry::applyTo(QWidget& window) const {
    QRect placed(normal.topLeft(), normal.size().expandedTo(window.minimumSize()));
    const QScreen* screen = QGuiApplication::screenAt(placed.center());
    if (screen == nullptr) {
        screen = window.screen();
        if (screen != nullptr) {
            placed.moveCenter(screen->availableGeometry().center());
        }
    }
    window.setGeometry(placed);
    if (maximized) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
}

void storeWindowGeometry(const QWidget& window, const std::filesystem::path& settingsFile) {
    try {
        IniFile settings = IniFile::load(settingsFile);
        WindowGeometry::of(window).write(settings);
        settings.save(settingsFile);
    } catch (const IniFileError&) {
        // The place of the window is not worth a box when the program ends.
    }
}

} // namespace lowband
