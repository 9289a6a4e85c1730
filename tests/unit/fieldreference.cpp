/*
 * Renders the expected picture of a family pair by sampling each device pixel on a 16 x 16 grid.
 * At each sample point, memberAt finds which member of each family covers it, and the coverages
 * are summed per member. The two families are then blended over the background. Rows go to the
 * band pool, and each call writes only its own scanline. The blend computes both stacking orders
 * and mixes them by the share of covering member pairs that the pair's crossing rule puts the
 * first family on top of.
 */
#include "fieldreference.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

using namespace ondula::render;

namespace {

using Colour = std::array<double, 4>; // premultiplied b, g, r, a in 0..1

Colour premultiplied(TAlphaColor c)
{
    // Alpha comes from the top byte, and each colour byte is scaled by it. For example, 0x80FF0000
    // gives a = 128/255 ≈ 0.502 and red ≈ 0.502.
    const double a = (c >> 24) / 255.0;
    return {(c & 0xFF) / 255.0 * a, ((c >> 8) & 0xFF) / 255.0 * a, ((c >> 16) & 0xFF) / 255.0 * a, a};
}

void sourceOver(Colour& dst, const Colour& src, double coverage)
{
    // Source-over on premultiplied values with the source alpha scaled by coverage: an opaque
    // source at coverage 0.25 keeps 0.75 of dst.
    const double keep = 1 - src[3] * coverage;
    for (int ch = 0; ch < 4; ++ch)
        dst[ch] = src[ch] * coverage + dst[ch] * keep;
}

// The member of `f` the logical point (x, y) lies in, if any.
std::optional<std::int64_t> memberAt(const Family& f, double x, double y)
{
    double gx = 0, gy = 0;
    // index also fills the gradient (gx, gy). A non-finite φ puts the point in no member.
    const double phi = f.index(x, y, gx, gy);
    if (!std::isfinite(phi))
        return std::nullopt;
    auto n = static_cast<std::int64_t>(std::nearbyint(phi));
    // For Lines and Radial the tolerance is t/2 in φ. Waves and Spiral scale it by s·|∇φ|, so the
    // test measures distance rather than φ.
    double half = f.fraction / 2;
    switch (f.figure) {
    case Figure::Lines:
        break;
    case Figure::Radial:
        // n equal to the sector count wraps to 0, so both ends of the range are one member.
        if (n == f.sectors())
            n = 0;
        break;
    case Figure::Waves:
        half *= f.spacing * std::hypot(gx, gy);
        break;
    case Figure::Spiral:
        // Spiral, and any figure not listed, rejects negative indices. The other three break
        // before this check.
        half *= f.spacing * std::hypot(gx, gy);
        [[fallthrough]];
    default:
        if (n < 0)
            return std::nullopt;
    }
    // Written as a negated <= so that a NaN tolerance also finds no member.
    if (!(std::abs(phi - std::nearbyint(phi)) <= half))
        return std::nullopt;
    return n;
}

} // namespace

QImage fieldReference(BandPool& pool, const FamilyPair& pair, int width, int height, double scale)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    const Colour background = premultiplied(pair.background);
    const Colour first = premultiplied(pair.first.color);
    const Colour second = premultiplied(pair.second.color);
    constexpr int kSamples = 16;
    // 1/256, so a member's coverage is its sample count over 256.
    constexpr double kPerSample = 1.0 / (kSamples * kSamples);
    pool.run(height, 0, [&](int py) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(py));
        // The members under the pixel, by index, with their coverages.
        std::map<std::int64_t, double> underA, underB;
        for (int px = 0; px < width; ++px) {
            underA.clear();
            underB.clear();
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    // Sample centres are converted to logical units. For example, px = 3 and i = 0
                    // give 3.03125 / scale.
                    const double x = (px + (i + 0.5) / kSamples) / scale;
                    const double y = (py + (j + 0.5) / kSamples) / scale;
                    // A family that is not drawn yields nullopt, so its map stays empty and its
                    // coverage is 0.
                    if (const auto n = pair.drawsFirst ? memberAt(pair.first, x, y) : std::nullopt)
                        underA[*n] += kPerSample;
                    if (const auto m = pair.drawsSecond ? memberAt(pair.second, x, y) : std::nullopt)
                        underB[*m] += kPerSample;
                }
            // Each family's members are disjoint, so their coverages add;
            // the families overlap as independent coverages do, the first
            // on top over the share of the pairs the crossing rule puts it
            // on top of.
            double a = 0, b = 0, firstOver = 0;
            for (const auto& [n, c] : underA)
                a += c;
            for (const auto& [m, d] : underB) {
                b += d;
                for (const auto& [n, c] : underA)
                    if (pair.firstOnTop(n, m))
                        firstOver += c * d;
            }
            // under has the second family on top, and over has the first.
            Colour under = background, over = background;
            sourceOver(under, first, a);
            sourceOver(under, second, b);
            sourceOver(over, second, b);
            sourceOver(over, first, a);
            // For example, a = 0.5, b = 0.4 with the one pair's first on top gives 0.2 / 0.2 = 1.
            // When a or b is 0, both orders give the same colour, so 0 is harmless.
            const double share = a * b > 0 ? firstOver / (a * b) : 0;
            std::uint32_t v = 0;
            for (int ch = 0; ch < 4; ++ch) {
                const double value = under[ch] + share * (over[ch] - under[ch]);
                // Channel ch goes to byte ch, the same packing that premultiplied() reads. Each
                // channel is rounded only here.
                v |= std::uint32_t(std::lround(value * 255)) << (8 * ch);
            }
            row[px] = v;
        }
    });
    return image;
}
