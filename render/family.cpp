#include "family.h"

#include "figurekinds.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace ondula::render {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// The hexagon's edges face these directions (and their opposites): a
// vertex lies on the frame's x axis.
constexpr double kHexCos[] = {0.8660254037844387, 0.0, -0.8660254037844387};
constexpr double kHexSin[] = {0.5, 1.0, 0.5};

// θ in [0, 2π), clockwise on the screen from the frame's x axis.
double angleOf(double u, double v)
{
    const double theta = std::atan2(v, u);
    return theta < 0 ? theta + kTurn : theta;
}

// A crossing position as a whole number of members, held within a range
// where the rule's differences of indices cannot overflow.
int roundedCrossing(float crossing)
{
    constexpr double kLimit = 1 << 30;
    if (!(std::abs(crossing) < kLimit))
        return std::isnan(crossing) ? 0 : (crossing < 0 ? -(1 << 30) : 1 << 30);
    return static_cast<int>(std::nearbyint(crossing));
}

// The drawing loop's count: the second family's spacings that its reach
// spans, plus one, truncated; its steps run from −2·count to 2·count. None
// for a spacing that makes no count, and never more than a picture could
// have members.
std::int64_t loopCount(float width, float height, float spacing)
{
    const float cx1 = width / 2;
    const float cy1 = height / 2;
    const auto diagonal = static_cast<float>(kReach * std::max(cx1, cy1));
    const Wide count = std::trunc(Wide{diagonal} / spacing + 1);
    if (!(count >= 0))
        return -1;
    return static_cast<std::int64_t>(std::min(count, Wide{1LL << 52}));
}

} // namespace

double Family::index(double x, double y) const
{
    double gx = 0, gy = 0;
    return index(x, y, gx, gy);
}

double Family::index(double x, double y, double& gx, double& gy) const
{
    if (figure == Figure::Rings) {
        // A ring is the same turned: its distance and gradient taken on the
        // canvas, with no rounding of a turn.
        const double ex = x - frame.x, ey = y - frame.y;
        const double r = std::sqrt(ex * ex + ey * ey);
        const double perR = 1 / (r * spacing);
        gx = ex * perR;
        gy = ey * perR;
        return r * (1 / spacing);
    }
    const Point2 p = frame.toFrame(x, y);
    const double u = p.x, v = p.y;
    const double perSpacing = 1 / spacing;
    double phi = 0, gu = 0, gv = 0; // φ and its gradient in the frame
    switch (figure) {
    case Figure::Rings: // taken above
        break;
    case Figure::Lines:
        phi = u * perSpacing;
        gu = perSpacing;
        break;
    case Figure::Radial: {
        const double perAngle = sectors() / kTurn;
        const double r2 = u * u + v * v;
        phi = angleOf(u, v) * perAngle;
        gu = -v / r2 * perAngle;
        gv = u / r2 * perAngle;
        break;
    }
    case Figure::Spiral: {
        const double r2 = u * u + v * v;
        const double r = std::sqrt(r2);
        phi = r * perSpacing - angleOf(u, v) / kTurn;
        gu = u / (r * spacing) + v / (r2 * kTurn);
        gv = v / (r * spacing) - u / (r2 * kTurn);
        break;
    }
    case Figure::ZonePlate: {
        const double per = perSpacing * perSpacing / 8;
        phi = (u * u + v * v) * per;
        gu = 2 * u * per;
        gv = 2 * v * per;
        break;
    }
    case Figure::Squares:
        if (std::abs(u) >= std::abs(v)) {
            phi = std::abs(u) * perSpacing;
            gu = std::copysign(perSpacing, u);
        } else {
            phi = std::abs(v) * perSpacing;
            gv = std::copysign(perSpacing, v);
        }
        break;
    case Figure::Hexagons: {
        phi = -1;
        for (int k = 0; k < 3; ++k) {
            const double along = u * kHexCos[k] + v * kHexSin[k];
            if (std::abs(along) * perSpacing > phi) {
                phi = std::abs(along) * perSpacing;
                gu = std::copysign(perSpacing, along) * kHexCos[k];
                gv = std::copysign(perSpacing, along) * kHexSin[k];
            }
        }
        break;
    }
    case Figure::Waves: {
        // Member n is v = n·s + s·sin(2π·u / 8s).
        const double perU = std::numbers::pi / 4 * perSpacing;
        phi = v * perSpacing - std::sin(u * perU);
        gu = -perU * std::cos(u * perU);
        gv = perSpacing;
        break;
    }
    }
    // Back from the frame to the canvas: the frame's axes turned by its turn.
    gx = gu * frame.cs - gv * frame.sn;
    gy = gu * frame.sn + gv * frame.cs;
    return phi;
}

std::vector<Point2> Family::singularPoints() const
{
    if (figure == Figure::Lines || figure == Figure::Waves)
        return {};
    return {{frame.x, frame.y}};
}

