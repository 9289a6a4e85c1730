#include "panel.h"

#include <QMouseEvent>
#include <QPainter>

Panel::Panel(QWidget* parent, QColor fill, QColor border)
    : QWidget(parent), fill_(fill), border_(border)
{
    setMouseTracking(true);
}

void Panel::setBounds(const QRect& bounds)
{
    const QSize old = geometry().size();
    setGeometry(bounds);
    if (bounds.size() != old)
        emit resized();
}

void Panel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(border_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool Panel::contains(QPointF pos) const
{
    return pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height();
}

void Panel::reportLeave()
{
    if (!pointerInside_)
        return;
    pointerInside_ = false;
    emit mouseLeft();
}

void Panel::mousePressEvent(QMouseEvent* event)
{
    pointerInside_ = true;
    emit mousePressed(event->button(), event->modifiers(), event->position());
}

void Panel::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    if (!contains(pos)) {
        reportLeave();
        return;
    }
    // Coming back while the grab still holds: Qt sends no enter, but the
    // motion is over the panel again.
    pointerInside_ = true;
    emit mouseMoved(event->modifiers(), pos);
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    if (contains(event->position()))
        emit mouseReleased(event->button(), event->modifiers(), event->position());
    else
        reportLeave();
}

void Panel::enterEvent(QEnterEvent* /*event*/) { pointerInside_ = true; }

void Panel::leaveEvent(QEvent* /*event*/) { reportLeave(); }
