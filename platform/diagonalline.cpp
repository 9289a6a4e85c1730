/*
 * Draws one 1 px diagonal line in a fixed colour across the whole widget.
 */
#include "diagonalline.h"

#include <QPainter>

namespace ondula::platform {

DiagonalLine::DiagonalLine(QColor color, QWidget* parent) : QWidget(parent), color_(color)
{
    // Clicks pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DiagonalLine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setPen(QPen(color_, 1));
    painter.drawLine(QPointF(0, 0), QPointF(width(), height()));
}

} // namespace ondula::platform
