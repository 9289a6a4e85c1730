#include "family.h"
#include "fieldreference.h"
#include "figurekinds.h"
#include "imagedifference.h"
#include "pattern.h"
#include "patternexamples.h"
#include "qpaintercanvas.h"
#include "picture.h"
#include "referencecanvas.h"
#include "testpool.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace ondula::render;

namespace {

struct QualityCase {
    const char* name;
    PatternSettings settings;
};

QImage blankImage(const PatternSettings& s)
{
    QImage image(int(s.width), int(s.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

QImage rasterPicture(const PatternSettings& s, bool figureStrokerOnly = false)
{
    QImage image = blankImage(s);
    renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, s); },
                  {.figureStrokerOnly = figureStrokerOnly});
    return image;
}

// The finest rings with strokes thinner than a pixel, on a clear background,
// in a width x height area: each family's ring of radius 0 is a dot.
PatternSettings thinRings(float width, float height, float rwidth)
{
    PatternSettings s = finestRings(width, height);
    s.thickness = rwidth;
    s.background = 0;
    return s;
}

QImage qpainterPicture(const PatternSettings& s)
{
    QImage image = blankImage(s);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    composePattern(canvas, s);
    return image;
}

void print(const char* who, const char* name, const ImageDifference& d)
{
    std::printf("%-8s %-22s mean |error| b=%.3f g=%.3f r=%.3f a=%.3f, pixels off by >24: %.3f%%\n",
                who, name, d.meanAbsolute[0], d.meanAbsolute[1], d.meanAbsolute[2],
                d.meanAbsolute[3], 100 * d.shareOver24);
}

// How far our picture of `s` lies from the supersampled one, printed with
// another renderer's distance beside it.
ImageDifference fromReference(const PatternSettings& s, const char* name, const char* who,
                              const QImage& ours, const char* otherWho, const QImage& other)
{
    ReferenceCanvas reference(int(s.width), int(s.height));
    composePattern(reference, s);
    const QImage expected = reference.image();
    const ImageDifference d = differenceBetween(ours, expected);
    print(who, name, d);
    print(otherWho, name, differenceBetween(other, expected));
    return d;
}

class RasterQuality : public testing::TestWithParam<QualityCase> {};

TEST_P(RasterQuality, StaysCloseToTheSupersampledPicture)
{
    const PatternSettings& s = GetParam().settings;
    const ImageDifference ours =
        fromReference(s, GetParam().name, "raster", rasterPicture(s), "qpainter", qpainterPicture(s));

    EXPECT_LE(ours.worstMean(), 1.0);
    EXPECT_LE(ours.shareOver24, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RasterQuality,
    testing::Values(QualityCase{"start-640x600", startSettings()},
                    QualityCase{"example2-640x600", workedExampleTwo()},
                    QualityCase{"fine-1920x1080-circles", finestRings(1920, 1080)},
                    QualityCase{"fine-1920x1080-lines", finestLines(1920, 1080)},
                    QualityCase{"thin-641x481", thinRings(641, 481, 0.1f)}),
    [](const testing::TestParamInfo<QualityCase>& param) {
        std::string name = param.param.name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

} // namespace

namespace {

// A ring of radius 0 is a disc as thick as its stroke: the pixels about its
// centre get their true coverage on either engine, wherever the centre lies
// on its pixel and however thin the stroke.
TEST(RasterQuality, ARingOfRadiusZeroCoversThePixelsAboutItsCentreTruly)
{
    struct Case {
        float width;
        float height;
        float thickness;
    };
    for (const Case c : {Case{641, 481, 0.1f}, Case{640, 480, 0.1f}, Case{641, 480, 0.05f},
                         Case{640, 481, 0.3f}, Case{641, 481, 0.6f}}) {
        PatternSettings s = thinRings(c.width, c.height, c.thickness);
        s.first.color = 0; // the dot alone
        ReferenceCanvas reference(int(s.width), int(s.height));
        composePattern(reference, s);
        const QImage expected = reference.image();
        for (const bool general : {false, true}) {
            const QImage got = rasterPicture(s, general);
            const int cx = int(s.width / 2), cy = int(s.height / 2);
            for (int y = cy - 2; y <= cy + 1; ++y) {
                for (int x = cx - 2; x <= cx + 1; ++x)
                    // 16 x 16 samples place a dot this small to a few units.
                    EXPECT_NEAR(qAlpha(got.pixel(x, y)), qAlpha(expected.pixel(x, y)), 5)
                        << c.width << "x" << c.height << " thickness " << c.thickness << " at " << x << ","
                        << y << (general ? " figure stroker" : " family filler");
            }
        }
    }
}

} // namespace

namespace {

// Every kind of figure, drawn member by member as paths by the general
// engine, against the supersampled picture (the field filler's distance
// from it shown beside), and drawn as fields against the picture made
// point by point from the members' bands: opaque and translucent, thin and
// thick, moved, turned and with the crossings shifted.
struct KindCase {
    std::string name;
    PatternSettings settings;
};

std::vector<KindCase> kindCases()
{
    constexpr Figure kKinds[] = {Figure::Radial, Figure::Spiral, Figure::ZonePlate, Figure::Squares,
                                 Figure::Hexagons, Figure::Waves};
    std::vector<KindCase> cases;
    for (const Figure kind : kKinds) {
        const std::string word = rowOf(kind).sceneWord;
        PatternSettings s = finestRings(240, 180);
        s.spacing = 10;
        s.first.figure = s.second.figure = kind;
        s.first.dx = 23.5f;
        s.first.dy = -11;
        s.first.turn = 0.4f;
        PatternSettings thin = s;
        thin.thickness = 0.1f;
        cases.push_back({word + "-thin", thin});
        PatternSettings thick = s;
        thick.thickness = 0.9f;
        thick.crossing = 3;
        thick.ratio = 0.3f;
        cases.push_back({word + "-thick-shifted", thick});
        PatternSettings translucent = s;
        translucent.first.color = 0x99FF0000;
        translucent.second.color = 0x990000FF;
        translucent.background = 0xC0FFFFC0;
        translucent.crossing = -2;
        cases.push_back({word + "-translucent", translucent});
        // Over rings over the whole area, the first family far off.
        PatternSettings over = s;
        over.second.figure = Figure::Rings;
        over.wholeArea = true;
        over.first.dx = -300;
        cases.push_back({word + "-over-rings", over});
    }
    return cases;
}

class KindQuality : public testing::TestWithParam<KindCase> {};

TEST_P(KindQuality, StaysCloseToTheSupersampledPicture)
{
    const PatternSettings& s = GetParam().settings;
    const QImage fields = rasterPicture(s);
    const ImageDifference ours = fromReference(s, GetParam().name.c_str(), "paths", rasterPicture(s, true),
                                               "fields", fields);
    EXPECT_LE(ours.worstMean(), 1.0);
    EXPECT_LE(ours.shareOver24, 0.005);
    // The canvas's reference lays each member's coverage of a pixel over
    // the last as a canvas does, as if the members under it overlapped at
    // random; where they crowd (a thick zone plate's narrow gaps, a radial
    // grating's hub) that leaves more of the pixel bare than the members
    // do. The fields add up the members' coverages: they are held to the
    // picture whose every point takes the member it lies in.
    const ImageDifference byPoint =
        differenceBetween(fields, fieldReference(testPool(), familiesOf(s), fields.width(), fields.height(), 1));
    print("points", GetParam().name.c_str(), byPoint);
    EXPECT_LE(byPoint.worstMean(), 1.0);
    EXPECT_LE(byPoint.shareOver24, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindQuality, testing::ValuesIn(kindCases()),
                         [](const testing::TestParamInfo<KindCase>& param) {
                             std::string name = param.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

} // namespace

namespace {

// Rings and lines at their specified reach beside another kind, where that
// reach stops inside the drawing area: the field filler draws the members
// they have and no more, the lines' flat ends where they end.
TEST(RasterQuality, RingsAndLinesAtTheirReachBesideAnotherKindStopWhereTheyStop)
{
    PatternSettings tall = startSettings();
    tall.width = 80;
    tall.height = 400;
    tall.spacing = 9;
    tall.second.figure = Figure::Squares;
    PatternSettings turned = startSettings();
    turned.width = 200;
    turned.height = 150;
    turned.spacing = 8;
    turned.thickness = 0.6f;
    turned.first = {Figure::Lines, kRed, 100, 20, 0.8f};
    turned.second.figure = Figure::ZonePlate;
    turned.crossing = 2;
    PatternSettings under = tall;
    under.height = 300;
    under.crossing = -3;
    under.first = {Figure::Hexagons, 0xA0FF0000, 30, -10, 0.2f};
    under.second = {Figure::Rings, 0xC00000FF};
    for (const auto& [name, s] : {std::pair{"rings in a tall area over squares", tall},
                                  std::pair{"turned lines over a zone plate", turned},
                                  std::pair{"translucent hexagons over rings in a tall area", under}}) {
        const FamilyPair pair = familiesOf(s);
        ASSERT_FALSE(pair.first.reachCoversArea() && pair.second.reachCoversArea()) << name;
        QImage image = blankImage(s);
        EXPECT_EQ(renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, s); }),
                  RasterEngine::FieldFiller) << name;
        ReferenceCanvas reference(int(s.width), int(s.height));
        composePattern(reference, s);
        const ImageDifference d = differenceBetween(image, reference.image());
        print("fields", name, d);
        EXPECT_LE(d.worstMean(), 1.0) << name;
        EXPECT_LE(d.shareOver24, 0.005) << name;
    }
}

} // namespace
