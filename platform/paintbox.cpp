#include "paintbox.h"

#include "rastercanvas.h"

#include <QPainter>

PaintBox::PaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintBox::paintEvent(QPaintEvent* /*event*/)
{
    if (frame_.size() != size())
        frame_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    {
        RasterCanvas canvas(frame_);
        emit paint(canvas);
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, frame_);
}
