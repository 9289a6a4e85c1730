#include "panel.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

namespace ondula::platform {

Panel::Panel(QWidget* parent, QColor fill, QColor border)
    : QWidget(parent), fill_(fill), border_(border)
{
    setMouseTracking(true);
}

// Qt holds a hidden widget's resize event back until it is shown; the
// form lays itself out before it is first shown and needs the event then.
void Panel::setBounds(const QRect& bounds)
{
    const QSize old = size();
    setGeometry(bounds);
    if (!testAttribute(Qt::WA_PendingResizeEvent))
        return;
    setAttribute(Qt::WA_PendingResizeEvent, false);
    QResizeEvent event(size(), old);
    QCoreApplication::sendEvent(this, &event);
}

void Panel::resizeEvent(QResizeEvent* /*event*/) { emit resized(); }

void Panel::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(border_);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// The drawing area knows the three buttons only; Back, Forward and the
// like neither start nor end a drag.
bool Panel::isKnownButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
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
    if (!isKnownButton(event->button()))
        return;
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
    if (!isKnownButton(event->button()))
        return;
    if (contains(event->position()))
        emit mouseReleased(event->button(), event->modifiers(), event->position());
    else
        reportLeave();
}

void Panel::enterEvent(QEnterEvent* /*event*/) { pointerInside_ = true; }

void Panel::leaveEvent(QEvent* /*event*/) { reportLeave(); }

} // namespace ondula::platform
