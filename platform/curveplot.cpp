/*
 * Plots a one-variable function in a small frame. plot() samples it into samples_, and clear()
 * empties that; both only schedule a repaint. paintEvent() then scales the points to fill the
 * space left of the two value labels. The y range comes from the lowest and highest sample, and
 * the x range from the first and last.
 */
#include "curveplot.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ondula::platform {

CurvePlot::CurvePlot(QWidget* parent) : QWidget(parent)
{
    // Never smaller than the 220 by 44 sizeHint; it grows only in width.
    setMinimumSize(sizeHint());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CurvePlot::plot(const std::function<double(double)>& f, double from, double to)
{
    // Replaces, never appends, so the vector always holds exactly kSamples points after a plot.
    samples_.clear();
    for (int i = 0; i < kSamples; ++i) {
        // The first point lands on `from` and the last on `to`. With from 0 and to 1, the step is
        // 1/120, so i = 60 gives x = 0.5.
        const double x = from + (to - from) * i / (kSamples - 1);
        samples_.emplace_back(x, f(x));
    }
    update();
}

void CurvePlot::clear()
{
    samples_.clear();
    update();
}

void CurvePlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Half-pixel inset so the 1 px frame lines fall on pixel centres and stay sharp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    // After clear(), only the frame and background are drawn.
    if (samples_.size() < 2)
        return;
    const auto [low, high] = std::minmax_element(samples_.begin(), samples_.end(),
                                                 [](QPointF a, QPointF b) { return a.y() < b.y(); });
    const double bottom = low->y();
    const double top = high->y();
    // An infinite or NaN extreme leaves no range to scale by, so only the frame shows.
    if (!std::isfinite(bottom) || !std::isfinite(top))
        return;
    // The numbers take the left edge; the curve the rest, inset so that its
    // extremes stay clear of the frame. A constant sits in the middle.
    const QString topText = QLocale().toString(top, 'g', 4);
    const QString bottomText = QLocale().toString(bottom, 'g', 4);
    const QFontMetrics metrics = painter.fontMetrics();
    // The wider of the two labels plus a 6 px gap sets how far the curve starts from the left.
    const int textWidth = std::max(metrics.horizontalAdvance(topText), metrics.horizontalAdvance(bottomText)) + 6;
    const QRectF area = frame.adjusted(textWidth, 4, -4, -4);
    const double x0 = samples_.front().x();
    const double xSpan = samples_.back().x() - x0;
    const auto place = [&](QPointF p) {
        // u runs from 0 at the first sample to 1 at the last. If all x are equal, every point sits
        // at the left edge.
        const double u = xSpan != 0 ? (p.x() - x0) / xSpan : 0;
        // v runs from 0 at the lowest value to 1 at the highest. With bottom -1 and top 3, y = 1
        // gives v = 0.5.
        const double v = top != bottom ? (p.y() - bottom) / (top - bottom) : 0.5;
        // The y axis is flipped because screen y grows downward, so high values are drawn near the
        // top.
        return QPointF(area.left() + u * area.width(), area.bottom() - v * area.height());
    };
    QPainterPath path(place(samples_.front()));
    for (size_t i = 1; i < samples_.size(); ++i)
        path.lineTo(place(samples_[i]));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
    painter.drawPath(path);
    painter.setPen(palette().color(QPalette::Text));
    // The highest value is written at the top-left corner and the lowest at the bottom-left, 3 px
    // inside the frame.
    painter.drawText(QRectF(frame.left() + 3, frame.top(), textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop, topText);
    painter.drawText(QRectF(frame.left() + 3, frame.bottom() - metrics.height(), textWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignBottom, bottomText);
}

} // namespace ondula::platform
