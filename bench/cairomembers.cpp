#include "cairomembers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

using namespace ondula::render;

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

void setColour(cairo_t* cr, TAlphaColor c)
{
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          (c >> 24) / 255.0);
}

// The members of `f` that can show in its drawing area: from φ at the
// area's corners and nearest point (every kind's φ but the radial grating's
// grows with the distance from the reference point).
struct Members {
    std::int64_t first;
    std::int64_t last;
};

Members membersOf(const Family& f)
{
    if (f.figure == Figure::Radial)
        return {0, f.sectors() - 1};
    const double w = f.areaWidth, h = f.areaHeight;
    double lo = 1e300, hi = -1e300;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
        lo = std::min(lo, f.index(x, y));
        hi = std::max(hi, f.index(x, y));
    }
    if (f.figure == Figure::Lines)
        return {std::int64_t(std::floor(lo)) - 1, std::int64_t(std::ceil(hi)) + 1};
    // A wave's φ strays by up to one from its linear part between corners.
    if (f.figure == Figure::Waves)
        return {std::int64_t(std::floor(lo)) - 2, std::int64_t(std::ceil(hi)) + 2};
    const double nx = std::clamp(f.frame.x, 0.0, w), ny = std::clamp(f.frame.y, 0.0, h);
    return {std::max<std::int64_t>(0, std::int64_t(std::floor(f.index(nx, ny))) - 1),
            std::int64_t(std::ceil(hi)) + 1};
}

// Member n of `f` as one path in its frame, then stroked or filled.
void drawMember(cairo_t* cr, const Family& f, std::int64_t n, double reach)
{
    const double s = f.spacing, t = f.fraction, width = t * s;
    const double along = double(n) * s;
    bool fill = false;
    cairo_new_path(cr);
    switch (f.figure) {
    case Figure::Rings:
        if (n == 0) {
            cairo_arc(cr, 0, 0, width / 2, 0, kTurn);
            fill = true;
        } else {
            cairo_arc(cr, 0, 0, along, 0, kTurn);
        }
        break;
    case Figure::Lines:
        cairo_move_to(cr, along, -reach);
        cairo_line_to(cr, along, reach);
        break;
    case Figure::Radial: {
        const double per = kTurn / f.sectors();
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, reach, (double(n) - t / 2) * per, (double(n) + t / 2) * per);
        cairo_close_path(cr);
        fill = true;
        break;
    }
    case Figure::Spiral: {
        // The turn r = s (n + θ / 2π) in sixteen cubic pieces, each with
        // the curve's own ends and tangents.
        constexpr int kPieces = 16;
        const double step = kTurn / kPieces;
        const auto point = [&](double theta, double& x, double& y, double& dx, double& dy) {
            const double r = s * (double(n) + theta / kTurn), dr = s / kTurn;
            x = r * std::cos(theta);
            y = r * std::sin(theta);
            dx = dr * std::cos(theta) - r * std::sin(theta);
            dy = dr * std::sin(theta) + r * std::cos(theta);
        };
        double x0, y0, dx0, dy0;
        point(0, x0, y0, dx0, dy0);
        cairo_move_to(cr, x0, y0);
        for (int k = 1; k <= kPieces; ++k) {
            double x1, y1, dx1, dy1;
            point(k * step, x1, y1, dx1, dy1);
            cairo_curve_to(cr, x0 + dx0 * step / 3, y0 + dy0 * step / 3, x1 - dx1 * step / 3,
                           y1 - dy1 * step / 3, x1, y1);
            x0 = x1, y0 = y1, dx0 = dx1, dy0 = dy1;
        }
        break;
    }
    case Figure::Waves: {
        // v = n·s + s·sin(θ), θ = 2π·u / 8s, across the reach in cubic
        // pieces of an eighth of a period, each with the curve's own ends
        // and tangents.
        const double perU = kTurn / (8 * s), step = kTurn / 8;
        const double from = std::floor(-reach * perU / step) * step;
        const int pieces = int(std::ceil(2 * reach * perU / step)) + 1;
        cairo_move_to(cr, from / perU, along + s * std::sin(from));
        for (int k = 0; k < pieces; ++k) {
            const double a = from + k * step, b = a + step, h = step / 3;
            cairo_curve_to(cr, (a + h) / perU, along + s * (std::sin(a) + h * std::cos(a)), (b - h) / perU,
                           along + s * (std::sin(b) - h * std::cos(b)), b / perU, along + s * std::sin(b));
        }
        break;
    }
    case Figure::ZonePlate:
        fill = true;
        if (n == 0) {
            cairo_arc(cr, 0, 0, 2 * s * std::sqrt(t), 0, kTurn);
        } else {
            cairo_arc(cr, 0, 0, s * std::sqrt(8 * double(n) + 4 * t), 0, kTurn);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, s * std::sqrt(8 * double(n) - 4 * t), 0, kTurn);
        }
        break;
    case Figure::Squares: {
        const double half = n == 0 ? width / 2 : along;
        cairo_rectangle(cr, -half, -half, 2 * half, 2 * half);
        fill = n == 0;
        break;
    }
    case Figure::Hexagons: {
        const double inradius = n == 0 ? width / 2 : along;
        const double corner = inradius / std::cos(kTurn / 12);
        cairo_move_to(cr, corner, 0);
        for (int k = 1; k < 6; ++k)
            cairo_line_to(cr, corner * std::cos(k * kTurn / 6), corner * std::sin(k * kTurn / 6));
        cairo_close_path(cr);
        fill = n == 0;
        break;
    }
    }
    setColour(cr, f.color);
    if (fill) {
        cairo_fill(cr);
    } else {
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

} // namespace

void drawMembersWithCairo(cairo_t* cr, const FamilyPair& pair, double scale)
{
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    setColour(cr, pair.background);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_scale(cr, scale, scale);
    const Family* families[2] = {&pair.first, &pair.second};
    Members members[2];
    double reach[2];
    for (int k = 0; k < 2; ++k) {
        const Family& f = *families[k];
        members[k] = membersOf(f);
        reach[k] = std::hypot(f.areaWidth, f.areaHeight) +
                   std::hypot(f.frame.x - f.areaWidth / 2, f.frame.y - f.areaHeight / 2);
    }
    // Steps in ascending order: the second's m at crossing − m, the
    // first's n at −n, the second's first within a step.
    const std::int64_t c = pair.crossing;
    const std::int64_t from = std::min(c - members[1].last, -members[0].last);
    const std::int64_t to = std::max(c - members[1].first, -members[0].first);
    const auto draw = [&](int k, std::int64_t n) {
        if (n < members[k].first || n > members[k].last)
            return;
        const Family& f = *families[k];
        cairo_save(cr);
        cairo_translate(cr, f.frame.x, f.frame.y);
        cairo_rotate(cr, std::atan2(f.frame.sn, f.frame.cs));
        drawMember(cr, f, n, reach[k]);
        cairo_restore(cr);
    };
    for (std::int64_t i = from; i <= to; ++i) {
        if (pair.drawsSecond)
            draw(1, c - i);
        if (pair.drawsFirst)
            draw(0, -i);
    }
}
