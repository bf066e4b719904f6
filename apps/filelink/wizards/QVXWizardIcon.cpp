// The output wizards' icon.
#include "apps/filelink/wizards/QVXWizardIcon.h"

#include <QPainter>
#include <QPolygon>

namespace {

// Drawn on a 32-pixel grid; the small size uses the same shapes at half scale.
void DrawIcon(QPainter& p) {
    // The page with a folded corner.
    QPolygon page;
    page << QPoint(4, 2) << QPoint(19, 2) << QPoint(25, 8) << QPoint(25, 29) << QPoint(4, 29);
    p.setPen(QPen(QColor(30, 50, 110), 1.5));
    p.setBrush(QColor(250, 250, 255));
    p.drawPolygon(page);
    p.setBrush(QColor(200, 210, 235));
    QPolygon fold;
    fold << QPoint(19, 2) << QPoint(19, 8) << QPoint(25, 8);
    p.drawPolygon(fold);
    // Text lines.
    p.setPen(QPen(QColor(70, 110, 190), 1.5));
    for (int y = 12; y <= 24; y += 4) p.drawLine(8, y, 20, y);
    // The arrow of the output.
    QPolygon arrow;
    arrow << QPoint(16, 18) << QPoint(23, 18) << QPoint(23, 13) << QPoint(31, 22) << QPoint(23, 31)
          << QPoint(23, 26) << QPoint(16, 26);
    p.setPen(QPen(QColor(20, 100, 30), 1.5));
    p.setBrush(QColor(80, 180, 80));
    p.drawPolygon(arrow);
}

}  // namespace

QPixmap QVXWizardIconPixmap(int size) {
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(size / 32.0, size / 32.0);
    DrawIcon(p);
    return pix;
}

QIcon QVXWizardIcon() {
    QIcon icon;
    icon.addPixmap(QVXWizardIconPixmap(32));
    icon.addPixmap(QVXWizardIconPixmap(16));
    return icon;
}
