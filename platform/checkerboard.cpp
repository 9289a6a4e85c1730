#include "checkerboard.h"

#include <QBrush>
#include <QImage>
#include <QPainter>

namespace ondula::platform {

namespace {

constexpr int kCell = 4;

// Two cells by two: light grey at the top left and the bottom right, white
// between, so that the board starts with a grey cell at its corner.
QBrush checkerboardBrush()
{
    QImage tile(2 * kCell, 2 * kCell, QImage::Format_RGB32);
    tile.fill(QColor(0xFF, 0xFF, 0xFF));
    for (int y = 0; y < 2 * kCell; ++y)
        for (int x = 0; x < 2 * kCell; ++x)
            if ((x < kCell) == (y < kCell))
                tile.setPixelColor(x, y, QColor(0xC0, 0xC0, 0xC0));
    return QBrush(tile);
}

} // namespace

void paintCheckerboard(QPainter& painter, const QRect& rect)
{
    static const QBrush brush = checkerboardBrush();
    painter.save();
    painter.setBrushOrigin(rect.topLeft());
    painter.fillRect(rect, brush);
    painter.restore();
}

} // namespace ondula::platform
