// Pictures of the database tree drawn with the painter on white, the
// colour the original masked out: a cylinder, open with its lid lifted, a
// check mark for the selected database, a small page for a property.
#include "apps/sysadmin/trees/QVXDbTreeGlyphs.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void Cylinder(QPainter& p, bool open) {
    const QColor body(0x40, 0x80, 0xC0);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(body);
    QPainterPath path;
    path.moveTo(2, 6);
    path.lineTo(2, 13);
    path.arcTo(QRectF(2, 11, 10, 4), 180, 180);
    path.lineTo(12, 6);
    p.drawPath(path);
    p.setBrush(body.lighter(150));
    if (open)
        p.drawEllipse(QRectF(4, 1, 10, 4));
    else
        p.drawEllipse(QRectF(2, 4, 10, 4));
}

void Check(QPainter& p) {
    p.setPen(QPen(QColor(0, 0xA0, 0), 2));
    p.drawLine(QPointF(9, 12), QPointF(11, 14));
    p.drawLine(QPointF(11, 14), QPointF(15, 8));
}

void Property(QPainter& p) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xFF, 0xFF, 0xE0));
    p.drawRect(QRectF(3.5, 2.5, 9, 11));
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (int y = 5; y <= 11; y += 2) p.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
}

}  // namespace

QIcon QVXDbTreeGlyph(int image) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::white);
    {
        QPainter p(&pixmap);
        if (image == 4) {
            Property(p);
        } else {
            Cylinder(p, image == 1 || image == 3);
            if (image == 2 || image == 3) Check(p);
        }
    }
    // White is the mask colour.
    pixmap.setMask(pixmap.createMaskFromColor(Qt::white));
    return QIcon(pixmap);
}
