#include "ringfamilyband.h"

#include "rasterlanes.h"

#include <algorithm>
#include <cmath>

// Compiled once per instruction set and picked at run time, everything the
// entry point calls inlined. Each run of pixels is one plain loop over its
// lanes, which the compiler turns into vector code whole.
namespace {

using namespace raster;

// Pixels worked on at once: one vector with AVX-512, two with AVX2.
constexpr int kRun = kPair;

// A family as a pixel wants it, held by value: read through a reference,
// its fields could be changed by the stores to the pixels, and the loops
// would stay scalar.
struct Family {
    RingFamily members;
    float invSpacing; // 0 for a family of one
    float last;       // the outermost member's index
    // Member k went down as drawnFirst + k * drawnStep-th of its family:
    // sums, not a choice, which would keep the loops scalar.
    int drawnFirst;
    int drawnStep;

    explicit Family(const RingFamily& f)
        : members(f), invSpacing(f.spacing > 0 ? 1 / f.spacing : 0), last(float(f.count - 1)),
          drawnFirst(f.outwards ? 0 : f.count - 1), drawnStep(f.outwards ? 1 : -1)
    {
    }
};

// What a pixel takes from a family's member nearest to it: the weight of
// the paint, in 256ths, and the member's place in the order drawn.
struct Share {
    std::uint32_t weight;
    int drawn;
};

inline Share shareOf(const Family& family, float x, float rowY)
{
    const RingFamily& f = family.members;
    const AboutCentre p = aboutCentre(x, rowY);
    // Rounded to the nearest by truncation, which is all the oldest vector
    // units have; clamped first, so it is never negative.
    const float nearest = (p.d - f.radius0) * family.invSpacing + 0.5f;
    const auto k = static_cast<int>(std::clamp(nearest, 0.0f, family.last));
    const float shift = static_cast<float>(k) * f.spacing;
    const float cov = annulusCoverage(p, f.inner0 + shift, f.outer0 + shift);
    // As blendOver weighs: never more than a few units of rounding outside
    // [0, 1], which truncation drops.
    const auto weight = static_cast<int>(cov * f.paint.alpha256 + 0.5f);
    return {static_cast<std::uint32_t>(weight), family.drawnFirst + k * family.drawnStep};
}

// Every lane takes `a` where `mask` has its bits set and `b` where not.
// Choices are made by masks rather than by truth values, which would keep
// the loops scalar.
inline std::uint32_t pick(std::uint32_t mask, std::uint32_t a, std::uint32_t b)
{
    return (a & mask) | (b & ~mask);
}

// The run of pixels from x on, all within the row; `keepOld` is all ones
// where the pixels are composited over what they hold, 0 where over `clear`.
template <int Count>
void drawRun(std::uint32_t* pixels, std::uint32_t keepOld, std::uint32_t clear,
             const Family* families, const float* rowY, int lead, int x)
{
    const RingFamily& a = families[0].members;
    const RingFamily& b = families[Count - 1].members;
    for (int i = 0; i < kRun; ++i) {
        const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f);
        std::uint32_t v = pick(keepOld, pixels[i], clear);
        const Share first = shareOf(families[0], px - a.cx, rowY[0]);
        if constexpr (Count == 1) {
            mixOver(v, first.weight, a.paint.redBlue, a.paint.alphaGreen);
        } else {
            const Share second = shareOf(families[1], px - b.cx, rowY[1]);
            // All ones where the first family's member went down first.
            const auto aFirst =
                ~static_cast<std::uint32_t>((second.drawn - first.drawn - lead) >> 31);
            mixOver(v, pick(aFirst, first.weight, second.weight),
                        pick(aFirst, a.paint.redBlue, b.paint.redBlue),
                        pick(aFirst, a.paint.alphaGreen, b.paint.alphaGreen));
            mixOver(v, pick(aFirst, second.weight, first.weight),
                        pick(aFirst, b.paint.redBlue, a.paint.redBlue),
                        pick(aFirst, b.paint.alphaGreen, a.paint.alphaGreen));
        }
        pixels[i] = v;
    }
}

template <int Count>
void drawRows(const RasterTarget& target, std::optional<std::uint32_t> clear,
              const RingFamilies& found, int top, int bottom)
{
    const Family families[2] = {Family(found.families[0]), Family(found.families[Count - 1])};
    const std::uint32_t keepOld = clear ? 0 : ~0U;
    const std::uint32_t background = clear.value_or(0);
    for (int y = top; y < bottom; ++y) {
        float rowY[2];
        for (int f = 0; f < Count; ++f)
            rowY[f] = static_cast<float>(y + 0.5 - double{families[f].members.cy});
        std::uint32_t* row = target.pixels + y * target.stride;
        int x = 0;
        for (; x + kRun <= target.width; x += kRun)
            drawRun<Count>(row + x, keepOld, background, families, rowY, found.lead, x);
        // The last pixels go through a run's worth of room of their own.
        if (x < target.width) {
            std::uint32_t tail[kRun] = {};
            const int n = target.width - x;
            std::copy_n(row + x, n, tail);
            drawRun<Count>(tail, keepOld, background, families, rowY, found.lead, x);
            std::copy_n(tail, n, row + x);
        }
    }
}

} // namespace

__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"), flatten)) void
rasteriseRingFamilies(const RasterTarget& target, std::optional<std::uint32_t> clear,
                      const RingFamilies& families, int top, int bottom)
{
    if (families.families.size() == 1)
        drawRows<1>(target, clear, families, top, bottom);
    else
        drawRows<2>(target, clear, families, top, bottom);
}
