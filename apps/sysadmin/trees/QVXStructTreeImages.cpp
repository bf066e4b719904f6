// Pictures drawn with the painter, so that the program carries no bitmap
// files.
#include "apps/sysadmin/trees/QVXStructTreeImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// Draws each picture of the structure tree on demand: the image number picks a shape helper and
// its colours, and the helper paints on a 16 x 16 transparent pixmap that becomes the icon. The
// helpers share no state and set their own pen and brush before drawing, so their order does not
// matter. Closed and open variants come from the same helper with a flag, which keeps the two
// pictures of a pair aligned.
void Cylinder(QPainter& p, const QColor& body) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(body);
    QPainterPath path;
    path.moveTo(3, 4);
    path.lineTo(3, 12);
    // Qt counts angles counterclockwise from three o'clock, so the sweep of 180 from 180 runs
    // along the bottom, from (3, 12) through (8, 14) to (13, 12).
    path.arcTo(QRectF(3, 10, 10, 4), 180, 180);
    path.lineTo(13, 4);
    p.drawPath(path);
    p.setBrush(body.lighter(140));
    // Drawn last, because the lid has to cover the straight top edge of the filled body.
    p.drawEllipse(QRectF(3, 2, 10, 4));
}

void Folder(QPainter& p, const QColor& fill, bool open) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill.darker(115));
    p.drawRect(QRectF(1.5, 3.5, 5, 2));
    p.drawRect(QRectF(1.5, 4.5, 12, 9));
    if (open) {
        p.setBrush(fill.lighter(120));
        QPolygonF flap;
        flap << QPointF(3.5, 7.5) << QPointF(15.5, 7.5) << QPointF(13.5, 13.5) << QPointF(1.5, 13.5);
        p.drawPolygon(flap);
    }
}

void Sheet(QPainter& p, const QColor& lines) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 9, 13));
    p.setPen(QPen(lines, 1));
    // Five lines, at y = 4, 6, 8, 10 and 12; the added half puts a one-pixel pen on the middle of
    // a pixel row, so it stays sharp with antialiasing.
    for (int y = 4; y <= 12; y += 2) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

void Person(QPainter& p, const QColor& fill) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(5.5, 1.5, 5, 5));
    QPainterPath body;
    body.moveTo(2.5, 14.5);
    body.cubicTo(2.5, 7.5, 13.5, 7.5, 13.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
}

// A node: boxes joined by lines, three for the system, two for a
// subsystem, one for a process; an open node shows a line down.
void Node(QPainter& p, int boxes, const QColor& fill, bool open) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(fill);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    if (boxes >= 2) {
        p.drawLine(QPointF(8, 6.5), QPointF(8, 8.5));
        p.drawLine(QPointF(3.5, 8.5), QPointF(12.5, 8.5));
        p.drawRect(QRectF(1.5, 9.5, 4, 4));
        p.drawRect(QRectF(10.5, 9.5, 4, 4));
        // The third box fits between the outer two: it spans x 6 to 10, they end at 5.5 and begin
        // at 10.5.
        if (boxes >= 3) p.drawRect(QRectF(6, 9.5, 4, 4));
    }
    if (open) {
        p.setPen(QPen(fill.darker(160), 2));
        p.drawLine(QPointF(8, 14), QPointF(8, 16));
    }
}

}  // namespace

QIcon QVXStructTreeImage(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor db(0x40, 0x80, 0xC0), node(0xE0, 0xC0, 0x40), folder(0xF0, 0xD0, 0x70);
    switch (image) {
        case 0: Cylinder(p, db); break;
        case 1: Cylinder(p, db.lighter(130)); break;
        case 2: Cylinder(p, QColor(0xC0, 0x40, 0x40)); break;
        case 3: Cylinder(p, QColor(0xE0, 0x70, 0x70)); break;
        case 4: Sheet(p, QColor(0x30, 0x60, 0xC0)); break;
        case 5: Person(p, QColor(0x70, 0xB0, 0x70)); break;
        case 6: Folder(p, folder, false); break;
        case 7: Node(p, 3, node, false); break;
        case 8: Node(p, 3, node, true); break;
        case 9: Node(p, 2, QColor(0x90, 0xC0, 0xE0), false); break;
        case 10: Node(p, 2, QColor(0x90, 0xC0, 0xE0), true); break;
        case 11: Node(p, 1, QColor(0xC0, 0xA0, 0xE0), false); break;
        case 12: Node(p, 1, QColor(0xC0, 0xA0, 0xE0), true); break;
        case 13: Folder(p, QColor(0x90, 0xD0, 0x90), false); break;
        case 14: Folder(p, QColor(0x90, 0xD0, 0x90), true); break;
        // The painter is declared after the pixmap and so is destroyed first, which makes this
        // early return end the painting in the right order.
        default: return {};
    }
    // Painting has to be finished before the pixmap is handed to the icon.
    p.end();
    return QIcon(pixmap);
}
