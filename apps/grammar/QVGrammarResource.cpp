// The editor's own pictures, drawn at start: a page for the file, a folder
// for an element kind, a tag for a keyword and a locked tag for a fixed one.
#include "apps/grammar/QVGrammarResource.h"

#include <QPainter>

#include "platform/text/sjis.h"

namespace qvgrammar {

// Paints the editor's icons with QPainter and supplies the window title through sjis().
// TreeBitmap() is the shared source: ElementIcon() and PlainIcon() wrap its 16 by 16 pictures,
// while ProgramIcon() paints a larger one of its own. An id without a picture gives a fully
// transparent pixmap, not an error.
const std::string& WindowTitle() {
    return platform::text::sjis("BALDORE/コメント文法定義エディタ");
}

QPixmap TreeBitmap(int id) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, false);
    switch (id) {
        case IDB_FILE:
            p.setPen(QColor(40, 40, 40));
            p.setBrush(QColor(255, 255, 255));
            // With a one pixel pen drawRect() covers one pixel more than its width and height: x 3
            // to 13 and y 1 to 14, still inside the 16 pixels.
            p.drawRect(3, 1, 10, 13);
            p.setPen(QColor(70, 110, 190));
            for (int y = 4; y <= 11; y += 2) p.drawLine(5, y, 11, y);
            break;
        case IDB_ELEMENT:
        case IDB_ELEMENT_SEL: {
            const QColor fill = id == IDB_ELEMENT ? QColor(235, 200, 80) : QColor(250, 230, 150);
            p.setPen(QColor(120, 90, 20));
            p.setBrush(fill);
            p.drawRect(1, 4, 13, 9);
            p.drawRect(1, 2, 5, 2);
            if (id == IDB_ELEMENT_SEL) {
                p.setPen(QColor(255, 255, 255));
                p.drawLine(3, 7, 12, 7);
            }
            break;
        }
        case IDB_KEYWORD:
        case IDB_FIXED: {
            const QColor fill = id == IDB_KEYWORD ? QColor(90, 160, 90) : QColor(170, 170, 170);
            p.setPen(QColor(30, 60, 30));
            p.setBrush(fill);
            QPolygon tag;
            tag << QPoint(2, 4) << QPoint(10, 4) << QPoint(14, 8) << QPoint(10, 12) << QPoint(2, 12);
            p.drawPolygon(tag);
            p.setBrush(QColor(255, 255, 255));
            p.drawEllipse(QPoint(10, 8), 1, 1);
            if (id == IDB_FIXED) {
                p.setPen(QColor(150, 30, 30));
                p.setBrush(QColor(200, 60, 60));
                p.drawRect(3, 9, 5, 5);
                p.setBrush(Qt::NoBrush);
                // Qt counts arc angles in sixteenths of a degree, so 180 * 16 is a half circle,
                // the upper half here, which forms the shackle above the lock body.
                p.drawArc(4, 6, 3, 5, 0, 180 * 16);
            }
            break;
        }
        default: break;
    }
    return pix;
}

QIcon ElementIcon() {
    QIcon icon(TreeBitmap(IDB_ELEMENT));
    icon.addPixmap(TreeBitmap(IDB_ELEMENT_SEL), QIcon::Selected);
    return icon;
}

QIcon PlainIcon(int id) {
    QIcon icon(TreeBitmap(id));
    // Without a picture for the selected mode Qt derives a tinted one, so the same picture is
    // registered again to keep the look unchanged.
    icon.addPixmap(TreeBitmap(id), QIcon::Selected);
    return icon;
}

QIcon ProgramIcon() {
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(30, 50, 110));
    p.setBrush(QColor(240, 240, 250));
    p.drawRect(5, 2, 20, 27);
    p.setPen(QColor(70, 110, 190));
    // Draws four lines, at y 7, 10, 13 and 16, which leaves the tag starting at y 20 clear of
    // them.
    for (int y = 7; y <= 17; y += 3) p.drawLine(8, y, 22, y);
    p.setPen(QColor(30, 110, 40));
    p.setBrush(QColor(90, 170, 90));
    QPolygon tag;
    tag << QPoint(12, 20) << QPoint(24, 20) << QPoint(30, 25) << QPoint(24, 30) << QPoint(12, 30);
    p.drawPolygon(tag);
    return QIcon(pix);
}

}  // namespace qvgrammar
