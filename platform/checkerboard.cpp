#include "checkerboard.h"

#include <QPainter>

namespace ondula::platform {

namespace {
constexpr int kCell = 4;
}

void paintCheckerboard(QPainter& painter, const QRect& rect)
{
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, QColor(0xFF, 0xFF, 0xFF));
    for (int y = rect.top(); y <= rect.bottom(); y += kCell) {
        // Dark cells start on the left in even rows and one cell in in odd rows.
        const int shift = ((y - rect.top()) / kCell % 2) * kCell;
        for (int x = rect.left() + shift; x <= rect.right(); x += 2 * kCell)
            painter.fillRect(x, y, kCell, kCell, QColor(0xC0, 0xC0, 0xC0));
    }
    painter.restore();
}

} // namespace ondula::platform
