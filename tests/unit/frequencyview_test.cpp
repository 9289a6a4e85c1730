// The spectrum: for lines over lines its strongest peaks are where the
// theory puts the families' and the moiré's impulses; bad input is refused
// in words, never divided by.
#include "drawnpattern.h"
#include "patternexamples.h"
#include "frequencyview.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace ondula::render;

namespace {

struct Peak {
    int u; // bins from the centre
    int v;
    float magnitude;
};

// Local maxima of the upper half plane and the right half of its edge
// (each peak's mirror through the centre is the same peak), away from the
// centre, strongest first.
std::vector<Peak> peaks(const std::vector<float>& m, int w, int h)
{
    std::vector<Peak> found;
    const auto at = [&](int x, int y) { return m[std::size_t(y) * w + x]; };
    for (int y = 2; y <= h / 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            const int u = x - w / 2, v = y - h / 2;
            if (std::max(std::abs(u), std::abs(v)) <= 2 || (v == 0 && u < 0))
                continue;
            bool highest = true;
            for (int dy = -2; dy <= 2 && highest; ++dy)
                for (int dx = -2; dx <= 2 && highest; ++dx)
                    highest = (dx == 0 && dy == 0) || at(x + dx, y + dy) < at(x, y);
            if (highest)
                found.push_back({u, v, at(x, y)});
        }
    std::sort(found.begin(), found.end(), [](const Peak& a, const Peak& b) { return a.magnitude > b.magnitude; });
    return found;
}

PatternSettings blackLines()
{
    PatternSettings s = finestLines(256, 256);
    s.spacing = 16;
    s.ratio = 0.4f;
    s.first.turn = 0.3f;
    s.first.dx = 0;
    s.first.color = 0xFF000000;
    s.second.color = 0xFF000000;
    s.wholeArea = true;
    return s;
}

const SpectrumMark* named(const std::vector<SpectrumMark>& marks, const char* name)
{
    for (const SpectrumMark& m : marks)
        if (m.name == QString::fromUtf8(name))
            return &m;
    return nullptr;
}

} // namespace

TEST(Spectrum, LinesOverLinesPeakAtBothFrequenciesAndTheirDifference)
{
    const PatternSettings s = blackLines();
    const std::vector<SpectrumMark> marks = predictedImpulses(s);
    const SpectrumMark* f1 = named(marks, "f₁");
    const SpectrumMark* f2 = named(marks, "f₂");
    const SpectrumMark* moire = named(marks, "f₁ − f₂");
    ASSERT_TRUE(f1 && f2 && moire);
    // The theory's own numbers: one over each spacing, 0.3 radians apart.
    EXPECT_NEAR(std::hypot(f2->fx, f2->fy), 1 / 16.0, 1e-9);
    EXPECT_NEAR(std::hypot(f1->fx, f1->fy), 1 / (16 * std::pow(2.0, 0.2)), 1e-6);
    EXPECT_NEAR(std::abs(std::atan2(f1->fy, f1->fx) - std::atan2(f2->fy, f2->fx)), 0.3, 1e-6);

    Spectrum spectrum;
    const Spectrum::Result result = spectrum.of(drawn(s));
    ASSERT_FALSE(result.image.isNull()) << result.error.toStdString();
    EXPECT_EQ(result.image.size(), QSize(256, 256));
    const std::vector<Peak> strongest = peaks(spectrum.magnitudes(), 256, 256);
    ASSERT_GE(strongest.size(), 3u);

    for (const SpectrumMark* predicted : {f1, f2, moire}) {
        SCOPED_TRACE(predicted->name.toStdString());
        const double u = predicted->fx * 256, v = predicted->fy * 256;
        // Either sign: the upper half holds one of the pair.
        const bool found = std::any_of(strongest.begin(), strongest.begin() + 3, [&](const Peak& p) {
            return (std::abs(p.u - u) <= 1 && std::abs(p.v - v) <= 1) ||
                   (std::abs(p.u + u) <= 1 && std::abs(p.v + v) <= 1);
        });
        EXPECT_TRUE(found) << "predicted at (" << u << ", " << v << ")";
    }
}

TEST(Spectrum, BadInputIsBoundedAndSaidInWords)
{
    Spectrum spectrum;
    for (const QSize size : {QSize(kMaxSpectrumSide + 1, 8), QSize(8, kMaxSpectrumSide + 1)}) {
        QImage poster(size, QImage::Format_ARGB32_Premultiplied);
        poster.fill(Qt::white);
        const Spectrum::Result r = spectrum.of(poster);
        EXPECT_TRUE(r.image.isNull());
        EXPECT_TRUE(r.error.contains(QStringLiteral("ピクセルまで"))) << r.error.toStdString();
    }
    EXPECT_FALSE(spectrum.of(QImage()).error.isEmpty());
    // A flat picture has nothing but its mean, which is taken away: all dark.
    QImage flat(64, 32, QImage::Format_ARGB32_Premultiplied);
    flat.fill(0xFF336699);
    const Spectrum::Result r = spectrum.of(flat);
    ASSERT_FALSE(r.image.isNull());
    EXPECT_LT(qGreen(r.image.pixel(32, 16)), 8);

    // Coinciding frequencies have no moiré to mark; a spacing that is no
    // number marks nothing of its family; nothing marked is not finite.
    PatternSettings same = blackLines();
    same.ratio = 0;
    same.first.turn = 0;
    PatternSettings nan = blackLines();
    nan.spacing = std::numeric_limits<float>::quiet_NaN();
    for (const PatternSettings& s : {same, nan}) {
        const std::vector<SpectrumMark> marks = predictedImpulses(s);
        EXPECT_EQ(named(marks, "f₁ − f₂"), nullptr);
        for (const SpectrumMark& m : marks)
            EXPECT_TRUE(std::isfinite(m.fx) && std::isfinite(m.fy)) << m.name.toStdString();
    }
    EXPECT_NE(named(predictedImpulses(same), "f₂"), nullptr);
}
