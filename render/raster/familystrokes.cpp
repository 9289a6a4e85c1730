#include "familystrokes.h"

#include "figures.h"
#include "numbers.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace ondula::render::raster {
namespace {

// Two neighbouring members whose places differ by their spacing less a
// 256th of a pixel still leave no pixel within reach of three: a coverage
// changes by at most a 256th, one unit of a channel.
constexpr float kTolerance = 1.0f / 256;

// More members than this no family the filler can draw has: beyond it
// they crowd under a pixel, which the filler cannot take.
constexpr std::int64_t kMostMembers = 1 << 24;

// Where a family's member lies on the canvas, the offset it has there, and
// the rest of its figure.
struct Member {
    StrokeFamily figure;
    float offset;
};

Member memberOf(const RasterStroke& stroke)
{
    StrokeFamily f{};
    f.paint = stroke.paint;
    if (const auto* ring = std::get_if<RingShape>(&stroke.shape)) {
        f.rings = true;
        f.cx = ring->cx;
        f.cy = ring->cy;
        f.halfWidth = ring->halfWidth;
        return {f, ring->radius};
    }
    const auto& line = std::get<LineShape>(stroke.shape);
    f.rings = false;
    f.cx = line.originX;
    f.cy = line.originY;
    f.ux = line.ux;
    f.uy = line.uy;
    f.along0 = line.along0;
    f.along1 = line.along1;
    f.halfWidth = line.halfWidth;
    return {f, line.across};
}

// Where member `index` lies, as the composition places it.
float memberPosition(const Family& f, std::int64_t index)
{
    return static_cast<float>(Wide(index) * static_cast<float>(f.spacing));
}

// The stroke the raster canvas makes of member `index` as the figure
// primitive hands it over: its place and thickness worked out as the
// composition works them out, to the last bit.
std::optional<RasterStroke> memberStroke(const Family& f, std::int64_t index, int width,
                                         int height, const DeviceMap& map)
{
    const float position = memberPosition(f, index);
    const float thickness = f.strokeWidth();
    if (f.figure == Figure::Rings) {
        const std::optional<TRectF> rect = ringOf(f.areaWidth, f.areaHeight, f.dx, f.dy, f.turn, position);
        return rect ? makeEllipseStroke(*rect, thickness, f.color, 1, width, height, map) : std::nullopt;
    }
    const std::optional<LineEnds> line = lineOf(f.areaWidth, f.areaHeight, f.dx, f.dy, f.turn, position);
    return line ? makeLineStroke(line->p1, line->p2, thickness, f.color, 1, width, height, map)
                : std::nullopt;
}

// Where a member lies against those that reach the buffer, which are a run
// of neighbours: what reaches the buffer lies between two places.
enum class Side { Before, Within, After };

// Members that miss the buffer, told apart by the side they miss it on: a
// ring smaller than the one through the buffer's centre misses it inside,
// a larger one outside; a line misses it on the side of the line through
// the centre that it lies on, where that one reaches. Nothing where a
// family's members cannot be told apart so: lines that end short of the
// centre.
class Sides {
public:
    static std::optional<Sides> of(const Family& f, MemberRange members, int width, int height,
                                   const DeviceMap& map)
    {
        Sides sides{f, width, height, map};
        if (f.figure == Figure::Lines) {
            // The ends of every member lie level with those of the first,
            // but for their roundings, which a pixel's margin takes.
            const std::optional<LineEnds> line = lineOf(f.areaWidth, f.areaHeight, f.dx, f.dy, f.turn,
                                                         memberPosition(f, members.first));
            if (!line)
                return std::nullopt;
            const Point2 a = sides.device(line->p1), b = sides.device(line->p2);
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            const double along = ((width / 2.0 - a.x) * (b.x - a.x) + (height / 2.0 - a.y) * (b.y - a.y)) / length;
            if (!(along > 1 && along < length - 1))
                return std::nullopt;
            // Across, the members run one way with the index.
            sides.rising_ = sides.acrossCentre(members.last) > sides.acrossCentre(members.first);
        }
        return sides;
    }

    // Member n's stroke, with the side it lies on.
    std::pair<Side, std::optional<RasterStroke>> at(std::int64_t n) const
    {
        std::optional<RasterStroke> stroke = memberStroke(f_, n, width_, height_, map_);
        if (stroke)
            return {Side::Within, std::move(stroke)};
        bool before = false;
        if (f_.figure == Figure::Rings) {
            const std::optional<TRectF> rect =
                ringOf(f_.areaWidth, f_.areaHeight, f_.dx, f_.dy, f_.turn, memberPosition(f_, n));
            if (!rect)
                return {Side::After, std::nullopt};
            const Point2 low = device({rect->Left, rect->Top}), high = device({rect->Right, rect->Bottom});
            const double radius = (high.x - low.x) / 2;
            before = radius < std::hypot((low.x + high.x - width_) / 2, (low.y + high.y - height_) / 2);
        } else {
            // A line that misses lies before the run where it lies on the
            // side of the centre that the index rises from.
            before = (acrossCentre(n) < 0) == rising_;
        }
        return {before ? Side::Before : Side::After, std::nullopt};
    }

private:
    Sides(const Family& f, int width, int height, const DeviceMap& map)
        : f_(f), width_(width), height_(height), map_(map)
    {
    }

    Point2 device(TPointF p) const { return {p.X * map_.scale, p.Y * map_.scale - map_.top}; }

