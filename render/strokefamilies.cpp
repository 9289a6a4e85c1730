#include "strokefamilies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// A family's strokes, in the order drawn.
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

} // namespace

std::optional<StrokeFamilies> findStrokeFamilies(const std::vector<RasterStroke>& strokes)
{
    std::vector<Members> members;
    std::vector<int> before; // of the second family, for each of the first's
    for (const RasterStroke& stroke : strokes) {
        const std::optional<Member> member = memberOf(stroke);
        if (!member)
            return std::nullopt;
        auto family = std::find_if(members.begin(), members.end(), [&](const Members& m) {
            return sameFigure(member->figure, m.figure);
        });
        if (family == members.end()) {
            if (members.size() == 2)
                return std::nullopt;
            members.push_back({member->figure, {}});
            family = members.end() - 1;
        }
        family->offsets.push_back(member->offset);
        if (family == members.begin())
            before.push_back(members.size() > 1 ? int(members[1].offsets.size()) : 0);
    }
    if (members.empty())
        return std::nullopt;

    StrokeFamilies found{{}, 0};
    for (const Members& m : members) {
        const std::optional<StrokeFamily> family = familyOf(m);
        if (!family)
            return std::nullopt;
        found.families.push_back(*family);
    }
    if (members.size() == 2) {
        const std::optional<int> lead = leadOf(before, int(members[1].offsets.size()));
        if (!lead)
            return std::nullopt;
        found.lead = *lead;
    }
    return found;
}
