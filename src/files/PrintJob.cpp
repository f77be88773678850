// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/PrintJob.h"

#include <exception>

namespace lowband {

std::optional<std::string> printChannelList(PrintCanvas& canvas, const PrintContent& content) {
    const std::optional<PageGeometry> page = canvas.begin();
    if (!page) {
        return canvas.error();
    }
    try {
        for (const PrintOperation& op : PrintLayout(*page).operations(content)) {
            if (!canvas.draw(op)) {
                canvas.abort();
                return canvas.error();
            }
        }
    } catch (const std::exception& e) {
        canvas.abort();
        return std::string(e.what());
    }
    if (!canvas.end()) {
        return canvas.error();
    }
    return std::nullopt;
}

} // namespace lowband
