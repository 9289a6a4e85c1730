#include "paintbox.h"

#include "qpaintercanvas.h"

#include <QPainter>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    QPainterCanvas canvas(painter);
    emit paint(canvas);
}
