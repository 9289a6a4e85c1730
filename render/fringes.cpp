#include "fringes.h"

#include "fringekinds.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <optional>
#include <span>

namespace ondula::render {

FringeField::FringeField(const PatternSettings& s)
{
    const FamilyPair families = familiesOf(s);
    first_ = families.first;
    second_ = families.second;
    if (numberedTheOtherWay(families))
        sign_ = -1;
    jumps_ = first_.jump() != 0 || second_.jump() != 0;
    corners_ = first_.corners() || second_.corners();
    closesOffAxis_ = !(first_.distanceIndex() && second_.distanceIndex());
    singular_ = first_.singularPoints();
    for (const Point2 p : second_.singularPoints())
        singular_.push_back(p);
}

double FringeField::at(double x, double y) const { return sign_ * first_.index(x, y) - second_.index(x, y); }

double FringeField::at(double x, double y, double& gx, double& gy) const
{
    double g2x = 0, g2y = 0;
    const double difference = sign_ * first_.index(x, y, gx, gy) - second_.index(x, y, g2x, g2y);
    gx = sign_ * gx - g2x;
    gy = sign_ * gy - g2y;
    return difference;
}

double FringeField::jumpAlong(Point2 a, Point2 b) const
{
    return sign_ * first_.jumpAlong(a, b) - second_.jumpAlong(a, b);
}

double FringeField::bend(double x, double y, double d) const { return first_.bend(x, y, d) + second_.bend(x, y, d); }

bool FringeField::axis(double& x, double& y, double& dx, double& dy) const
{
    const std::vector<Point2> firstCentres = first_.singularPoints();
    const std::vector<Point2> secondCentres = second_.singularPoints();
    if (firstCentres.empty() && secondCentres.empty())
        return false;
    const Point2 centre = firstCentres.empty() ? secondCentres.front() : firstCentres.front();
    const std::vector<Point2>& others = firstCentres.empty() ? firstCentres : secondCentres;
    x = centre.x;
    y = centre.y;
    if (others.empty()) {
        // about a centre over lines (conics about a ring centre among
        // them): along the lines' normal
        const Family& lines = firstCentres.empty() ? first_ : second_;
        dx = lines.frame.cs;
        dy = lines.frame.sn;
    } else if (others.front().x == centre.x && others.front().y == centre.y) {
        // concentric: every line through the centre crosses what closes
        // about it
        dx = 1;
        dy = 0;
    } else {
        dx = others.front().x - centre.x;
        dy = others.front().y - centre.y;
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
// A step whose tangent at its end points back within this cosine of the
// way it came has passed where the fringe ends.
constexpr double kTurnedRound = 0.9;
// How far from a corner the fringe is found again beyond it.
constexpr double kCornerRadius = 1.0 / 16;
constexpr double kTurn = 2 * std::numbers::pi;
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

using Point = Point2;

double distance(Point a, Point b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// The point between a and b where `value` is k, by regula falsi with the
// Illinois step; `value` changes sign over [a, b] and is continuous.
template <typename Value>
Point crossing(const Value& value, Point a, double fa, Point b, double fb, double k)
{
    double t0 = 0, t1 = 1;
    double g0 = fa - k, g1 = fb - k;
    double t = 0.5;
    int side = 0;
    for (int n = 0; n < 60; ++n) {
        t = (t0 * g1 - t1 * g0) / (g1 - g0);
        if (!(t > t0 && t < t1))
            t = (t0 + t1) / 2;
        const double g = value(Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}) - k;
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
// one, then the grid's rows and columns.
struct SeedLine {
    Point a, b;
    Point inward; // an edge's normal into the area
};
constexpr int kEdges = 4;

struct Seed {
    double k;
    Point p;
    int line;
    double along; // from the line's start
    bool used;
    int walk = 0; // the walk that passed it
};

// Seeds by difference, then line, then place along it.
bool seedBefore(const Seed& a, const Seed& b)
{
    if (a.k != b.k)
        return a.k < b.k;
    if (a.line != b.line)
        return a.line < b.line;
    return a.along < b.along;
}

// Where a fringe may close without crossing the axis or the border, rows
// and columns `step` apart cross the area as seed lines too: every fringe
// wider than a cell crosses one. Its lines are the seed lines from `first`
// on, the rows (y = step, 2·step, …) before the columns.
struct SeedGrid {
    double step = 0;
    int first = 0;
    int rows = 0, columns = 0;
};
// The grid's cells: fine enough that a closed fringe that shows crosses a
// line, coarse enough that the grid's length stays within a budget of
// samples however large the area.
constexpr double kGridStep = 8;
constexpr double kMostGridLength = 1 << 21;
constexpr double kMostGridLines = 1 << 12;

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

// The axis as a seed line, or, where the difference jumps, as the pieces
// between the singular points on it: there the jumps' cuts begin, and each
// piece, taken from its start, runs past no cut's beginning.
void addAxis(const FringeField& field, const SeedLine& axis, std::vector<SeedLine>& lines)
{
    if (!field.jumps()) {
        lines.push_back(axis);
        return;
    }
    const double length = distance(axis.a, axis.b);
    const double ux = (axis.b.x - axis.a.x) / length, uy = (axis.b.y - axis.a.y) / length;
    std::vector<std::pair<double, Point>> ends{{0, axis.a}, {length, axis.b}}; // by distance along
    for (const Point c : field.singularPoints()) {
        const double along = (c.x - axis.a.x) * ux + (c.y - axis.a.y) * uy;
        const double across = (c.y - axis.a.y) * ux - (c.x - axis.a.x) * uy;
        if (along > 0 && along < length && std::abs(across) <= 1e-9 * length)
            ends.emplace_back(along, c);
    }
    std::sort(ends.begin(), ends.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t n = 0; n + 1 < ends.size(); ++n)
        if (ends[n + 1].first > ends[n].first)
            lines.push_back({ends[n].second, ends[n + 1].second, {0, 0}});
}

struct TracedFringes {
    std::vector<Polyline> open, closed;
};

// Follows the fringes of one whole difference, from its seeds.
class Tracer {
public:
    Tracer(const FringeField& field, double width, double height, double finest, std::span<Seed> seeds,
           const std::vector<SeedLine>& lines, const SeedGrid& grid, long steps)
        : field_(field), width_(width), height_(height), finest_(finest), seeds_(seeds), lines_(lines),
          grid_(grid), mostSteps_(steps)
    {
    }

    enum class End { Border, Closed, Met, Stopped };

    // Walks the fringe of `from` from its seed, on it, in the sense (+1 or
    // -1) of the gradient turned a right angle clockwise, appending the
    // vertices after the seed, until the border, the seed again (when
    // `closes`), a stretch some walk has traced already (met on a seed line
    // at one of its seeds) or a place it cannot go on. Where it crosses a
    // jump of the difference, it goes on as the fringe of the difference
    // shifted by the jump; no chord passes over a singular point.
    End follow(const Seed& from, double sense, bool closes, Polyline& out)
    {
        const int walk = ++walks_;
        Point p = from.p;
        double k = from.k;
        const Point start = p;
        // Rings and lines are smooth but at their centres; the other kinds'
        // corners and jumps ask for the checks below.
        const bool wary = field_.corners() || field_.jumps();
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
                    std::abs(offFrom(p, {(p.x + start.x) / 2, (p.y + start.y) / 2}, k)) < kChordError) {
                    passSeedLines(p, start, k, back, &from, walk);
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
                if (!(step >= kShortestStep)) {
                    // At a corner's line the fringe turns at once, alike at
                    // every scale, so no shorter step follows it: it is found
                    // round the corner instead.
                    if (!(field_.corners() && roundCorner(p, k, tx, ty, q, qgx, qgy)) ||
                        (wary && !goesOn(p, q, qgx, qgy, tx, ty, sense)))
                        return End::Stopped;
                    chord = distance(p, q);
                    step = kCornerRadius;
                    break;
                }
                q = {p.x + step * tx, p.y + step * ty};
                double off = offFrom(p, q, k, qgx, qgy);
                if (!(std::abs(off) < kGuessError))
                    continue;
                // Newton's steps back onto the fringe along the gradient.
                for (int n = 0; n < 4 && !(std::abs(off) < kVertexError); ++n) {
                    const double over = off / (qgx * qgx + qgy * qgy);
                    q.x -= over * qgx;
                    q.y -= over * qgy;
                    off = offFrom(p, q, k, qgx, qgy);
                }
                if (!(std::abs(off) < kVertexError))
                    continue;
                chord = distance(p, q);
                // Where the fringe ends within the step, shorter steps go
                // as near its end as they can.
                if (chord < 2 * step && std::abs(offFrom(p, {(p.x + q.x) / 2, (p.y + q.y) / 2}, k)) < kChordError &&
                    !passesSingularPoint(p, q, k) && (!wary || goesOn(p, q, qgx, qgy, tx, ty, sense)))
                    break;
            }
            const bool leaves = !(q.x >= 0 && q.x <= width_ && q.y >= 0 && q.y <= height_);
            int edge = 0;
            const Point to = leaves ? exit(p, q, edge) : q;
            if (const std::optional<Point> met = passSeedLines(p, to, k, chord, &from, walk)) {
                out.push_back(vertex(*met));
                return End::Met;
            }
            if (leaves) {
                out.push_back(vertex(leave(p, to, edge, k, chord)));
                return End::Border;
            }
            out.push_back(vertex(q));
            if (field_.jumps())
                k += field_.jumpAlong(p, q);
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
            useSeedsAt(seed);
            double gx = 0, gy = 0;
            field_.at(seed.p.x, seed.p.y, gx, gy);
            const Point in = lines_[seed.line].inward;
            const double into = -gy * in.x + gx * in.y;
            if (!(into != 0))
                continue; // touching the border, or at a ring centre
            Polyline line{vertex(seed.p)};
            follow(seed, into > 0 ? 1 : -1, false, line);
            keep(traced.open, std::move(line));
        }
        // What no walk passed on the axis or the grid is closed, or was cut
        // off where a walk could not go on: once round, or both ways from
        // there as far as it goes.
        for (Seed& seed : seeds_) {
            if (seed.used)
                continue;
            useSeedsAt(seed);
            Polyline ahead{vertex(seed.p)};
            const End e1 = follow(seed, 1, true, ahead);
            if (e1 == End::Closed) {
                keep(traced.closed, std::move(ahead));
                continue;
            }
            Polyline line;
            follow(seed, -1, false, line);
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
    // The difference at q less k, where the fringe runs on from p to q.
    double offFrom(Point p, Point q, double k, double& gx, double& gy) const
    {
        const double off = field_.at(q.x, q.y, gx, gy) - k;
        return field_.jumps() ? off - field_.jumpAlong(p, q) : off;
    }
    double offFrom(Point p, Point q, double k) const
    {
        const double off = field_.at(q.x, q.y) - k;
        return field_.jumps() ? off - field_.jumpAlong(p, q) : off;
    }

    // Whether the walk goes on from p to q, the gradient (gx, gy) at q, the
    // tangent t at p: not past the end of the fringe.
    bool goesOn(Point p, Point q, double gx, double gy, double tx, double ty, double sense) const
    {
        const double g = std::sqrt(gx * gx + gy * gy);
        // A fringe through a singular point, where the difference's
        // gradient turns round (as along rays through a common centre of
        // squares), ends there: walked on, it would come straight back.
        if ((-gy * tx + gx * ty) * sense < -kTurnedRound * g)
            return false;
        // Where the difference only touches k along a ridge (as where a
        // ring's centre lies behind a square's side), so flat that the next
        // fringe would lie beyond the area (as on a plateau where two
        // families' members coincide), or where the correction takes the
        // step back the way it came, the walk ends.
        return (q.x - p.x) * tx + (q.y - p.y) * ty > 0 && g * (width_ + height_) > 1;
    }

    // The fringe's next point round a corner just ahead of p: where it
    // crosses the small circle about p, the crossing farthest round from
    // the way it came (against the tangent t).
    bool roundCorner(Point p, double k, double tx, double ty, Point& q, double& qgx, double& qgy) const
    {
        constexpr int kSamples = 64;
        const double back = std::atan2(-ty, -tx);
        const auto pointAt = [&](double angle) {
            return Point{p.x + kCornerRadius * std::cos(angle), p.y + kCornerRadius * std::sin(angle)};
        };
        const auto offAt = [&](double angle) { return offFrom(p, pointAt(angle), k); };
        // Round from just after the way back to just before it.
        double best = 0;
        bool found = false;
        double a0 = back + kTurn / kSamples, f0 = offAt(a0);
        for (int n = 2; n < kSamples; ++n) {
            const double a1 = back + n * kTurn / kSamples, f1 = offAt(a1);
            if ((f0 < 0) != (f1 < 0) && std::isfinite(f0) && std::isfinite(f1)) {
                double lo = a0, flo = f0, hi = a1;
                for (int i = 0; i < 50; ++i) {
                    const double mid = (lo + hi) / 2, fmid = offAt(mid);
                    if ((fmid < 0) == (flo < 0)) {
                        lo = mid;
                        flo = fmid;
                    } else {
                        hi = mid;
                    }
                }
                // the crossing farthest round from the way back
                if (!found || std::abs(std::remainder(lo - back, kTurn)) > std::abs(std::remainder(best - back, kTurn)))
                    best = lo;
                found = true;
            }
            a0 = a1;
            f0 = f1;
        }
        if (!found)
            return false;
        q = pointAt(best);
        return std::abs(offFrom(p, q, k, qgx, qgy)) < kVertexError && !passesSingularPoint(p, q, k);
    }

    // Whether the chord pq passes a singular point off its fringe: the field
    // may bend at will there, which the chord's middle cannot tell, so the
    // chord's point nearest each singular point close by (within the circle
    // on the chord) must be on the fringe too, or the step is made shorter
    // until it goes round.
    bool passesSingularPoint(Point p, Point q, double k) const
    {
        const double dx = q.x - p.x, dy = q.y - p.y;
        const double chord2 = dx * dx + dy * dy;
        const Point middle{(p.x + q.x) / 2, (p.y + q.y) / 2};
        return std::any_of(field_.singularPoints().begin(), field_.singularPoints().end(), [&](Point c) {
            if (!((c.x - middle.x) * (c.x - middle.x) + (c.y - middle.y) * (c.y - middle.y) < chord2 / 4))
                return false;
            const double t = ((c.x - p.x) * dx + (c.y - p.y) * dy) / chord2;
            if (!(t > 0 && t < 1))
                return false;
            const Point nearest{p.x + t * dx, p.y + t * dy};
            return !(distance(nearest, c) > 0 && std::abs(offFrom(p, nearest, k)) < kChordError);
        });
    }

    // Where the chord from p inside to q outside leaves the area, and
    // through which edge.
    Point exit(Point p, Point q, int& edge) const
    {
        double t = 1;
        const auto nearer = [&](double at, int side) {
            if (at < t) {
                t = at;
                edge = side;
            }
        };
        if (q.y < 0) nearer(-p.y / (q.y - p.y), 0);
        if (q.x > width_) nearer((width_ - p.x) / (q.x - p.x), 1);
        if (q.y > height_) nearer((height_ - p.y) / (q.y - p.y), 2);
        if (q.x < 0) nearer(-p.x / (q.x - p.x), 3);
        return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
    }

    // The walk on fringe k at p leaves the area at e through `edge`: the
    // seed of the fringe found there on the border, which is then not walked
    // again, or the chord's own point, which is as near its fringe.
    Point leave(Point p, Point e, int edge, double k, double chord)
    {
        const double kAt = field_.jumps() ? k + field_.jumpAlong(p, e) : k;
        if (Seed* seed = seedNear(edge, kAt, alongLine(edge, e), chord + 1)) {
            seed->used = true;
            return seed->p;
        }
        return e;
    }

    // The walk from p to q on fringe k crosses the seed lines inside the
    // area (the axis and the grid) at seeds of that fringe: those not yet
    // walked are not walked again; where one was, some walk has traced the
    // fringe from there on, and this one ends at the crossing, which it
    // gives. The walk's own seed, and seeds it passed itself (a fringe that
    // runs along a grid line crosses it again and again), do not end it.
    std::optional<Point> passSeedLines(Point p, Point q, double k, double chord, const Seed* own, int walk)
    {
        struct Crossing {
            double t;
            int line;
        };
        std::array<Crossing, 48> found{};
        std::size_t count = 0;
        const auto add = [&](double t, int line) {
            if (count < found.size())
                found[count++] = {t, line};
        };
        // The axis and the line between two hubs.
        const int axes = grid_.rows + grid_.columns > 0 ? grid_.first : static_cast<int>(lines_.size());
        for (int n = kEdges; n < axes; ++n) {
            const SeedLine& line = lines_[static_cast<std::size_t>(n)];
            const double dx = line.b.x - line.a.x, dy = line.b.y - line.a.y;
            const double sp = dx * (p.y - line.a.y) - dy * (p.x - line.a.x);
            const double sq = dx * (q.y - line.a.y) - dy * (q.x - line.a.x);
            if ((sp < 0) != (sq < 0))
                add(sp / (sp - sq), n);
        }
        // The grid's rows and columns between p and q.
        const auto across = [&](double from, double to, int lines, int firstLine) {
            if (lines == 0 || from == to)
                return;
            const double low = std::max(std::ceil(std::min(from, to) / grid_.step), 1.0);
            const double high = std::min(std::floor(std::max(from, to) / grid_.step), double(lines));
            for (double n = low; n <= high && count < found.size(); ++n)
                add((n * grid_.step - from) / (to - from), firstLine + static_cast<int>(n) - 1);
        };
        across(p.y, q.y, grid_.rows, grid_.first);
        across(p.x, q.x, grid_.columns, grid_.first + grid_.rows);
        std::sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const Crossing& a, const Crossing& b) { return a.t < b.t; });
        for (std::size_t n = 0; n < count; ++n) {
            const Point at{p.x + found[n].t * (q.x - p.x), p.y + found[n].t * (q.y - p.y)};
            const double kAt = field_.jumps() ? k + field_.jumpAlong(p, at) : k;
            Seed* seed = seedNear(found[n].line, kAt, alongLine(found[n].line, at), chord + 1, true);
            if (!seed || seed == own || (seed->used && seed->walk == walk))
                continue;
            if (seed->used)
                return seed->p;
            seed->used = true;
            seed->walk = walk;
        }
        return std::nullopt;
    }

    // A walk from `seed` walks the seeds of its fringe at the same place on
    // other seed lines (where lines meet, as the axis's pieces at a centre)
    // too: none of them is walked again.
    void useSeedsAt(Seed& seed)
    {
        seed.used = true;
        constexpr double kSamePlace = 1e-6;
        const auto use = [&](int line) {
            const SeedLine& l = lines_[static_cast<std::size_t>(line)];
            const double length = distance(l.a, l.b);
            const double off = (l.b.x - l.a.x) * (seed.p.y - l.a.y) - (l.b.y - l.a.y) * (seed.p.x - l.a.x);
            if (line != seed.line && length > 0 && std::abs(off) <= kSamePlace * length)
                if (Seed* same = seedNear(line, seed.k, alongLine(line, seed.p), kSamePlace * (1 + length)))
                    same->used = true;
        };
        const int axes = grid_.rows + grid_.columns > 0 ? grid_.first : static_cast<int>(lines_.size());
        for (int n = 0; n < axes; ++n)
            use(n);
        if (grid_.rows + grid_.columns == 0)
            return;
        const double row = std::nearbyint(seed.p.y / grid_.step), column = std::nearbyint(seed.p.x / grid_.step);
        if (row >= 1 && row <= grid_.rows)
            use(grid_.first + static_cast<int>(row) - 1);
        if (column >= 1 && column <= grid_.columns)
            use(grid_.first + grid_.rows + static_cast<int>(column) - 1);
    }

    // How far along seed line `line` the point `at` on it lies.
    double alongLine(int line, Point at) const
    {
        const SeedLine& l = lines_[static_cast<std::size_t>(line)];
        const double length = distance(l.a, l.b);
        return length > 0 ? ((at.x - l.a.x) * (l.b.x - l.a.x) + (at.y - l.a.y) * (l.b.y - l.a.y)) / length : 0;
    }

    // The seed of difference k on `line` nearest `along` and within
    // `within` of it: an unwalked one alone, or any.
    Seed* seedNear(int line, double k, double along, double within, bool walkedToo = false)
    {
        const Seed low{k, {}, line, along - within, false};
        Seed* nearest = nullptr;
        double best = within;
        for (auto n = std::lower_bound(seeds_.begin(), seeds_.end(), low, seedBefore);
             n != seeds_.end() && n->k == k && n->line == line && n->along <= along + within; ++n)
            if ((walkedToo || !n->used) && std::abs(n->along - along) <= best) {
                best = std::abs(n->along - along);
                nearest = &*n;
            }
        return nearest;
    }

    const FringeField& field_;
    double width_, height_;
    double finest_; // the closest fringes walked, in pixels
    std::span<Seed> seeds_; // sorted, those of the differences one walk may reach
    const std::vector<SeedLine>& lines_;
    const SeedGrid& grid_;
    long mostSteps_;
    long steps_ = 0;
    int walks_ = 0;
};

// Every crossing of a whole difference along the seed line, from samples
// `sample` pixels apart or closer, where the fringes are at least `finest`
// apart along it. Runs of samples are passed over where the difference
// provably passes no whole number, and solved at once where it provably
// changes one way only. Along the line the difference is taken as it runs on
// from its start, across any jump; each seed is given its own difference.
void seedAlong(const FringeField& field, const SeedLine& line, int index, double sample, double finest,
               std::vector<Seed>& seeds)
{
    const auto jumpTo = [&](Point p) { return field.jumps() ? field.jumpAlong(line.a, p) : 0.0; };
    const auto value = [&](Point p) { return field.at(p.x, p.y) - jumpTo(p); };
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
        for (double k = std::floor(std::min(fi, fj)) + 1; k <= std::max(fi, fj); ++k) {
            const Point p = crossing(value, a, fi, b, fj, k);
            seeds.push_back({k + jumpTo(p), p, index, (p.x - line.a.x) * ux + (p.y - line.a.y) * uy, false});
        }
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
        const double fm = field.at(p.x, p.y, gx, gy) - jumpTo(p);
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
    visit(visit, 0, value(a), count, value(b));
}

} // namespace

struct FringeTracing::State {
    explicit State(const PatternSettings& s) : field(s) {}
    FringeField field;
    double width = 0, height = 0;
    double finest = 0;
    std::vector<SeedLine> lines;
    SeedGrid grid;
    std::vector<Seed> seeds;          // by whole difference
    std::vector<std::size_t> starts;  // where each part's seeds begin, and the end
    std::vector<TracedFringes> traced; // by part
    long steps = 0;                   // each part's share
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
        addAxis(t.field, axis, t.lines);
    // Where the difference jumps, fringes may run from one hub to the other
    // (as do two radial gratings' circles), crossing the axis only there:
    // every such circle crosses the line halfway between the centres.
    SeedLine between{};
    if (t.field.jumps() && t.field.singularPoints().size() == 2) {
        const Point c1 = t.field.singularPoints()[0], c2 = t.field.singularPoints()[1];
        const Point middle{(c1.x + c2.x) / 2, (c1.y + c2.y) / 2};
        if ((c1.x != c2.x || c1.y != c2.y) && clipped(middle, {c1.y - c2.y, c2.x - c1.x}, w, h, between))
            t.lines.push_back(between);
    }
    double length = 0;
    for (const SeedLine& line : t.lines)
        length += distance(line.a, line.b);
    const double sample = std::max(1.0, length / kMostSamples);
    t.finest = kFinestFringe * sample;
    if (t.field.closesOffAxis()) {
        SeedGrid& grid = t.grid;
        grid.step = std::max({kGridStep, 2 * w * h / kMostGridLength, (w + h) / kMostGridLines});
        grid.first = static_cast<int>(t.lines.size());
        grid.rows = static_cast<int>(std::ceil(h / grid.step)) - 1;
        grid.columns = static_cast<int>(std::ceil(w / grid.step)) - 1;
        for (int n = 1; n <= grid.rows; ++n)
            t.lines.push_back({{0, n * grid.step}, {w, n * grid.step}, {0, 0}});
        for (int n = 1; n <= grid.columns; ++n)
            t.lines.push_back({{n * grid.step, 0}, {n * grid.step, h}, {0, 0}});
    }

    for (int n = 0; n < static_cast<int>(t.lines.size()); ++n)
        seedAlong(t.field, t.lines[n], n, sample, t.finest, t.seeds);
    // By fringe, each fringe's border seeds in the border's order first.
    std::sort(t.seeds.begin(), t.seeds.end(), seedBefore);
    // A walk that crosses a jump goes on as another difference's fringe,
    // whose seeds it must mark: where the difference jumps, all of them are
    // one part.
    for (std::size_t n = 0; n < t.seeds.size(); ++n)
        if (n == 0 || (t.seeds[n].k != t.seeds[n - 1].k && !t.field.jumps()))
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
    t.traced[difference] = Tracer(t.field, t.width, t.height, t.finest, seeds, t.lines, t.grid, t.steps).all();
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

} // namespace ondula::render