double Family::bend(double x, double y, double d) const
{
    const Point2 p = frame.toFrame(x, y);
    // The distance from the centre, taken on the canvas: a turn changes
    // nothing of it.
    const double r = std::sqrt((x - frame.x) * (x - frame.x) + (y - frame.y) * (y - frame.y));
    const double near = r - d; // the least distance from the centre within d
    // Within d of the line through the centre along the unit (cosine, sine)
    // of the frame.
    const auto nearLine = [&p, d](double cosine, double sine) { return std::abs(p.y * cosine - p.x * sine) <= d; };
    switch (figure) {
    case Figure::Rings: // r / s: 1 / (s r) across the radius, 0 along it
        return r > d ? 1 / (spacing * near) : HUGE_VAL;
    case Figure::Lines:
        return 0;
    case Figure::Radial: // N θ / 2π, and θ's second derivatives are 1 / r² at most
        return r > d ? sectors() / (kTurn * near * near) : HUGE_VAL;
    case Figure::Spiral:
        return r > d ? 1 / (spacing * near) + 1 / (kTurn * near * near) : HUGE_VAL;
    case Figure::ZonePlate: // r² / 8s² bends alike everywhere
        return 1 / (4 * spacing * spacing);
    case Figure::Squares: // linear but for the diagonals, where it has a corner
        return nearLine(std::numbers::sqrt2 / 2, std::numbers::sqrt2 / 2) ||
                       nearLine(std::numbers::sqrt2 / 2, -std::numbers::sqrt2 / 2) ? HUGE_VAL : 0;
    case Figure::Hexagons: // linear but for the lines through its vertices
        return nearLine(1, 0) || nearLine(0.5, kHexCos[0]) || nearLine(-0.5, kHexCos[0]) ? HUGE_VAL : 0;
    case Figure::Waves: { // v / s − sin(π u / 4s): the sine's bend, (π / 4s)² at most
        const double k = std::numbers::pi / (4 * spacing);
        return k * k;
    }
    }
    return HUGE_VAL;
}

bool Family::distanceIndex() const { return figure == Figure::Rings || figure == Figure::Lines; }

bool Family::corners() const { return figure == Figure::Squares || figure == Figure::Hexagons; }

double Family::jump() const
{
    switch (figure) {
    case Figure::Radial:
        return sectors();
    case Figure::Spiral:
        return -1;
    default:
        return 0;
    }
}

double Family::jumpAlong(Point2 a, Point2 b) const
{
    const double rise = jump();
    if (rise == 0)
        return 0;
    const Point2 pa = frame.toFrame(a.x, a.y), pb = frame.toFrame(b.x, b.y);
    // The angle is in [0, π] for v ≥ 0 (as angleOf takes −0), in (π, 2π)
    // below: the cut is crossed where v changes that side at u > 0.
    if ((pa.y < 0) == (pb.y < 0))
        return 0;
    const double u = pa.x + pa.y / (pa.y - pb.y) * (pb.x - pa.x);
    if (!(u > 0))
        return 0;
    return pb.y < 0 ? rise : -rise;
}

int Family::sectors() const
{
    const double n = std::nearbyint(kTurn * 160 / spacing);
    // A spacing that is no number, or a grating finer than a million
    // sectors, which no picture can show, is held at those bounds.
    if (!(n >= 4))
        return 4;
    return static_cast<int>(std::min(n, 1e6));
}

FamilyPair familiesOf(const PatternSettings& s)
{
    const double cx = s.width / 2.0;
    const double cy = s.height / 2.0;
    // The first family's frame is turned about the drawing area's centre;
    // its reference point is (dx, dy) in that frame.
    const double sn = std::sin(static_cast<double>(s.first.turn));
    const double cs = std::cos(static_cast<double>(s.first.turn));
    const FamilyFrame firstFrame{cx + s.first.dx * cs - s.first.dy * sn, cy + s.first.dx * sn + s.first.dy * cs, sn, cs};
    const FamilyFrame secondFrame{cx, cy, 0, 1};
    // Each family's spacing exactly as the pattern strokes it.
    const double firstSpacing = static_cast<float>(spacingFactorOf(s.ratio) * s.spacing);
    const auto family = [&s](Figure figure, FamilyFrame frame, double spacing, TAlphaColor color) {
        return Family{figure,           frame,   spacing,
                      s.thickness,      color,   rowOf(figure).specifiedReach && !s.wholeArea,
                      s.width,          s.height};
    };
    const int crossing = roundedCrossing(s.crossing);
    const std::int64_t count = loopCount(s.width, s.height, s.spacing);
    Family first = family(s.first.figure, firstFrame, firstSpacing, s.first.color);
    first.dx = s.first.dx;
    first.dy = s.first.dy;
    first.turn = s.first.turn;
    first.handedOver = {-2 * count, 2 * count};
    Family second = family(s.second.figure, secondFrame, s.spacing, s.second.color);
    second.handedOver = {crossing - 2 * count, crossing + 2 * count};
    return {first,
            second,
            crossing,
            s.layer != Layer::Second,
            s.layer != Layer::First,
            s.background};
}

} // namespace ondula::render
