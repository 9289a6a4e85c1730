#include "familystrokes.h"

#include "figures.h"
#include "numbers.h"

#include <cmath>
#include <cstdint>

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

// The stroke the raster canvas makes of member `index` as the figure
// primitive hands it over: its place and thickness worked out as the
// composition works them out, to the last bit.
std::optional<RasterStroke> memberStroke(const Family& f, std::int64_t index, int width,
                                         int height, const DeviceMap& map)
{
    const auto position = static_cast<float>(Wide(index) * static_cast<float>(f.spacing));
    const float thickness = f.strokeWidth();
    if (f.figure == Figure::Rings) {
        const std::optional<TRectF> rect = ringOf(f.areaWidth, f.areaHeight, f.dx, f.dy, f.turn, position);
        return rect ? makeEllipseStroke(*rect, thickness, f.color, 1, width, height, map) : std::nullopt;
    }
    const std::optional<LineEnds> line = lineOf(f.areaWidth, f.areaHeight, f.dx, f.dy, f.turn, position);
    return line ? makeLineStroke(line->p1, line->p2, thickness, f.color, 1, width, height, map)
                : std::nullopt;
}

// One family's members that reach the buffer, in the order drawn: the
// first and the last, how many, and the step of the first. They are a run
// of neighbours, since what reaches the buffer lies between two places.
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
        for (std::int64_t n = members.last; n >= members.first; --n)
            run.add(memberStroke(f, n, width, height, map), zero - n);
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
