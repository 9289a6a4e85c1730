#include "families.h"

#include "coverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace ondula::render::raster {
namespace {

// How far a member may lie from where its family puts it: a 256th of a
// pixel changes a coverage by at most a 256th, one unit of a channel. The
// pattern's places differ from exact ones by the roundings of float
// coordinates, far less than that.
constexpr float kTolerance = 1.0f / 256;

bool near(float a, float b) { return std::abs(a - b) <= kTolerance; }

bool samePaint(const RasterPaint& a, const RasterPaint& b)
{
    return a.redBlue == b.redBlue && a.alphaGreen == b.alphaGreen && a.alpha256 == b.alpha256;
}

// A stroke as the member of a family: the family's figure with the
// stroke's offset.
struct Member {
    StrokeFamily figure;
    float offset;
};

std::optional<Member> memberOf(const RasterStroke& stroke)
{
    StrokeFamily f{};
    f.paint = stroke.paint;
    if (const auto* ring = std::get_if<RingShape>(&stroke.shape)) {
        f.rings = true;
        f.cx = ring->cx;
        f.cy = ring->cy;
        f.halfWidth = ring->halfWidth;
        return Member{f, ring->radius};
    }
    if (const auto* line = std::get_if<LineShape>(&stroke.shape)) {
        f.rings = false;
        f.cx = line->originX;
        f.cy = line->originY;
        f.ux = line->ux;
        f.uy = line->uy;
        f.along0 = line->along0;
        f.along1 = line->along1;
        f.halfWidth = line->halfWidth;
        return Member{f, line->across};
    }
    return std::nullopt;
}

bool sameFigure(const StrokeFamily& a, const StrokeFamily& b)
{
    if (a.rings != b.rings || !samePaint(a.paint, b.paint) || !near(a.cx, b.cx) ||
        !near(a.cy, b.cy) || !near(a.halfWidth, b.halfWidth))
        return false;
    if (a.rings)
        return true;
    // Lines cut down to the buffer reach no farther from its centre than
    // this, where a turn moves them most.
    const float reach = std::hypot(a.cx, a.cy) + 1;
    const float turn = std::abs(a.ux - b.ux) + std::abs(a.uy - b.uy);
    return turn * reach <= kTolerance && near(a.along0, b.along0) && near(a.along1, b.along1);
}

// One family's strokes, in the order drawn.
struct Members {
    StrokeFamily figure;
    std::vector<float> offsets;
};

// The members as a family: evenly spaced in the order drawn, and so far
// apart that no pixel is within reach of more than two.
std::optional<StrokeFamily> familyOf(const Members& m)
{
    const auto count = static_cast<int>(m.offsets.size());
    const float first = m.offsets.front();
    const float step = count > 1 ? (m.offsets.back() - first) / float(count - 1) : 0.0f;
    for (int j = 0; j < count; ++j) {
        if (!near(m.offsets[std::size_t(j)], first + float(j) * step))
            return std::nullopt;
    }
    StrokeFamily f = m.figure;
    f.spacing = std::abs(step);
    const float reach = f.halfWidth + float(kPixelReach) + kTolerance;
    if (count > 1 && !(reach <= f.spacing))
        return std::nullopt;
    f.twoNear = count > 1 && 2 * reach > f.spacing;
    f.outwards = step >= 0;
    f.offset0 = f.outwards ? first : m.offsets.back();
    f.count = count;
    return f;
}

// The lead of the second family over the first, when the number of its
// strokes drawn before the first family's j-th, before[j], is
// clamp(j + lead, 0, count2) for every j.
std::optional<int> leadOf(const std::vector<int>& before, int count2)
{
    const auto count1 = static_cast<int>(before.size());
    const auto started = std::find_if(before.begin(), before.end(), [](int n) { return n > 0; });
    int lead = -count1; // none of the second's before any of the first's
    if (started != before.end()) {
        const auto j = static_cast<int>(started - before.begin());
        lead = *started - j;
    }
    for (int j = 0; j < count1; ++j) {
        if (before[std::size_t(j)] != std::clamp(j + lead, 0, count2))
            return std::nullopt;
    }
    return lead;
}

// Two families' strokes in the order drawn, and for each of the first's
// the number of the second's drawn before it.
struct Split {
    std::array<Members, 2> families;
    std::vector<int> before;

