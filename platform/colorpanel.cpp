/*
 * An HSL colour picker of three parts laid out from the widget's size: a saturation and luminance
 * field, a hue bar to its right and an opacity bar along the bottom. The panel keeps hue,
 * saturation, luminance and opacity as floats beside the packed colour. setColor derives them from
 * a colour. A left press stores the part under the pointer in dragged_, and each press or move
 * then recomputes that part's values in pickAt, rebuilds the colour and emits changed. Both paths
 * repaint and announce value changes to assistive tools.
 */
#include "colorpanel.h"

#include "accessibility.h"
#include "checkerboard.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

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
    // The span is at least 1, so a part one pixel wide does not divide by zero. For example, first
    // 0, last 99 and v 49.5 give 0.5. Points past either end clamp to 0 or 1.
    const qreal span = std::max(1, last - first);
    return static_cast<float>(std::clamp((v - first) / span, qreal(0), qreal(1)));
}

// The pixel at fraction `f` from `first` to `last`.
int pixelAlong(float f, int first, int last)
{
    // The inverse of fractionAlong: f 0.5 from 0 to 99 gives lround(49.5), which is pixel 50.
    return first + static_cast<int>(std::lround(f * static_cast<float>(last - first)));
}

// A two-pixel black and white line, readable over any colour.
void paintMarkerLine(QPainter& painter, QPoint from, QPoint to, QPoint beside)
{
    painter.setPen(Qt::black);
    painter.drawLine(from, to);
    painter.setPen(Qt::white);
    // The white line lies one pixel beside the black one, offset by `beside`.
    painter.drawLine(from + beside, to + beside);
}

} // namespace

ColorPanel::ColorPanel(QWidget* parent) : QWidget(parent) { installAccessibility(); }

void ColorPanel::setColor(TAlphaColor color)
{
    color_ = color;
    float hue = 0;
    // Saturation, luminance and opacity are written straight into the members. Qt reports the hue
    // of an achromatic colour as -1.
    QColor::fromRgba(color).getHslF(&hue, &saturation_, &luminance_, &opacity_);
    // A grey has no hue: the hue bar stays where it was.
    if (hue >= 0)
        hue_ = hue;
    update();
    announceValues();
}

void ColorPanel::setPartTexts(Part part, const QString& name, const QString& toolTip)
{
    texts_[static_cast<int>(part)] = {name, toolTip};
}

QString ColorPanel::partName(Part part) const { return texts_[static_cast<int>(part)].name; }

QString ColorPanel::partToolTip(Part part) const { return texts_[static_cast<int>(part)].toolTip; }

// Each part's value changed, for assistive tools that follow it: the
// interface of the panel's part at child index i is (i + 1) as a Part.
void ColorPanel::announceValues()
{
    for (int child = 0; child < kParts - 1; ++child) {
        // The event carries no value; tools read the part's current value back.
        QAccessibleValueChangeEvent changed(this, QVariant());
        changed.setChild(child);
        QAccessible::updateAccessibility(&changed);
    }
}

bool ColorPanel::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const Part part = partAt(help->pos());
    // Over a gap, or over a part with no tool tip text, any shown tip is hidden. Passing the
    // part's rect makes Qt hide the tip once the pointer leaves that part.
    if (part == Part::None || partToolTip(part).isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), partToolTip(part), this, rectOf(part));
    // Returning true keeps the base class from showing the widget's own tool tip.
    return true;
}

