// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ToolIcons.h"

namespace lowband {

namespace {

// Pairs each tool bar command with a theme icon name and an SVG from the program's resources, and
// toolIcon() makes the QIcon from that pair. The lookup is stateless, and a new command needs its
// own case in the switch.
struct ToolPicture {
    const char* themeName; // empty: no theme icon says this (reading or writing a radio, test mode)
    const char* resource;
};

ToolPicture pictureOf(ToolIcon tool) {
    switch (tool) {
    case ToolIcon::New:
        return {"document-new", ":/lowband/tools/new.svg"};
    case ToolIcon::Open:
        return {"document-open", ":/lowband/tools/open.svg"};
    case ToolIcon::Save:
        return {"document-save", ":/lowband/tools/save.svg"};
    case ToolIcon::Print:
        return {"document-print", ":/lowband/tools/print.svg"};
    case ToolIcon::Read:
        return {"", ":/lowband/tools/read.svg"};
    case ToolIcon::Write:
        return {"", ":/lowband/tools/write.svg"};
    case ToolIcon::Test:
        return {"", ":/lowband/tools/test.svg"};
    case ToolIcon::About:
        return {"help-about", ":/lowband/tools/about.svg"};
    }
    return {"", ""};
}

} // namespace

QIcon toolIcon(ToolIcon tool) {
    const ToolPicture picture = pictureOf(tool);
    const QIcon own(QString::fromLatin1(picture.resource));
    // Looks at the first character, so the name must be an empty string and not null when there is
    // none. The program's own picture is both the direct answer and the fallback for a theme that
    // lacks the icon.
    return *picture.themeName == '\0' ? own : QIcon::fromTheme(QString::fromLatin1(picture.themeName), own);
}

} // namespace lowband