    void add(int family, float offset)
    {
        if (family == 0)
            before.push_back(int(families[1].offsets.size()));
        families[std::size_t(family)].offsets.push_back(offset);
    }
};

std::optional<StrokeFamilies> familiesOf(const Split& split)
{
    StrokeFamilies found{{}, 0};
    for (const Members& m : split.families) {
        if (m.offsets.empty())
            continue;
        const std::optional<StrokeFamily> family = familyOf(m);
        if (!family)
            return std::nullopt;
        found.families.push_back(*family);
    }
    if (found.families.size() == 2) {
        const std::optional<int> lead =
            leadOf(split.before, int(split.families[1].offsets.size()));
        if (!lead)
            return std::nullopt;
        found.lead = *lead;
    }
    return found;
}

// Whether `offset` can be the next member of a family with the given
// members: with two or more their step says where it lies; with one, any
// other place will do when `lenient`, only one the other family's step
// does not claim when not.
bool continues(const std::vector<float>& members, float offset, bool lenient,
               const std::vector<float>& other)
{
    const std::size_t n = members.size();
    if (n >= 2)
        return near(offset, 2 * members[n - 1] - members[n - 2]);
    if (n == 1 && near(offset, members[0]))
        return false;
    if (lenient || n == 0 || other.size() < 2)
        return true;
    return !near(offset, 2 * other.back() - other[other.size() - 2]);
}

// The members of one figure split into two families by the order drawn:
// the first `prefix` are the first family's, then the families alternate,
// the second first, while each stroke continues its family; the rest
// belong to the family that did not stop.
Split alternation(const Members& all, std::size_t prefix, bool lenient)
{
    Split split{{Members{all.figure, {}}, Members{all.figure, {}}}, {}};
    const std::vector<float>& o = all.offsets;
    std::size_t i = 0;
    for (; i < prefix; ++i)
        split.add(0, o[i]);
    int turn = 1;
    for (; i < o.size(); ++i, turn = 1 - turn) {
        const auto& mine = split.families[std::size_t(turn)].offsets;
        const auto& theirs = split.families[std::size_t(1 - turn)].offsets;
        if (!continues(mine, o[i], lenient, theirs))
            break;
        split.add(turn, o[i]);
    }
    for (; i < o.size(); ++i)
        split.add(1 - turn, o[i]);
    return split;
}

// The members of one figure as one family, or as two that coincide in
// figure and take turns.
std::optional<StrokeFamilies> oneFigure(const Members& all)
{
    if (const std::optional<StrokeFamily> one = familyOf(all))
        return StrokeFamilies{{*one}, 0};
    // The first family's strokes before the second's first form an evenly
    // spaced run from the start: the longest such run, or one shorter when
    // the second's first member happens to continue it, or just the first
    // stroke when the second's first member lies between the first's.
    const std::vector<float>& o = all.offsets;
    std::size_t run = std::min<std::size_t>(o.size(), 2);
    while (run < o.size() && near(o[run] - o[run - 1], o[1] - o[0]))
        ++run;
    for (const std::size_t prefix : {run, run - 1, std::size_t{1}}) {
        if (prefix < 1 || prefix >= o.size())
            continue;
        for (const bool lenient : {true, false}) {
            if (std::optional<StrokeFamilies> found = familiesOf(alternation(all, prefix, lenient)))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<StrokeFamilies> findStrokeFamilies(const std::vector<RasterStroke>& strokes)
{
    std::vector<Member> members;
    members.reserve(strokes.size());
    for (const RasterStroke& stroke : strokes) {
        const std::optional<Member> member = memberOf(stroke);
        if (!member)
            return std::nullopt;
        members.push_back(*member);
    }
    if (members.empty())
        return std::nullopt;

    // The figures, each with its strokes in the order drawn.
    Split byFigure{{Members{members.front().figure, {}}, Members{}}, {}};
    bool twoFigures = false;
    for (const Member& m : members) {
        if (sameFigure(m.figure, byFigure.families[0].figure)) {
            byFigure.add(0, m.offset);
        } else if (!twoFigures || sameFigure(m.figure, byFigure.families[1].figure)) {
            if (!twoFigures)
                byFigure.families[1].figure = m.figure;
            twoFigures = true;
            byFigure.add(1, m.offset);
        } else {
            return std::nullopt; // a third figure
        }
    }
    return twoFigures ? familiesOf(byFigure) : oneFigure(byFigure.families[0]);
}

} // namespace ondula::render::raster
