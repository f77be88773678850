// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/ToolGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace lowband {

namespace {

// Supplies the 16 × 16 tool bar pictures, from the desktop theme or painted here with QPainter.
// icon() makes the choice: the three radio commands go straight to drawn(), the others look up the
// theme name given by this switch and hand the drawn glyph over as the fallback. drawn() sets up a
// transparent pixmap and paints one glyph on it, passing its painter to two helpers for the page
// and the radio. The helpers leave their own pen and brush set on that painter, so code that
// paints after them has to choose its own. Nothing is kept between calls.
const char* themeName(ToolGlyph glyph) {
    switch (glyph) {
    case ToolGlyph::New:
        return "document-new";
    case ToolGlyph::Open:
        return "document-open";
    case ToolGlyph::Save:
        return "document-save";
    case ToolGlyph::Print:
        return "document-print";
    case ToolGlyph::Read:
        return "go-down";
    case ToolGlyph::Write:
        return "go-up";
    case ToolGlyph::Test:
        return "preferences-system";
    case ToolGlyph::About:
        return "help-about";
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point at
    // a new glyph; this line serves only a value outside the enum.
    return "";
}

void drawPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(3.5, 1.5);
    page.lineTo(9.5, 1.5);
    page.lineTo(12.5, 4.5);
    page.lineTo(12.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawPath(page);
    // With the slanted edge of the outline, these two lines close the triangle of the folded
    // corner.
    p.drawLine(QPointF(9.5, 1.5), QPointF(9.5, 4.5));
    p.drawLine(QPointF(9.5, 4.5), QPointF(12.5, 4.5));
}

// A small radio: body, antenna and a display; the arrow says which way the data goes.
void drawRadioTransfer(QPainter& p, bool toRadio) {
    p.setPen(QColor(40, 40, 40));
    p.setBrush(QColor(70, 70, 90));
    p.drawRect(QRectF(1.5, 5.5, 6, 9));
    p.drawLine(QPointF(3, 5.5), QPointF(3, 1));
    p.setBrush(QColor(150, 210, 150));
    p.drawRect(QRectF(2.5, 7, 4, 2.5));
    const QColor arrow = toRadio ? QColor(200, 60, 30) : QColor(30, 120, 200);
    p.setPen(QPen(arrow, 2));
    p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 9.5));
    // Without a pen the head keeps its exact triangle; an outline would make it wider than its
    // points say.
    p.setPen(Qt::NoPen);
    p.setBrush(arrow);
    QPolygonF head;
    if (toRadio) {
        // The tip at x = 8 stops just short of the radio's body, whose right edge is at 7.5.
        head << QPointF(8, 9.5) << QPointF(11, 6.5) << QPointF(11, 12.5);
    } else {
        // The tip at x = 16 touches the right edge of the pixmap, so the head cannot move further
        // out without being cut off.
        head << QPointF(16, 9.5) << QPointF(13, 6.5) << QPointF(13, 12.5);
    }
    p.drawPolygon(head);
}

} // namespace

QIcon ToolGlyphs::icon(ToolGlyph glyph) {
    // Read, write and test have no theme name that says "radio": always the own glyph.
    if (glyph == ToolGlyph::Read || glyph == ToolGlyph::Write || glyph == ToolGlyph::Test) {
        return QIcon(drawn(glyph));
    }
    // The fallback is an ordinary argument, so the glyph is painted even when the theme has the
    // icon.
    return QIcon::fromTheme(themeName(glyph), QIcon(drawn(glyph)));
}

QPixmap ToolGlyphs::drawn(ToolGlyph glyph) {
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents; without this fill, stray pixels could show around the
    // glyph.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case ToolGlyph::New:
        drawPage(p);
        // The plus is centred on (12, 12) with arms of 3, so it lies over the page's lower right
        // corner and must be painted after it.
        p.setPen(QPen(QColor(230, 170, 0), 1.5));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
        break;
    case ToolGlyph::Open: {
        p.setPen(QColor(120, 90, 20));
        p.setBrush(QColor(240, 200, 90));
        QPainterPath folder;
        folder.moveTo(1.5, 3.5);
        folder.lineTo(6, 3.5);
        folder.lineTo(7.5, 5);
        folder.lineTo(14.5, 5);
        folder.lineTo(14.5, 13.5);
        folder.lineTo(1.5, 13.5);
        folder.closeSubpath();
        p.drawPath(folder);
        // The lighter front covers the folder from y = 7 down and leaves the tab and the back
        // visible above it.
        p.setBrush(QColor(250, 225, 140));
        p.drawRect(QRectF(1.5, 7, 13, 6.5));
        break;
    }
    case ToolGlyph::Save:
        p.setPen(QColor(20, 40, 90));
        p.setBrush(QColor(60, 90, 170));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(QRectF(4, 9, 8, 5.5));
        break;
    case ToolGlyph::Print:
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(170, 170, 175));
        p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
        p.setBrush(Qt::white);
        // Painted after the body because it overlaps it: the body ends at y = 12.5 and this sheet
        // runs from 10.5 to 14.5.
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(QColor(40, 160, 40));
        p.drawPoint(QPointF(12.5, 8.5));
        break;
    case ToolGlyph::Read:
        drawRadioTransfer(p, false);
        break;
    case ToolGlyph::Write:
        drawRadioTransfer(p, true);
        break;
    case ToolGlyph::Test: {
        // A meter with its needle: the alignment of the radio.
        p.setPen(QColor(50, 50, 50));
        p.setBrush(QColor(245, 245, 235));
        p.drawRoundedRect(QRectF(1.5, 2.5, 13, 11), 2, 2);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this
        // runs from 30 to 150 degrees, even on both sides of the top.
        p.drawArc(QRectF(3.5, 5, 9, 9), 30 * 16, 120 * 16);
        p.setPen(QPen(QColor(200, 40, 40), 1.5));
        p.drawLine(QPointF(8, 11.5), QPointF(11, 6));
        break;
    }
    case ToolGlyph::About: {
        p.setPen(QColor(20, 60, 140));
        p.setBrush(QColor(60, 120, 210));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(7, 3.5, 2, 2));
        p.drawRect(QRectF(7, 6.5, 2, 6));
        break;
    }
    }
    return pixmap;
}

} // namespace lowband
