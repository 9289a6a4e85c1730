#include "trackbar.h"

#include "accessibility.h"

#include <QAccessible>
#include <QCursor>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace ondula::platform {

namespace {

// Geometry in logical pixels. The outermost pixel ring is kept free for the
// focus frame, so the thumb never covers it.
constexpr qreal kFrame = 1;
constexpr qreal kThumbWidth = 10;
constexpr qreal kGrooveHeight = 4;
constexpr qreal kCornerRadius = 2;

} // namespace

TrackBar::TrackBar(QWidget* parent) : QWidget(parent)
{
    installAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TrackBar::setMin(float min)
{
    if (min == min_)
        return;
    min_ = min;
    max_ = std::max(max_, min_);
    rangeChanged();
}

void TrackBar::setMax(float max)
{
    if (max == max_)
        return;
    max_ = max;
    min_ = std::min(min_, max_);
    rangeChanged();
}

void TrackBar::setValue(float value)
{
    storeValue(snappedAndClamped(value));
}

void TrackBar::holdValue(float value)
{
    storeValue(std::clamp(value, min_, max_));
}

void TrackBar::setFrequency(float frequency)
{
    frequency_ = frequency;
}

void TrackBar::setValueAsUser(float value) { setValueByUser(value); }

void TrackBar::setValueText(std::function<QString(float)> text) { valueText_ = std::move(text); }

QString TrackBar::valueText() const { return valueText_ ? valueText_(value_) : QString::number(value_); }

QString TrackBar::shownToolTip() const
{
    const QString tip = toolTip();
    return tip.isEmpty() ? valueText() : tip + u'\n' + valueText();
}

bool TrackBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), shownToolTip(), this);
    return true;
}

QSize TrackBar::sizeHint() const
{
    return {131, 18};
}

QSize TrackBar::minimumSizeHint() const
{
    return {static_cast<int>(2 * kFrame + 2 * kThumbWidth), 15};
}

// The multiple is found and formed in extended precision, so the result is
// rounded to float only once.
float TrackBar::snappedAndClamped(long double value) const
{
    if (frequency_ != 0) {
        const long double frequency = frequency_;
        value = std::nearbyint(value / frequency) * frequency;
    }
    return std::clamp(static_cast<float>(value), min_, max_);
}

long double TrackBar::pageStep() const
{
    return (static_cast<long double>(max_) - min_) / 10;
}

void TrackBar::setValueByUser(long double value)
{
    const float previous = value_;
    storeValue(snappedAndClamped(value));
    if (value_ != previous)
        emit changed();
}

// A value outside the new range moves to its nearer end, unsnapped and
// without a signal; the thumb's place on the track changes either way.
void TrackBar::rangeChanged()
{
    storeValue(std::clamp(value_, min_, max_));
    update();
}

void TrackBar::storeValue(float value)
{
    if (value == value_)
        return;
    value_ = value;
    update();
    // A tip showing the old value follows a key step or a drag under it.
    if (QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), shownToolTip(), this);
    QAccessibleValueChangeEvent changed(this, value_);
    QAccessible::updateAccessibility(&changed);
}

// The thumb's centre runs from trackLeft() (at Min) over trackSpan() pixels
// (to Max), so the whole thumb stays inside the frame.
qreal TrackBar::trackLeft() const
{
    return kFrame + kThumbWidth / 2;
}

qreal TrackBar::trackSpan() const
{
    return std::max<qreal>(0, width() - 2 * trackLeft());
}

qreal TrackBar::thumbCentre() const
{
    if (max_ == min_)
        return trackLeft();
    const long double fraction = (static_cast<long double>(value_) - min_) / (static_cast<long double>(max_) - min_);
    return trackLeft() + static_cast<qreal>(fraction * trackSpan());
}

QRectF TrackBar::thumbRect() const
{
    return {thumbCentre() - kThumbWidth / 2, kFrame, kThumbWidth, height() - 2 * kFrame};
}

long double TrackBar::valueAt(qreal x) const
{
    if (trackSpan() == 0)
        return min_;
    const long double fraction = static_cast<long double>(x - trackLeft()) / trackSpan();
    return min_ + fraction * (static_cast<long double>(max_) - min_);
}

void TrackBar::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QColor outline = colours.color(QPalette::Window).darker(140);
    const QColor highlight = colours.color(QPalette::Highlight);

    // No background: whatever the parent draws beneath shows around the groove.
    const QRectF groove(kFrame + 0.5, (height() - kGrooveHeight) / 2, width() - 2 * kFrame - 1, kGrooveHeight);
    painter.setPen(outline);
    painter.setBrush(colours.color(QPalette::Window).darker(110));
    painter.drawRoundedRect(groove, kCornerRadius, kCornerRadius);

    const QRectF thumb = thumbRect().adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient shade(thumb.topLeft(), thumb.bottomLeft());
    shade.setColorAt(0, colours.color(QPalette::Button).lighter(108));
    shade.setColorAt(1, colours.color(QPalette::Button).darker(106));
    painter.setPen(hasFocus() ? highlight : outline);
    painter.setBrush(shade);
    painter.drawRoundedRect(thumb, kCornerRadius, kCornerRadius);

    if (hasFocus()) {
        painter.setPen(highlight);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
    }
}

// A press on the thumb grabs it where it was hit; a press elsewhere on the
// track first moves the thumb's centre under the pointer. Either way the
// drag goes on until the button is released.
void TrackBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const qreal x = event->position().x();
    dragging_ = true;
    if (thumbRect().contains(event->position())) {
        grabOffset_ = x - thumbCentre();
    } else {
        grabOffset_ = 0;
        setValueByUser(valueAt(x));
    }
}

void TrackBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    setValueByUser(valueAt(event->position().x() - grabOffset_));
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
}

void TrackBar::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        setValueByUser(static_cast<long double>(value_) - frequency_);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        setValueByUser(static_cast<long double>(value_) + frequency_);
        break;
    // A tenth of the range, the way the arrows go; the result snaps as any
    // new value does.
    case Qt::Key_PageUp:
        setValueByUser(static_cast<long double>(value_) - pageStep());
        break;
    case Qt::Key_PageDown:
        setValueByUser(static_cast<long double>(value_) + pageStep());
        break;
    case Qt::Key_Home:
        setValueByUser(min_);
        break;
    case Qt::Key_End:
        setValueByUser(max_);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace ondula::platform
