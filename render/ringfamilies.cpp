#include "ringfamilies.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// How far a member may lie from where its family puts it: a 256th of a
// pixel changes a coverage by at most a 256th, one unit of a channel. The
// pattern's centres and radii differ from exact ones by the roundings of
// float coordinates, far less than that.
constexpr float kTolerance = 1.0f / 256;

bool near(float a, float b) { return std::abs(a - b) <= kTolerance; }

bool samePaint(const RasterPaint& a, const RasterPaint& b)
{
    return a.redBlue == b.redBlue && a.alphaGreen == b.alphaGreen && a.alpha256 == b.alpha256;
}

// A family's strokes, in the order drawn.
struct Members {
    RingShape first;
    RasterPaint paint;
    std::vector<float> radii;
};

bool belongsTo(const RingShape& ring, const RasterPaint& paint, const Members& m)
{
    return samePaint(paint, m.paint) && near(ring.cx, m.first.cx) && near(ring.cy, m.first.cy) &&
           near(ring.halfWidth, m.first.halfWidth);
}

// The members as a family: evenly spaced in the order drawn, and so far
// apart that no pixel is within reach of two.
std::optional<RingFamily> familyOf(const Members& m)
{
    const auto count = static_cast<int>(m.radii.size());
    const float step = count > 1 ? (m.radii.back() - m.radii.front()) / float(count - 1) : 0.0f;
    for (int j = 0; j < count; ++j) {
        if (!near(m.radii[std::size_t(j)], m.radii.front() + float(j) * step))
            return std::nullopt;
    }
    const float spacing = std::abs(step);
    const float reach = m.first.halfWidth + float(kPixelReach) + kTolerance;
    if (count > 1 && !(2 * reach <= spacing))
        return std::nullopt;
    const float innermost = step >= 0 ? m.radii.front() : m.radii.back();
    const float halfWidth = m.first.halfWidth;
    return RingFamily{m.first.cx,          m.first.cy, innermost, innermost - halfWidth,
                      innermost + halfWidth, spacing,    count,     step >= 0,
                      m.paint};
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

std::optional<RingFamilies> findRingFamilies(const std::vector<RasterStroke>& strokes)
{
    std::vector<Members> members;
    std::vector<int> before; // of the second family, for each of the first's
    for (const RasterStroke& stroke : strokes) {
        const auto* ring = std::get_if<RingShape>(&stroke.shape);
        if (!ring)
            return std::nullopt;
        auto family = std::find_if(members.begin(), members.end(), [&](const Members& m) {
            return belongsTo(*ring, stroke.paint, m);
        });
        if (family == members.end()) {
            if (members.size() == 2)
                return std::nullopt;
            members.push_back({*ring, stroke.paint, {}});
            family = members.end() - 1;
        }
        family->radii.push_back(ring->radius);
        if (family == members.begin())
            before.push_back(members.size() > 1 ? int(members[1].radii.size()) : 0);
    }
    if (members.empty())
        return std::nullopt;

    RingFamilies found{{}, 0};
    for (const Members& m : members) {
        const std::optional<RingFamily> family = familyOf(m);
        if (!family)
            return std::nullopt;
        found.families.push_back(*family);
    }
    if (members.size() == 2) {
        const std::optional<int> lead = leadOf(before, int(members[1].radii.size()));
        if (!lead)
            return std::nullopt;
        found.lead = *lead;
    }
    return found;
}
