#include "fringes.h"

#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <span>

namespace ondula::render {

namespace {

// The first family's spacing exactly as the pattern strokes it.
double firstSpacingOf(const PatternSettings& s)
{
    return static_cast<float>(spacingFactorOf(s.ratio) * s.spacing);
}

} // namespace

FringeField::FringeField(const PatternSettings& s)
{
    const double cx = s.width / 2.0;
    const double cy = s.height / 2.0;
    const double sn = std::sin(static_cast<double>(s.first.turn));
    const double cs = std::cos(static_cast<double>(s.first.turn));
    // The first family's frame is turned about the drawing area's centre; its
    // reference point is (dx, dy) in that frame, its lines run along the
    // frame's y axis.
    first_ = {s.first.figure == Figure::Rings,
              cx + s.first.dx * cs - s.first.dy * sn,
              cy + s.first.dx * sn + s.first.dy * cs,
              cs,
              sn,
              firstSpacingOf(s),
              1 / firstSpacingOf(s)};
    second_ = {s.second.figure == Figure::Rings, cx, cy, 1, 0, s.spacing, 1 / double{s.spacing}};
    if (!first_.rings && !second_.rings && first_.nx * second_.nx + first_.ny * second_.ny < 0) {
        first_.nx = -first_.nx;
        first_.ny = -first_.ny;
    }
}

// The tracer's inner loop: one division at most an index.
inline double FringeField::indexOf(const Family& f, double x, double y)
{
    const double ux = x - f.x;
    const double uy = y - f.y;
    return (f.rings ? std::sqrt(ux * ux + uy * uy) : ux * f.nx + uy * f.ny) * f.perSpacing;
}

inline double FringeField::indexOf(const Family& f, double x, double y, double& gx, double& gy)
{
    const double ux = x - f.x;
    const double uy = y - f.y;
    if (!f.rings) {
        gx = f.nx * f.perSpacing;
        gy = f.ny * f.perSpacing;
        return (ux * f.nx + uy * f.ny) * f.perSpacing;
    }
    const double r = std::sqrt(ux * ux + uy * uy);
    const double perR = 1 / (r * f.spacing);
    gx = ux * perR;
    gy = uy * perR;
    return r * f.perSpacing;
}

double FringeField::at(double x, double y) const
{
    return indexOf(first_, x, y) - indexOf(second_, x, y);
}

double FringeField::at(double x, double y, double& gx, double& gy) const
{
    double g2x = 0, g2y = 0;
    const double difference = indexOf(first_, x, y, gx, gy) - indexOf(second_, x, y, g2x, g2y);
    gx -= g2x;
    gy -= g2y;
    return difference;
}

double FringeField::bend(double x, double y, double d) const
{
    // A ring index's second derivative is at most one over its spacing
    // times the distance from its centre; a line index has none.
    double bound = 0;
    for (const Family* f : {&first_, &second_})
        if (f->rings) {
            const double r = std::sqrt((x - f->x) * (x - f->x) + (y - f->y) * (y - f->y));
            bound += r > d ? 1 / (f->spacing * (r - d)) : HUGE_VAL;
        }
    return bound;
}

bool FringeField::axis(double& x, double& y, double& dx, double& dy) const
{
    if (!first_.rings && !second_.rings)
        return false;
    const Family& ring = first_.rings ? first_ : second_;
    const Family& other = first_.rings ? second_ : first_;
    x = ring.x;
    y = ring.y;
    if (!other.rings) {
        // rings over lines: conics with their axis along the lines' normal
        dx = other.nx;
        dy = other.ny;
    } else if (other.x == ring.x && other.y == ring.y) {
        // concentric: circles, which every line through the centre crosses
        dx = 1;
        dy = 0;
    } else {
        dx = other.x - ring.x;
        dy = other.y - ring.y;
    }
    return true;
}

namespace {

// The fringes are followed one by one: seeded where they cross the border
// or the line every closed one crosses, then walked in steps along their
// tangent, each corrected back onto its fringe, so that the work follows the
// drawn length.

// How far the middle of a chord between vertices may stray from its fringe,
// in members.
constexpr double kChordError = 0.02;
// How far a step may take its first guess off its fringe: well short of
// half a member, so that the correction comes back to this fringe and not
// the next.
constexpr double kGuessError = 0.25;
// How far a corrected vertex may be from its fringe, in members: about as
// near as a vertex's single-precision coordinates can tell.
constexpr double kVertexError = 1e-5;
constexpr double kLongestStep = 64;
constexpr double kShortestStep = 1.0 / 256;
// Fringes closer than this many samples of the seed lines are left out.
constexpr double kFinestFringe = 2;
// Samples along all the seed lines together, at one a pixel or fewer.
constexpr double kMostSamples = 1 << 16;
// Steps tried over all the fringes: a hostile scene ends here at worst.
// Each whole difference has an even share, so that which fringes a hostile
// scene leaves unfinished does not depend on which are traced first.
constexpr long kMostSteps = 1 << 22;
// Beyond this size a double no longer tells an index difference to a
// hundredth of a member from its neighbour's: such fringes are left out.
constexpr double kLargestIndex = 1e9;

struct Point {
    double x, y;
};

double distance(Point a, Point b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// The point between a and b where the field is k, by regula falsi with the
// Illinois step; the field changes sign over [a, b] and is continuous.
Point crossing(const FringeField& field, Point a, double fa, Point b, double fb, double k)
{
    double t0 = 0, t1 = 1;
    double g0 = fa - k, g1 = fb - k;
    double t = 0.5;
    int side = 0;
    for (int n = 0; n < 60; ++n) {
        t = (t0 * g1 - t1 * g0) / (g1 - g0);
        if (!(t > t0 && t < t1))
            t = (t0 + t1) / 2;
        const double g = field.at(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)) - k;
        if (std::abs(g) < 1e-9 || t1 - t0 < 1e-12)
            break;
        if ((g < 0) == (g0 < 0)) {
            t0 = t;
            g0 = g;
            if (side == -1)
                g1 /= 2;
            side = -1;
        } else {
            t1 = t;
            g1 = g;
            if (side == 1)
                g0 /= 2;
            side = 1;
        }
    }
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
}

// The border's edges clockwise from the top, then the axis where there is
// one.
struct SeedLine {
    Point a, b;
    Point inward; // an edge's normal into the area
};
constexpr int kEdges = 4;

struct Seed {
    double k;
    Point p;
    int line;
    bool used;
};

// The part of the line through p along d inside [0, w] x [0, h], if any.
bool clipped(Point p, Point d, double w, double h, SeedLine& out)
{
    double t0 = -HUGE_VAL, t1 = HUGE_VAL;
    for (const auto& [from, along, size] : {std::array{p.x, d.x, w}, std::array{p.y, d.y, h}}) {
        if (along == 0) {
            if (!(from >= 0 && from <= size))
                return false;
            continue;
        }
        const double ta = -from / along, tb = (size - from) / along;
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    if (!(t0 < t1))
        return false;
    out = {{p.x + t0 * d.x, p.y + t0 * d.y}, {p.x + t1 * d.x, p.y + t1 * d.y}, {0, 0}};
    return true;
}

struct TracedFringes {
    std::vector<Polyline> open, closed;
};

// Follows the fringes of one whole difference, from its seeds.
class Tracer {
public:
    Tracer(const FringeField& field, double width, double height, double finest, std::span<Seed> seeds,
           const std::vector<SeedLine>& lines, long steps)
        : field_(field), width_(width), height_(height), finest_(finest), seeds_(seeds), lines_(lines),
          mostSteps_(steps)
    {
    }

    enum class End { Border, Closed, Stopped };

    // Walks fringe k from p, on it, in the sense (+1 or -1) of the gradient
    // turned a right angle clockwise, appending the vertices after p, until
    // the border, `start` again (when `closes`) or a place it cannot go on.
    End follow(Point p, double k, double sense, bool closes, Polyline& out)
    {
        const Point start = p;
        double gx = 0, gy = 0;
        field_.at(p.x, p.y, gx, gy);
        double step = 4;
        double travelled = 0;
        while (steps_ < mostSteps_) {
            const double g = std::sqrt(gx * gx + gy * gy);
            if (!(g > 0 && g * finest_ <= 1))
                return End::Stopped;
            const double along = sense / g;
            const double tx = -gy * along, ty = gx * along;
            if (closes) {
                const double back = distance(p, start);
                if (back <= step && travelled > 2 * back && (start.x - p.x) * tx + (start.y - p.y) * ty > 0 &&
                    std::abs(field_.at((p.x + start.x) / 2, (p.y + start.y) / 2) - k) < kChordError) {
                    out.push_back(vertex(start));
                    return End::Closed;
                }
            }
            Point q{};
            double qgx = 0, qgy = 0;
            double chord = 0;
            bool first = true;
            for (;; step /= 2, first = false) {
                ++steps_;
                if (!(step >= kShortestStep))
                    return End::Stopped;
                q = {p.x + step * tx, p.y + step * ty};
                double off = field_.at(q.x, q.y, qgx, qgy) - k;
                if (!(std::abs(off) < kGuessError))
                    continue;
                // Newton's steps back onto the fringe along the gradient.
                for (int n = 0; n < 4 && !(std::abs(off) < kVertexError); ++n) {
                    const double over = off / (qgx * qgx + qgy * qgy);
                    q.x -= over * qgx;
                    q.y -= over * qgy;
                    off = field_.at(q.x, q.y, qgx, qgy) - k;
                }
                if (!(std::abs(off) < kVertexError))
                    continue;
                chord = distance(p, q);
                if (chord < 2 * step && std::abs(field_.at((p.x + q.x) / 2, (p.y + q.y) / 2) - k) < kChordError)
                    break;
            }
            if (!(q.x >= 0 && q.x <= width_ && q.y >= 0 && q.y <= height_)) {
                out.push_back(vertex(exit(p, q, step)));
                return End::Border;
            }
            markAxisSeeds(p, q, step);
            out.push_back(vertex(q));
            travelled += chord;
            p = q;
            gx = qgx;
            gy = qgy;
            if (first)
                step = std::min(step * 1.5, kLongestStep);
        }
        return End::Stopped;
    }

    // The fringes of its difference, from its seeds.
    TracedFringes all()
    {
        TracedFringes traced;
        auto keep = [](std::vector<Polyline>& into, Polyline&& line) {
            if (line.size() >= 2)
                into.push_back(std::move(line));
        };
        // Open fringes from where they enter the area, to where they leave
        // it.
        for (Seed& seed : seeds_) {
            if (seed.used || seed.line >= kEdges)
                continue;
            seed.used = true;
            double gx = 0, gy = 0;
            field_.at(seed.p.x, seed.p.y, gx, gy);
            const Point in = lines_[seed.line].inward;
            const double into = -gy * in.x + gx * in.y;
            if (!(into != 0))
                continue; // touching the border, or at a ring centre
            Polyline line{vertex(seed.p)};
            follow(seed.p, seed.k, into > 0 ? 1 : -1, false, line);
            keep(traced.open, std::move(line));
        }
        // What no open fringe passed on the axis is closed: once round, or
        // where it cannot be followed closed, both ways from there.
        for (Seed& seed : seeds_) {
            if (seed.used)
                continue;
            seed.used = true;
            Polyline ahead{vertex(seed.p)};
            if (follow(seed.p, seed.k, 1, true, ahead) == End::Closed) {
                keep(traced.closed, std::move(ahead));
                continue;
            }
            Polyline line;
            follow(seed.p, seed.k, -1, false, line);
            std::reverse(line.begin(), line.end());
            line.insert(line.end(), ahead.begin(), ahead.end());
            keep(traced.closed, std::move(line));
        }
        return traced;
    }

    TPointF vertex(Point p) const
    {
        return {std::clamp(static_cast<float>(p.x), 0.0f, static_cast<float>(width_)),
                std::clamp(static_cast<float>(p.y), 0.0f, static_cast<float>(height_))};
    }

private:
    // Where the chord from p inside to q outside leaves the area: the seed
    // of the fringe found there on the border, which is then not walked again,
    // or the chord's own point, which is as near its fringe.
    Point exit(Point p, Point q, double step)
    {
        double t = 1;
        if (q.x < 0) t = std::min(t, -p.x / (q.x - p.x));
        if (q.x > width_) t = std::min(t, (width_ - p.x) / (q.x - p.x));
        if (q.y < 0) t = std::min(t, -p.y / (q.y - p.y));
        if (q.y > height_) t = std::min(t, (height_ - p.y) / (q.y - p.y));
        const Point e{p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
        if (Seed* seed = nearestSeed(e, step, true)) {
            seed->used = true;
            return seed->p;
        }
        return e;
    }

    // Passing the axis, the fringe passes one of its seeds there: that one
    // is not walked again.
    void markAxisSeeds(Point p, Point q, double step)
    {
        if (static_cast<int>(lines_.size()) <= kEdges)
            return;
        const SeedLine& axis = lines_[kEdges];
        const double dx = axis.b.x - axis.a.x, dy = axis.b.y - axis.a.y;
        const double sp = dx * (p.y - axis.a.y) - dy * (p.x - axis.a.x);
        const double sq = dx * (q.y - axis.a.y) - dy * (q.x - axis.a.x);
        if ((sp < 0) == (sq < 0))
            return;
        const double t = sp / (sp - sq);
        if (Seed* seed = nearestSeed({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)}, step, false))
            seed->used = true;
    }

    // The unwalked seed nearest to `at` within a step, on the border or on
    // the axis.
    Seed* nearestSeed(Point at, double step, bool onBorder)
    {
        Seed* nearest = nullptr;
        double best = step + 1;
        for (Seed& n : seeds_)
            if (!n.used && (n.line < kEdges) == onBorder && distance(n.p, at) < best) {
                best = distance(n.p, at);
                nearest = &n;
            }
        return nearest;
    }

    const FringeField& field_;
    double width_, height_;
    double finest_; // the closest fringes walked, in pixels
    std::span<Seed> seeds_; // all of one whole difference
    const std::vector<SeedLine>& lines_;
    long mostSteps_;
    long steps_ = 0;
};

// Every crossing of a whole difference along the seed line, from samples
// `sample` pixels apart or closer, where the fringes are at least `finest`
// apart along it. Runs of samples are passed over where the difference
// provably passes no whole number, and solved at once where it provably
// changes one way only.
void seedAlong(const FringeField& field, const SeedLine& line, int index, double sample, double finest,
               std::vector<Seed>& seeds)
{
    const double length = distance(line.a, line.b);
    const double samples = std::ceil(length / sample);
    if (!(samples >= 1))
        return;
    const int count = static_cast<int>(samples);
    const double apart = length / count;
    const double ux = (line.b.x - line.a.x) / length, uy = (line.b.y - line.a.y) / length;
    auto pointAt = [&](int n) {
        const double t = static_cast<double>(n) / count;
        return Point{line.a.x + t * (line.b.x - line.a.x), line.a.y + t * (line.b.y - line.a.y)};
    };
    auto solve = [&](int i, double fi, int j, double fj) {
        if (!(std::abs(fi) < kLargestIndex && std::abs(fj) < kLargestIndex))
            return;
        const Point a = pointAt(i), b = pointAt(j);
        for (double k = std::floor(std::min(fi, fj)) + 1; k <= std::max(fi, fj); ++k)
            seeds.push_back({k, crossing(field, a, fi, b, fj, k), index, false});
    };
    // Samples i to j, the difference fi and fj there.
    auto visit = [&](auto& self, int i, double fi, int j, double fj) -> void {
        if (j - i <= 1) {
            if (std::abs(fj - fi) * finest < apart)
                solve(i, fi, j, fj);
            return;
        }
        const int m = (i + j) / 2;
        const Point p = pointAt(m);
        double gx = 0, gy = 0;
        const double fm = field.at(p.x, p.y, gx, gy);
        const double d = apart * std::max(m - i, j - m);
        const double slope = std::abs(gx * ux + gy * uy);
        const double turn = field.bend(p.x, p.y, d) * d; // how far the slope can change over the run
        const double reach = (slope + turn / 2) * d;
        if (std::floor(fm - reach) == std::floor(fm + reach))
            return;
        if (slope > turn && (slope + turn) * finest <= 1) {
            solve(i, fi, j, fj);
            return;
        }
        self(self, i, fi, m, fm);
        self(self, m, fm, j, fj);
    };
    const Point a = pointAt(0), b = pointAt(count);
    visit(visit, 0, field.at(a.x, a.y), count, field.at(b.x, b.y));
}

} // namespace

struct FringeTracing::State {
    explicit State(const PatternSettings& s) : field(s) {}
    FringeField field;
    double width = 0, height = 0;
    double finest = 0;
    std::vector<SeedLine> lines;
    std::vector<Seed> seeds;          // by whole difference
    std::vector<std::size_t> starts;  // where each difference's seeds begin, and the end
    std::vector<TracedFringes> traced; // by difference
    long steps = 0;                   // each difference's share
};

FringeTracing::FringeTracing(const PatternSettings& s) : state_(std::make_unique<State>(s))
{
    State& t = *state_;
    const double w = s.width, h = s.height;
    if (!allFinite({s.first.dx, s.first.dy, s.first.turn, s.spacing, s.ratio, w, h}) || !(s.spacing > 0) ||
        !(w > 0 && h > 0))
        return;
    t.width = w;
    t.height = h;
    t.lines = {{{0, 0}, {w, 0}, {0, 1}}, {{w, 0}, {w, h}, {-1, 0}}, {{w, h}, {0, h}, {0, -1}}, {{0, h}, {0, 0}, {1, 0}}};
    double ax = 0, ay = 0, adx = 0, ady = 0;
    SeedLine axis{};
    if (t.field.axis(ax, ay, adx, ady) && allFinite({ax, ay, adx, ady}) &&
        clipped({ax, ay}, {adx, ady}, w, h, axis))
        t.lines.push_back(axis);
    double length = 0;
    for (const SeedLine& line : t.lines)
        length += distance(line.a, line.b);
    const double sample = std::max(1.0, length / kMostSamples);
    t.finest = kFinestFringe * sample;

    for (int n = 0; n < static_cast<int>(t.lines.size()); ++n)
        seedAlong(t.field, t.lines[n], n, sample, t.finest, t.seeds);
    // By fringe, each fringe's border seeds in the border's order first.
    std::stable_sort(t.seeds.begin(), t.seeds.end(), [](const Seed& a, const Seed& b) { return a.k < b.k; });
    for (std::size_t n = 0; n < t.seeds.size(); ++n)
        if (n == 0 || t.seeds[n].k != t.seeds[n - 1].k)
            t.starts.push_back(n);
    t.traced.resize(t.starts.size());
    t.steps = kMostSteps / std::max<long>(static_cast<long>(t.starts.size()), 1);
    t.starts.push_back(t.seeds.size());
}

FringeTracing::~FringeTracing() = default;

int FringeTracing::differences() const { return static_cast<int>(state_->traced.size()); }

void FringeTracing::follow(int difference)
{
    State& t = *state_;
    const std::span<Seed> seeds(t.seeds.begin() + t.starts[difference], t.seeds.begin() + t.starts[difference + 1]);
    t.traced[difference] = Tracer(t.field, t.width, t.height, t.finest, seeds, t.lines, t.steps).all();
}

std::vector<Polyline> FringeTracing::lines(int difference)
{
    TracedFringes& traced = state_->traced[difference];
    std::vector<Polyline> lines = std::move(traced.open);
    std::move(traced.closed.begin(), traced.closed.end(), std::back_inserter(lines));
    traced = {};
    return lines;
}

std::vector<Polyline> FringeTracing::lines()
{
    std::vector<Polyline> all;
    for (int n = 0; n < differences(); ++n) {
        std::vector<Polyline> lines = this->lines(n);
        std::move(lines.begin(), lines.end(), std::back_inserter(all));
    }
    return all;
}

std::vector<Polyline> traceFringes(const PatternSettings& s)
{
    FringeTracing tracing(s);
    for (int n = 0; n < tracing.differences(); ++n)
        tracing.follow(n);
    return tracing.lines();
}

const FringeKindWords& wordsOf(FringeKind kind)
{
    return *std::find_if(std::begin(kFringeKinds), std::end(kFringeKinds),
                         [kind](const FringeKindWords& row) { return row.kind == kind; });
}

double shownAngle(double angle, int decimals)
{
    const double unit = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(angle * unit) / unit;
    return rounded >= 180 ? 0 : rounded;
}

namespace {

// Within r of the ring centre c, σ(φ_rings − φ_lines) takes every value from
// min(0, r (1/pr − 1/pl)) to r (1/pr + 1/pl) about its value at c (σ the
// sign of the rings' index in the difference): out along the lines' normal
// both indices change together, across it against each other. The nearest
// fringe is at the least r whose span reaches a whole number.
double nearestFringeToRingCentre(const PatternSettings& s, bool ringsFirst, double pr, double pl)
{
    const double cx = s.width / 2.0, cy = s.height / 2.0;
    const double sn = std::sin(static_cast<double>(s.first.turn));
    const double cs = std::cos(static_cast<double>(s.first.turn));
    const double x = ringsFirst ? cx + s.first.dx * cs - s.first.dy * sn : cx;
    const double y = ringsFirst ? cy + s.first.dx * sn + s.first.dy * cs : cy;
    const double at = FringeField(s).at(x, y);
    const double up = ringsFirst ? std::ceil(at) - at : at - std::floor(at);
    const double down = ringsFirst ? at - std::floor(at) : std::ceil(at) - at;
    double r = up / (1 / pr + 1 / pl);
    if (pl < pr)
        r = std::min(r, down / (1 / pl - 1 / pr));
    return std::isfinite(r) ? r : 0;
}

} // namespace

FringeAnalysis analyseFringes(const PatternSettings& s)
{
    if (!allFinite({s.first.dx, s.first.dy, s.first.turn, s.spacing, s.ratio}) || !(s.spacing > 0))
        return {FringeKind::Curves};
    const double p1 = firstSpacingOf(s);
    const double p2 = s.spacing;
    if (!(p1 > 0) || !std::isfinite(p1) || !std::isfinite(p2))
        return {FringeKind::Curves};
    const bool rings1 = s.first.figure == Figure::Rings;
    const bool rings2 = s.second.figure == Figure::Rings;

    if (rings1 && rings2) {
        const bool concentric = s.first.dx == 0 && s.first.dy == 0;
        FringeAnalysis a{p1 == p2 ? (concentric ? FringeKind::None : FringeKind::Hyperbolas)
                                  : (concentric ? FringeKind::Circles : FringeKind::Curves)};
        // Along the segment from the first centre to the second, φ₁ − φ₂
        // grows evenly from −d / p₂ to d / p₁: every whole number strictly
        // between is a fringe crossing it.
        const double d = std::hypot(double{s.first.dx}, double{s.first.dy});
        a.centreSpacings = d / p2;
        a.fringesBetween = d > 0 ? std::ceil(d / p1) + std::ceil(d / p2) - 1 : 0;
        return a;
    }
    if (rings1 != rings2) {
        // r / pr − s / pl = k is r = (pr / pl) s + k pr: a conic of
        // eccentricity pr / pl with its focus at the ring centre.
        const double e = rings1 ? p1 / p2 : p2 / p1;
        FringeAnalysis a{e == 1 ? FringeKind::Parabolas : e < 1 ? FringeKind::Ellipses : FringeKind::Hyperbolas};
        a.nearestFringe = nearestFringeToRingCentre(s, rings1, rings1 ? p1 : p2, rings1 ? p2 : p1);
        return a;
    }

    const double turn = s.first.turn;
    double n1x = std::cos(turn), n1y = std::sin(turn);
    if (n1x < 0) { // the same lines, numbered the other way (see FringeField)
        n1x = -n1x;
        n1y = -n1y;
    }
    const double fx = n1x / p1 - 1 / p2;
    const double fy = n1y / p1;
    const double frequency = std::hypot(fx, fy);
    if (frequency == 0)
        return {FringeKind::None};
    // The fringes run across their frequency vector.
    double angle = std::atan2(fx, -fy) * 180 / M_PI;
    angle = std::fmod(angle + 360, 180);
    if (angle >= 180)
        angle = 0;
    return {FringeKind::Lines, 1 / frequency, angle};
}

} // namespace ondula::render
