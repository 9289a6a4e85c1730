#include "family.h"
#include "fieldfiller.h"
#include "fieldpicture.h"
#include "fieldreference.h"
#include "imagedifference.h"
#include "patternexamples.h"
#include "testpool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

using namespace ondula::render;

namespace {

QImage fieldPicture(const PatternSettings& s, double scale, int threads = 0)
{
    QImage image(int(s.width * scale), int(s.height * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(0x12345678); // every pixel is written
    drawFields(testPool(), familiesOf(s), image, scale, threads);
    return image;
}

// Both families of `first` and `second` over the whole area, at the finest
// spacing, the first moved and turned, in a small area.
PatternSettings kinds(Figure first, Figure second)
{
    PatternSettings s = finestRings(160, 120);
    s.first = {first, kRed, 17.3f, -9.6f, 0.3f};
    s.second.figure = second;
    s.wholeArea = true;
    return s;
}

// Translucent colours, thick strokes, the crossing moved, at a wider spacing.
PatternSettings translucentThick(PatternSettings s)
{
    s.first.color = 0x80FF0000;
    s.second.color = 0xB00000FF;
    s.thickness = 0.9f;
    s.crossing = 3;
    s.spacing = 9;
    s.ratio = 0.4f;
    return s;
}

// Thin strokes over rings on a translucent background, the crossing moved
// the other way, the first family turned further.
PatternSettings thinOverRings(PatternSettings s)
{
    s.second.figure = Figure::Rings;
    s.thickness = 0.1f;
    s.crossing = -2;
    s.spacing = 7;
    s.background = 0x60FFFF00;
    s.first.turn = -1.1f;
    return s;
}

struct QualityCase {
    std::string name;
    PatternSettings settings;
    double scale;
};

std::vector<QualityCase> qualityCases()
{
    const std::pair<const char*, Figure> kindsOfFamily[] = {
        {"rings", Figure::Rings},       {"lines", Figure::Lines},       {"radial", Figure::Radial},
        {"spiral", Figure::Spiral},     {"zoneplate", Figure::ZonePlate}, {"squares", Figure::Squares},
        {"hexagons", Figure::Hexagons},
    };
    std::vector<QualityCase> cases;
    for (const auto& [word, figure] : kindsOfFamily) {
        const PatternSettings s = kinds(figure, figure);
        cases.push_back({std::string(word) + "_opaque", s, 1});
        cases.push_back({std::string(word) + "_translucent_thick_x2", translucentThick(s), 2});
        cases.push_back({std::string(word) + "_thin_over_rings", thinOverRings(s), 1});
    }
    return cases;
}

class FieldQuality : public testing::TestWithParam<QualityCase> {};

TEST_P(FieldQuality, StaysCloseToTheSupersampledPicture)
{
    const QualityCase& c = GetParam();
    const QImage got = fieldPicture(c.settings, c.scale);
    const QImage expected = fieldReference(testPool(), familiesOf(c.settings), got.width(), got.height(), c.scale);
    const ImageDifference d = differenceBetween(got, expected);
    std::printf("%-32s mean |error| b=%.3f g=%.3f r=%.3f a=%.3f, pixels off by >24: %.3f%%\n",
                c.name.c_str(), d.meanAbsolute[0], d.meanAbsolute[1], d.meanAbsolute[2],
                d.meanAbsolute[3], 100 * d.shareOver24);
    EXPECT_LE(d.worstMean(), 1.0);
    EXPECT_LE(d.shareOver24, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FieldQuality, testing::ValuesIn(qualityCases()),
                         [](const testing::TestParamInfo<QualityCase>& p) { return p.param.name; });

} // namespace
