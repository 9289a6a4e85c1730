#include "pathoutline.h"

#include <algorithm>
#include <cmath>

namespace ondula::render::raster {
namespace {

// How far a chord may stray from its curve, device pixels.
constexpr double kTolerance = 0.01;
// Chords per curve at most: enough for the tolerance on any curve that can
// be placed within a pixel, so that a hostile one costs bounded work.
constexpr double kMostChords = 1 << 16;

struct Point {
    double x;
    double y;
};

Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point operator*(Point a, double k) { return {a.x * k, a.y * k}; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

// One subpath as it is being cut into chords.
class Builder {
public:
    explicit Builder(std::vector<Polyline>& out) : out_(out) {}

    void moveTo(Point p)
    {
        finish(false);
        start_ = last_ = p;
    }
    void lineTo(Point p)
    {
        if (p.x != last_.x || p.y != last_.y)
            current_.segments.push_back({last_.x, last_.y, p.x, p.y});
        last_ = p;
    }
    void close()
    {
        lineTo(start_);
        finish(true);
    }
    void finish(bool closed)
    {
        if (!current_.segments.empty()) {
            current_.closed = closed;
            out_.push_back(std::move(current_));
        }
        current_ = {};
    }
    Point last() const { return last_; }

private:
    std::vector<Polyline>& out_;
    Polyline current_{};
    Point start_{0, 0};
    Point last_{0, 0};
};

// A cubic from `p0` as chords: as many, evenly spread in its parameter, as
// keep the curve within the tolerance of them. n chords stray at most an
// eighth of the curve's largest second derivative over n squared, and that
// is at most six times the larger second difference of its points.
void cubicTo(Builder& b, Point p0, Point c1, Point c2, Point p3, double minX, double minY,
             double maxX, double maxY)
{
    const double loX = std::min({p0.x, c1.x, c2.x, p3.x}), hiX = std::max({p0.x, c1.x, c2.x, p3.x});
    const double loY = std::min({p0.y, c1.y, c2.y, p3.y}), hiY = std::max({p0.y, c1.y, c2.y, p3.y});
    if (hiX < minX || loX > maxX || hiY < minY || loY > maxY) {
        b.lineTo(p3); // its hull, and so curve and chord, lies outside
        return;
    }
    const Point d1 = p0 - c1 * 2 + c2, d2 = c1 - c2 * 2 + p3;
    const double bend = std::max(std::hypot(d1.x, d1.y), std::hypot(d2.x, d2.y));
    const double n = std::clamp(std::ceil(std::sqrt(0.75 * bend / kTolerance)), 1.0, kMostChords);
    const int chords = static_cast<int>(n);
    for (int k = 1; k < chords; ++k) {
        const double t = k / n, u = 1 - t;
        b.lineTo(p0 * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    b.lineTo(p3);
}

// A closed loop of points as edges, wound so that its inside lies on the
// same side as every other loop's; nothing for a loop that encloses nothing.
void addLoop(std::vector<PathEdge>& edges, std::initializer_list<Point> loop)
{
    const Point* p = loop.begin();
    const std::size_t n = loop.size();
    double area = 0;
    for (std::size_t i = 0; i < n; ++i)
        area += cross(p[i], p[(i + 1) % n]);
    if (!(area != 0))
        return;
    for (std::size_t i = 0; i < n; ++i) {
        Point a = p[i], b = p[(i + 1) % n];
        if (area < 0)
            std::swap(a, b);
        edges.push_back({a.x, a.y, b.x, b.y});
    }
}

// Loops whose nesting a fill works out: every pair is tested, and members'
// outlines have one or two.
constexpr std::size_t kMostNested = 64;

// Twice the signed area a closed loop of edges encloses.
double areaOf(const std::vector<PathEdge>& loop)
{
    double area = 0;
    for (const PathEdge& e : loop)
        area += e.x0 * e.y1 - e.x1 * e.y0;
    return area;
}

// Whether a closed loop of edges winds round p an odd number of times.
bool encloses(const std::vector<PathEdge>& loop, Point p)
{
    bool odd = false;
    for (const PathEdge& e : loop) {
        if ((e.y0 <= p.y) != (e.y1 <= p.y) && p.x < e.x0 + (p.y - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0))
            odd = !odd;
    }
    return odd;
}

// Where a segment's piece ends: its corners on either side of it.
struct Cut {
    Point left;  // on the side of its normal
    Point right;
};

Point from(const PathEdge& e) { return {e.x0, e.y0}; }
Point to(const PathEdge& e) { return {e.x1, e.y1}; }

void strokeSubpath(std::vector<PathEdge>& edges, const Polyline& line, double h)
{
    const std::vector<PathEdge>& s = line.segments;
    const std::size_t m = s.size();
    std::vector<Point> normal(m);
    std::vector<double> length(m);
    std::vector<Cut> starts(m), ends(m);
    for (std::size_t i = 0; i < m; ++i) {
        const Point d = to(s[i]) - from(s[i]);
        length[i] = std::hypot(d.x, d.y);
        normal[i] = Point{-d.y, d.x} * (1 / length[i]);
        // Flat, across the segment, until a corner says otherwise.
        const Point across = normal[i] * h;
        starts[i] = {from(s[i]) + across, from(s[i]) - across};
        ends[i] = {to(s[i]) + across, to(s[i]) - across};
    }
    // The corner where segment `in` meets segment `out`.
    const auto corner = [&](std::size_t in, std::size_t out) {
        const Point p = from(s[out]);
        const Point na = normal[in], nb = normal[out];
        const Point sum = na + nb;
        const double sum2 = dot(sum, sum); // (2 cos(half the turn))^2
        const double turn = cross(na, nb);
        // The mitre's tip lies 2h / |sum| from the corner: at most 4h.
        const bool mitred = sum2 >= 0.25;
        const Point mitre = sum * (2 * h / std::max(sum2, 1e-300));
        // Where the sides' offsets meet, each piece can end on the line
        // through both meeting points, and neighbours share it: when the
        // inner one lies no farther back along either segment than half
        // its length, so that the pieces do not fold over.
        const double back = h * std::abs(turn) / (1 + dot(na, nb));
        if (mitred && back <= 0.5 * std::min(length[in], length[out])) {
            ends[in] = starts[out] = {p + mitre, p - mitre};
            return;
        }
        // Otherwise both pieces end flat at the corner, and the gap on the
        // outer side is closed by a mitre or a bevel of its own.
        const double side = turn > 0 ? -1 : 1;
        const Point a = p + na * (side * h), b = p + nb * (side * h);
        if (mitred)
            addLoop(edges, {p, a, p + mitre * side, b});
        else
            addLoop(edges, {p, a, b});
    };
    for (std::size_t i = 1; i < m; ++i)
        corner(i - 1, i);
    if (line.closed)
        corner(m - 1, 0);
    for (std::size_t i = 0; i < m; ++i)
        addLoop(edges, {starts[i].left, ends[i].left, ends[i].right, starts[i].right});
}

} // namespace

std::optional<std::vector<Polyline>> flattenPath(const TPath& path, const DeviceMap& map, int width,
                                                 int height, double margin)
{
    std::vector<Point> points;
    points.reserve(path.points.size());
    for (const TPointF& p : path.points) {
        const Point q{p.X * map.scale, p.Y * map.scale - map.top};
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return std::nullopt;
        points.push_back(q);
    }
    std::vector<Polyline> out;
    Builder b(out);
    std::size_t next = 0;
    const auto take = [&] { return next < points.size() ? points[next++] : b.last(); };
    for (const TPath::Verb verb : path.verbs) {
        switch (verb) {
        case TPath::Verb::Move: b.moveTo(take()); break;
        case TPath::Verb::Line: b.lineTo(take()); break;
        case TPath::Verb::Cubic: {
            const Point p0 = b.last(), c1 = take(), c2 = take(), p3 = take();
            cubicTo(b, p0, c1, c2, p3, -margin, -margin, width + margin, height + margin);
            break;
        }
        case TPath::Verb::Close: b.close(); break;
        }
    }
    b.finish(false);
    return out;
}

std::vector<PathEdge> fillOutline(const std::vector<Polyline>& subpaths)
{
    // Each subpath as a closed loop.
    std::vector<std::vector<PathEdge>> loops;
    for (const Polyline& line : subpaths) {
        std::vector<PathEdge> loop = line.segments;
        const PathEdge& first = loop.front();
        const PathEdge& last = loop.back();
        if (last.x1 != first.x0 || last.y1 != first.y0)
            loop.push_back({last.x1, last.y1, first.x0, first.y0});
        loops.push_back(std::move(loop));
    }
    // A pixel that two edges cross takes the winding integrated over it,
    // which the even-odd rule tells from its coverage only where the
    // winding is 0 or 1 on it: where a loop lies inside an odd number of
    // others it is wound the other way, so that nested loops (an annulus's
    // circles, a member's band) leave no 2 between them.
    if (loops.size() <= kMostNested) {
        for (std::size_t i = 0; i < loops.size(); ++i) {
            const PathEdge& probe = loops[i].front();
            const Point mid{(probe.x0 + probe.x1) / 2, (probe.y0 + probe.y1) / 2};
            bool inside = false;
            for (std::size_t j = 0; j < loops.size(); ++j)
                inside ^= j != i && encloses(loops[j], mid);
            if ((areaOf(loops[i]) < 0) != inside)
                for (PathEdge& e : loops[i])
                    e = {e.x1, e.y1, e.x0, e.y0};
        }
    }
    std::vector<PathEdge> edges;
    for (const std::vector<PathEdge>& loop : loops)
        edges.insert(edges.end(), loop.begin(), loop.end());
    return edges;
}

std::vector<PathEdge> strokeOutline(const std::vector<Polyline>& subpaths, double halfWidth)
{
    std::vector<PathEdge> edges;
    for (const Polyline& line : subpaths)
        strokeSubpath(edges, line, halfWidth);
    return edges;
}

} // namespace ondula::render::raster