QRect ColorPanel::fieldRect() const
{
    // The field takes everything except one bar and one gap on the right and at the bottom. At the
    // 110 by 112 size hint, the field is 90 by 92, the hue bar starts at x 96 and is 92 high, and
    // the opacity bar starts at y 98 and spans the full width.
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

QRect ColorPanel::rectOf(Part part) const
{
    switch (part) {
    case Part::Field:
        return fieldRect();
    case Part::HueBar:
        return hueBarRect();
    case Part::OpacityBar:
        return opacityBarRect();
    case Part::None:
        break;
    }
    return {};
}

QSize ColorPanel::sizeHint() const { return {110, 112}; }

ColorPanel::Part ColorPanel::partAt(QPoint pos) const
{
    // The three rects do not overlap, so at most one matches.
    for (const Part part : {Part::Field, Part::HueBar, Part::OpacityBar})
        if (rectOf(part).contains(pos))
            return part;
    return Part::None;
}

void ColorPanel::pickAt(QPointF pos)
{
    // Starts from the current values, so only the dragged part's values change.
    float hue = hue_;
    float saturation = saturation_;
    float luminance = luminance_;
    float opacity = opacity_;
    switch (dragged_) {
    case Part::Field: {
        const QRect field = fieldRect();
        saturation = fractionAlong(pos.x(), field.left(), field.right());
        // Inverted so that the top row is luminance 1.
        luminance = 1 - fractionAlong(pos.y(), field.top(), field.bottom());
        break;
    }
    case Part::HueBar: {
        const QRect bar = hueBarRect();
        // The hue runs from 0 at the top to 1 at the bottom, as the bar is painted.
        hue = fractionAlong(pos.y(), bar.top(), bar.bottom());
        break;
    }
    case Part::OpacityBar: {
        const QRect bar = opacityBarRect();
        opacity = fractionAlong(pos.x(), bar.left(), bar.right());
        break;
    }
    case Part::None:
        // A move with no drag under way changes nothing.
        return;
    }
    // A move that lands on the same values neither repaints nor emits changed.
    if (hue == hue_ && saturation == saturation_ && luminance == luminance_ && opacity == opacity_)
        return;
    hue_ = hue;
    saturation_ = saturation;
    luminance_ = luminance;
    opacity_ = opacity;
    // The colour is rebuilt from the stored values, and hue_ is kept even when saturation is 0, so
    // the hue bar's marker does not jump.
    color_ = QColor::fromHslF(hue_, saturation_, luminance_, opacity_).rgba();
    update();
    announceValues();
    emit changed();
}

void ColorPanel::mousePressEvent(QMouseEvent* event)
{
    const Part part = partAt(event->position().toPoint());
    // A press that is not the left button, or that lands between parts, is ignored so the parent
    // can have it.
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
    // Only the left button's release ends the drag.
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
    // The field is rebuilt on each paint, with one HSL conversion per pixel. rgb() makes every
    // pixel opaque, so the field ignores the opacity.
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

    // The marker is placed by the inverse of pickAt's mapping.
    const QPoint mark(pixelAlong(saturation_, field.left(), field.right()),
                      pixelAlong(1 - luminance_, field.top(), field.bottom()));
    painter.setRenderHint(QPainter::Antialiasing);
    // A white ring on the darker half of the field and a black one on the lighter half.
    painter.setPen(luminance_ < 0.5f ? Qt::white : Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(mark), 3.5, 3.5);
    painter.setRenderHint(QPainter::Antialiasing, false);
}

void ColorPanel::paintHueBar(QPainter& painter) const
{
    const QRect bar = hueBarRect();
    for (int y = bar.top(); y <= bar.bottom(); ++y) {
        // One line per row, so the bar shows the full hue circle at full saturation and luminance
        // 0.5.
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
    // A horizontal ramp in the current colour, from transparent at the left to opaque at the
    // right, painted over the checkerboard.
    QLinearGradient ramp(bar.left(), 0, bar.right(), 0);
    ramp.setColorAt(0, QColor::fromHslF(hue_, saturation_, luminance_, 0));
    ramp.setColorAt(1, QColor::fromHslF(hue_, saturation_, luminance_, 1));
    painter.fillRect(bar, ramp);
    const int mark = pixelAlong(opacity_, bar.left(), bar.right());
    paintMarkerLine(painter, {mark, bar.top()}, {mark, bar.bottom()}, {1, 0});
}

} // namespace ondula::platform
