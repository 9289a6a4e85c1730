#include "colorpanel.h"

#include "checkerboard.h"

#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ondula::platform {

using render::TAlphaColor;

namespace {

// Thickness of the hue and opacity bars, and the gap between the parts.
constexpr int kBar = 14;
constexpr int kGap = 6;

// Where `v` lies from the pixel `first` (0) to the pixel `last` (1), clamped.
float fractionAlong(qreal v, int first, int last)
{
    const qreal span = std::max(1, last - first);
    return static_cast<float>(std::clamp((v - first) / span, qreal(0), qreal(1)));
}

// The pixel at fraction `f` from `first` to `last`.
int pixelAlong(float f, int first, int last)
{
    return first + static_cast<int>(std::lround(f * static_cast<float>(last - first)));
}

// A two-pixel black and white line, readable over any colour.
void paintMarkerLine(QPainter& painter, QPoint from, QPoint to, QPoint beside)
{
    painter.setPen(Qt::black);
    painter.drawLine(from, to);
    painter.setPen(Qt::white);
    painter.drawLine(from + beside, to + beside);
}

} // namespace

ColorPanel::ColorPanel(QWidget* parent) : QWidget(parent) {}

void ColorPanel::setColor(TAlphaColor color)
{
    color_ = color;
    float hue = 0;
    QColor::fromRgba(color).getHslF(&hue, &saturation_, &luminance_, &opacity_);
    // A grey has no hue: the hue bar stays where it was.
    if (hue >= 0)
        hue_ = hue;
    update();
}

QRect ColorPanel::fieldRect() const
{
    return {0, 0, width() - kBar - kGap, height() - kBar - kGap};
}

QRect ColorPanel::hueBarRect() const
{
    return {width() - kBar, 0, kBar, height() - kBar - kGap};
}

QRect ColorPanel::opacityBarRect() const
{
    return {0, height() - kBar, width(), kBar};
}

QSize ColorPanel::sizeHint() const { return {110, 112}; }

ColorPanel::Part ColorPanel::partAt(QPoint pos) const
{
    if (fieldRect().contains(pos))
        return Part::Field;
    if (hueBarRect().contains(pos))
        return Part::HueBar;
    if (opacityBarRect().contains(pos))
        return Part::OpacityBar;
    return Part::None;
}

void ColorPanel::pickAt(QPointF pos)
{
    float hue = hue_;
    float saturation = saturation_;
    float luminance = luminance_;
    float opacity = opacity_;
    switch (dragged_) {
    case Part::Field: {
        const QRect field = fieldRect();
        saturation = fractionAlong(pos.x(), field.left(), field.right());
        luminance = 1 - fractionAlong(pos.y(), field.top(), field.bottom());
        break;
    }
    case Part::HueBar: {
        const QRect bar = hueBarRect();
        hue = fractionAlong(pos.y(), bar.top(), bar.bottom());
        break;
    }
    case Part::OpacityBar: {
        const QRect bar = opacityBarRect();
        opacity = fractionAlong(pos.x(), bar.left(), bar.right());
        break;
    }
    case Part::None:
        return;
    }
    if (hue == hue_ && saturation == saturation_ && luminance == luminance_ && opacity == opacity_)
        return;
    hue_ = hue;
    saturation_ = saturation;
    luminance_ = luminance;
    opacity_ = opacity;
    color_ = QColor::fromHslF(hue_, saturation_, luminance_, opacity_).rgba();
    update();
    emit changed();
}

void ColorPanel::mousePressEvent(QMouseEvent* event)
{
    const Part part = partAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || part == Part::None) {
        event->ignore();
        return;
    }
    dragged_ = part;
    pickAt(event->position());
}

void ColorPanel::mouseMoveEvent(QMouseEvent* event) { pickAt(event->position()); }

void ColorPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragged_ = Part::None;
}

void ColorPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintField(painter);
    paintHueBar(painter);
    paintOpacityBar(painter);
}

void ColorPanel::paintField(QPainter& painter) const
{
    const QRect field = fieldRect();
    if (field.isEmpty())
        return;
    QImage image(field.size(), QImage::Format_ARGB32);
    for (int y = field.top(); y <= field.bottom(); ++y) {
        const float luminance = 1 - fractionAlong(y, field.top(), field.bottom());
        for (int x = field.left(); x <= field.right(); ++x) {
            const float saturation = fractionAlong(x, field.left(), field.right());
            image.setPixel(x - field.left(), y - field.top(),
                           QColor::fromHslF(hue_, saturation, luminance).rgb());
        }
    }
    painter.drawImage(field.topLeft(), image);

    const QPoint mark(pixelAlong(saturation_, field.left(), field.right()),
                      pixelAlong(1 - luminance_, field.top(), field.bottom()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(luminance_ < 0.5f ? Qt::white : Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(mark), 3.5, 3.5);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void ColorPanel::paintHueBar(QPainter& painter) const
{
    const QRect bar = hueBarRect();
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        painter.setPen(QColor::fromHslF(fractionAlong(y, bar.top(), bar.bottom()), 1, 0.5f));
        painter.drawLine(bar.left(), y, bar.right(), y);
    }
    const int mark = pixelAlong(hue_, bar.top(), bar.bottom());
    paintMarkerLine(painter, {bar.left(), mark}, {bar.right(), mark}, {0, 1});
}

void ColorPanel::paintOpacityBar(QPainter& painter) const
{
    const QRect bar = opacityBarRect();
    paintCheckerboard(painter, bar);
    QLinearGradient ramp(bar.left(), 0, bar.right(), 0);
    ramp.setColorAt(0, QColor::fromHslF(hue_, saturation_, luminance_, 0));
    ramp.setColorAt(1, QColor::fromHslF(hue_, saturation_, luminance_, 1));
    painter.fillRect(bar, ramp);
    const int mark = pixelAlong(opacity_, bar.left(), bar.right());
    paintMarkerLine(painter, {mark, bar.top()}, {mark, bar.bottom()}, {1, 0});
}

} // namespace ondula::platform