    // How far the buffer's centre lies across line n, signed.
    double acrossCentre(std::int64_t n) const
    {
        const std::optional<LineEnds> line = lineOf(f_.areaWidth, f_.areaHeight, f_.dx, f_.dy, f_.turn, memberPosition(f_, n));
        if (!line)
            return 0;
        const Point2 a = device(line->p1), b = device(line->p2);
        return (b.x - a.x) * (height_ / 2.0 - a.y) - (b.y - a.y) * (width_ / 2.0 - a.x);
    }

    const Family& f_;
    int width_;
    int height_;
    DeviceMap map_;
    bool rising_ = true;
};

// One family's members that reach the buffer, in the order drawn: the
// first and the last, how many, and the step of the first.
struct Run {
    std::optional<Member> first;
    Member last{};
    int count = 0;
    std::int64_t firstStep = 0;
    int slot = 0; // within a step: the second family's member goes down first

    void add(const std::optional<RasterStroke>& stroke, std::int64_t step)
    {
        if (!stroke)
            return;
        last = memberOf(*stroke);
        if (!first) {
            first = last;
            firstStep = step;
        }
        ++count;
    }
    // Which of two runs went down first.
    bool before(const Run& other) const
    {
        return firstStep < other.firstStep || (firstStep == other.firstStep && slot < other.slot);
    }
};

// The run as the filler's family: evenly spaced in the order drawn, and so
// far apart that no pixel is within reach of more than two.
std::optional<StrokeFamily> familyOf(const Run& run)
{
    const float first = run.first->offset;
    const float step = run.count > 1 ? (run.last.offset - first) / float(run.count - 1) : 0.0f;
    StrokeFamily f = run.first->figure;
    f.spacing = std::abs(step);
    const float reach = f.halfWidth + float(kPixelReach) + kTolerance;
    if (run.count > 1 && !(reach <= f.spacing))
        return std::nullopt;
    f.twoNear = run.count > 1 && 2 * reach > f.spacing;
    f.outwards = step >= 0;
    f.offset0 = f.outwards ? first : run.last.offset;
    f.count = run.count;
    return f;
}

// The lead of b over a, where a went down first: a's j-th member went down
// at step a.firstStep + j, b's m-th at b.firstStep + m, so b's m-th before
// a's j-th exactly when m < j + d. Stated by the first of a's members that
// has any of b's before it, or, where none has, as none before any.
int leadOf(const Run& a, const Run& b)
{
    const std::int64_t d = a.firstStep - b.firstStep + (b.slot < a.slot ? 1 : 0);
    const std::int64_t j = std::max<std::int64_t>(0, 1 - d);
    if (j >= a.count)
        return -a.count;
    return static_cast<int>(std::min<std::int64_t>(j + d, b.count) - j);
}

bool takenByFiller(const Family& f)
{
    return (f.figure == Figure::Rings || f.figure == Figure::Lines) && f.specifiedReach;
}

} // namespace

std::optional<StrokeFamilies> strokeFamiliesOf(const FamilyPair& pair, int width, int height,
                                               const DeviceMap& map)
{
    if ((pair.drawsSecond && !takenByFiller(pair.second)) || (pair.drawsFirst && !takenByFiller(pair.first)))
        return std::nullopt;
    // Each family's members as drawn, index descending: the second's m at
    // step crossing - m, the first's n at step -n.
    Run second, first;
    first.slot = 1;
    const auto take = [&](Run& run, const Family& f, std::int64_t zero) {
        const MemberRange members = f.members();
        if (members.count() > kMostMembers)
            return false;
        const std::optional<Sides> sides = Sides::of(f, members, width, height, map);
        if (!sides) {
            for (std::int64_t n = members.last; n >= members.first; --n)
                run.add(memberStroke(f, n, width, height, map), zero - n);
            return true;
        }
        // The run's ends, found by halving: the first member not before
        // it, and the first after it.
        const auto firstWhere = [&](std::int64_t from, Side past) {
            std::int64_t lo = from, hi = members.last + 1;
            while (lo < hi) {
                const std::int64_t mid = lo + (hi - lo) / 2;
                if (sides->at(mid).first >= past)
                    hi = mid;
                else
                    lo = mid + 1;
            }
            return lo;
        };
        const std::int64_t low = firstWhere(members.first, Side::Within);
        const std::int64_t high = firstWhere(low, Side::After) - 1;
        if (low > high)
            return true;
        run.add(sides->at(high).second, zero - high);
        run.add(sides->at(low).second, zero - low);
        run.count = static_cast<int>(high - low + 1);
        return true;
    };
    if ((pair.drawsSecond && !take(second, pair.second, pair.crossing)) ||
        (pair.drawsFirst && !take(first, pair.first, 0)))
        return std::nullopt;
    // In the order of their first members.
    const Run* runs[2] = {&second, &first};
    if (first.count > 0 && (second.count == 0 || first.before(second)))
        std::swap(runs[0], runs[1]);
    StrokeFamilies found{{}, 0};
    for (const Run* run : runs) {
        if (run->count == 0)
            continue;
        const std::optional<StrokeFamily> family = familyOf(*run);
        if (!family)
            return std::nullopt;
        found.families.push_back(*family);
    }
    if (found.families.size() == 2)
        found.lead = leadOf(*runs[0], *runs[1]);
    return found;
}

} // namespace ondula::render::raster
