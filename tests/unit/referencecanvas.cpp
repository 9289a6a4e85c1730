#include "referencecanvas.h"

#include <stdexcept>

#include <algorithm>
#include <cmath>

using namespace ondula::render;

namespace {

constexpr int kGrid = 16;

std::array<double, 4> premultiplied(TAlphaColor color, double opacity)
{
    const double alpha = (color >> 24) / 255.0 * opacity;
    return {(color & 0xFF) / 255.0 * alpha, ((color >> 8) & 0xFF) / 255.0 * alpha,
            ((color >> 16) & 0xFF) / 255.0 * alpha, alpha};
}

} // namespace

ReferenceCanvas::ReferenceCanvas(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(width) * height), samples_(width)
{
}

void ReferenceCanvas::Clear(TAlphaColor color)
{
    std::fill(pixels_.begin(), pixels_.end(), premultiplied(color, 1));
}

void ReferenceCanvas::SetStrokeDash(TStrokeDash /*dash*/) {}

void ReferenceCanvas::SetStrokeThickness(float thickness) { thickness_ = thickness; }

void ReferenceCanvas::SetStrokeColor(TAlphaColor color) { color_ = color; }

template <class CutAt>
void ReferenceCanvas::stroke(double yLo, double yHi, float opacity, const CutAt& cut)
{
    const std::array<double, 4> source = premultiplied(color_, opacity);
    const int top = std::max(0, int(std::floor(yLo)));
    const int bottom = std::min(height_ - 1, int(std::ceil(yHi)));
    for (int y = top; y <= bottom; ++y) {
        int touchedLo = width_, touchedHi = -1;
        for (int j = 0; j < kGrid; ++j) {
            const Cut c = cut(y + (j + 0.5) / kGrid);
            for (int n = 0; n < c.count; ++n) {
                // Sample k sits at x = (k + 0.5) / kGrid.
                const double last = double(width_) * kGrid - 1;
                const double k0 = std::clamp(std::ceil(c.spans[n].x0 * kGrid - 0.5), 0.0, last + 1);
                const double k1 = std::clamp(std::floor(c.spans[n].x1 * kGrid - 0.5), -1.0, last);
                for (long k = long(k0); k <= long(k1); ++k)
                    ++samples_[k / kGrid];
                if (k0 <= k1) {
                    touchedLo = std::min(touchedLo, int(k0) / kGrid);
                    touchedHi = std::max(touchedHi, int(k1) / kGrid);
                }
            }
        }
        for (int x = touchedLo; x <= touchedHi; ++x) {
            const double coverage = samples_[x] / double(kGrid * kGrid);
            samples_[x] = 0;
            std::array<double, 4>& px = pixels_[std::size_t(y) * width_ + x];
            const double keep = 1 - source[3] * coverage;
            for (int ch = 0; ch < 4; ++ch)
                px[ch] = source[ch] * coverage + px[ch] * keep;
        }
    }
}

void ReferenceCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    const double cx = (double{rect.Left} + rect.Right) / 2;
    const double cy = (double{rect.Top} + rect.Bottom) / 2;
    const double radius = (std::abs(double{rect.Right} - rect.Left) +
                           std::abs(double{rect.Bottom} - rect.Top)) / 4;
    const double outer = radius + thickness_ / 2.0;
    const double inner = std::max(radius - thickness_ / 2.0, 0.0);
    stroke(cy - outer, cy + outer, opacity, [&](double y) {
        const double dy = y - cy;
        Cut c;
        if (std::abs(dy) > outer)
            return c;
        const double half = std::sqrt(outer * outer - dy * dy);
        if (std::abs(dy) >= inner) {
            c.count = 1;
            c.spans[0] = {cx - half, cx + half};
            return c;
        }
        const double hole = std::sqrt(inner * inner - dy * dy);
        c.count = 2;
        c.spans[0] = {cx - half, cx - hole};
        c.spans[1] = {cx + hole, cx + half};
        return c;
    });
}

void ReferenceCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    const double dx = double{p2.X} - p1.X;
    const double dy = double{p2.Y} - p1.Y;
    const double length = std::hypot(dx, dy);
    if (length == 0)
        return;
    // The rectangle's corners, in order round it.
    const double nx = -dy / length * thickness_ / 2;
    const double ny = dx / length * thickness_ / 2;
    const std::array<std::array<double, 2>, 4> corner{{{p1.X + nx, p1.Y + ny},
                                                        {p2.X + nx, p2.Y + ny},
                                                        {p2.X - nx, p2.Y - ny},
                                                        {p1.X - nx, p1.Y - ny}}};
    double yLo = corner[0][1], yHi = corner[0][1];
    for (const auto& p : corner) {
        yLo = std::min(yLo, p[1]);
        yHi = std::max(yHi, p[1]);
    }
    stroke(yLo, yHi, opacity, [&](double y) {
        double x0 = INFINITY, x1 = -INFINITY;
        for (int e = 0; e < 4; ++e) {
            const auto& a = corner[e];
            const auto& b = corner[(e + 1) % 4];
            if ((a[1] <= y) == (b[1] <= y))
                continue;
            const double x = a[0] + (y - a[1]) / (b[1] - a[1]) * (b[0] - a[0]);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        }
        Cut c;
        if (x0 <= x1) {
            c.count = 1;
            c.spans[0] = {x0, x1};
        }
        return c;
    });
}

QImage ReferenceCanvas::image() const
{
    QImage out(width_, height_, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            const std::array<double, 4>& px = pixels_[std::size_t(y) * width_ + x];
            QRgb v = 0;
            for (int ch = 0; ch < 4; ++ch)
                v |= QRgb(std::lround(std::clamp(px[ch], 0.0, 1.0) * 255)) << (8 * ch);
            row[x] = v;
        }
    }
    return out;
}

// Paths come with the figure kinds that need them; until this canvas takes
// them, asking it to is a fault of the caller.
void ReferenceCanvas::DrawPath(const ondula::render::TPath& /*path*/, float /*opacity*/)
{
    throw std::logic_error("ReferenceCanvas draws no paths yet");
}

void ReferenceCanvas::FillPath(const ondula::render::TPath& /*path*/, float /*opacity*/)
{
    throw std::logic_error("ReferenceCanvas fills no paths yet");
}
