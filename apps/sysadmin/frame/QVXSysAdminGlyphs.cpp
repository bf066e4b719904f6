// Pictures drawn with the painter, so that the program carries no bitmap
// files: databases are cylinders, structure nodes boxes, options sheets.
#include "apps/sysadmin/frame/QVXSysAdminGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "apps/sysadmin/app/QVSysAdminResource.h"

namespace {

// Draws the program's icons in code on a 16 x 16 grid. A command id selects a base shape and its
// colour, and for some commands a red mark is painted afterwards so that it lies on top. The shape
// helpers set their own pen and brush and leave them changed, so each one can follow another on
// the same painter. An id without a picture yields a null icon.
void Cylinder(QPainter& p, const QColor& body) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(body);
    QPainterPath path;
    path.moveTo(2, 4);
    path.lineTo(2, 12);
    // Qt sweeps positive angles counterclockwise: from 180 degrees the arc starts at (2, 12), dips
    // to (7, 14) and ends at (12, 12). The path stays open at the top, where the lid ellipse
    // covers the edge.
    path.arcTo(QRectF(2, 10, 10, 4), 180, 180);
    path.lineTo(12, 4);
    p.drawPath(path);
    p.setBrush(body.lighter(140));
    p.drawEllipse(QRectF(2, 2, 10, 4));
}

void Node(QPainter& p, const QColor& fill) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawRect(QRectF(4.5, 1.5, 7, 4));
    p.drawLine(QPointF(8, 5.5), QPointF(8, 8.5));
    // The bar runs from x = 4 to 12, the centres of the two lower boxes, and the stem meets it at
    // 8, the centre of the upper one.
    p.drawLine(QPointF(4, 8.5), QPointF(12, 8.5));
    p.drawRect(QRectF(1.5, 9.5, 5, 4));
    p.drawRect(QRectF(9.5, 9.5, 5, 4));
}

void Sheet(QPainter& p, const QColor& tab) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 3.5, 11, 10));
    p.setBrush(tab);
    p.drawRect(QRectF(2.5, 1.5, 5, 2));
    p.setPen(QPen(tab.darker(150), 1));
    // Gives three text lines, at y = 6.5, 8.5 and 10.5.
    for (int y = 6; y <= 11; y += 2) p.drawLine(QPointF(4.5, y + 0.5), QPointF(11.5, y + 0.5));
}

// The mark of the command on top of its picture: plus, pencil, cross, arrow.
void Mark(QPainter& p, int kind) {
    p.setPen(QPen(QColor(0xC0, 0, 0), 2));
    switch (kind) {
        case 1: p.drawLine(11, 11, 15, 15), p.drawLine(15, 11, 11, 15); break;  // delete
        case 2: p.drawLine(10, 15, 15, 10); break;                              // change
        case 3: p.drawLine(13, 10, 13, 16), p.drawLine(10, 13, 16, 13); break;  // add
        // drawArc counts in sixteenths of a degree, so 270 * 16 is three quarters of a circle,
        // open at the lower right.
        case 4: p.drawArc(9, 9, 6, 6, 0, 270 * 16); break;                      // rebuild
        default: break;
    }
}

QIcon Draw(int command) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor db(0x40, 0x80, 0xC0), node(0xE0, 0xC0, 0x40);
    switch (command) {
        case ID_DB_SELECT: Cylinder(p, db); break;
        case ID_DB_REBUILD: Cylinder(p, db), Mark(p, 4); break;
        case ID_DB_CHANGE: Cylinder(p, db), Mark(p, 2); break;
        case ID_DB_DELETE: Cylinder(p, db), Mark(p, 1); break;
        case ID_STRUCT_ADD: Node(p, node), Mark(p, 3); break;
        case ID_STRUCT_CHANGE: Node(p, node), Mark(p, 2); break;
        case ID_STRUCT_DELETE: Node(p, node), Mark(p, 1); break;
        case ID_OPTION_SYSTEM: Sheet(p, QColor(0x30, 0x90, 0x30)); break;
        case ID_OPTION_COMMON: Sheet(p, QColor(0x80, 0x80, 0x80)); break;
        case ID_OPTION_DESIGN: Sheet(p, QColor(0x30, 0x60, 0xC0)); break;
        case ID_OPTION_LIST: Sheet(p, QColor(0xC0, 0x60, 0x30)); break;
        // The painter is declared after the pixmap, so on this early return it is destroyed first.
        default: return {};
    }
    p.end();
    return QIcon(pixmap);
}

}  // namespace

QIcon QVXSysAdminIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    Cylinder(p, QColor(0x40, 0x80, 0xC0));
    // Units here are already doubled, so the shift is 6 by 4 pixels. The node's right edge, 14.5,
    // lands at 2 * (3 + 0.8 * 14.5) = 29.2, inside the 32 pixels.
    p.translate(3, 2);
    p.scale(0.8, 0.8);
    Node(p, QColor(0xE0, 0xC0, 0x40));
    p.end();
    return QIcon(pixmap);
}

// Draws anew on each call; nothing is cached.
QIcon QVXSysAdminToolGlyph(int command) {
    return Draw(command);
}
