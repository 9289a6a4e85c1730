#include "family.h"
#include "fieldfiller.h"
#include "fieldpicture.h"
#include "fieldreference.h"
#include "imagedifference.h"
#include "patternexamples.h"
#include "testpool.h"

#include <QPainter>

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
        {"waves", Figure::Waves},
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

namespace {

using ondula::render::raster::fieldFillerTakes;

// Rings and lines at their specified reach over each other are the family
// filler's; beside any other kind, or alone at the whole area, and any
// family the picture does not draw, the field filler takes them.
TEST(FieldFiller, TakesEveryPairButRingsAndLinesAtTheirSpecifiedReachOverEachOther)
{
    struct Case {
        Figure first;
        Figure second;
        bool wholeArea;
        Layer layer;
        bool takes;
    };
    for (const Case c : {Case{Figure::Rings, Figure::Rings, false, Layer::Both, false},
                         Case{Figure::Lines, Figure::Rings, false, Layer::Both, false},
                         Case{Figure::Lines, Figure::Radial, false, Layer::Both, true},
                         Case{Figure::Spiral, Figure::Lines, false, Layer::Both, true},
                         Case{Figure::Rings, Figure::Lines, true, Layer::Both, true},
                         Case{Figure::ZonePlate, Figure::Hexagons, false, Layer::Both, true},
                         Case{Figure::Rings, Figure::Squares, false, Layer::Second, true},
                         Case{Figure::Rings, Figure::Squares, false, Layer::First, false},
                         Case{Figure::Rings, Figure::Rings, false, Layer::Second, false}}) {
        PatternSettings s = kinds(c.first, c.second);
        s.wholeArea = c.wholeArea;
        s.layer = c.layer;
        EXPECT_EQ(fieldFillerTakes(familiesOf(s)), c.takes)
            << int(c.first) << " over " << int(c.second) << (c.wholeArea ? " whole area" : "");
    }
}

// A pixel depends on its place alone: one thread or many, one band or
// many, the same bytes.
TEST(FieldFiller, GivesTheSamePictureWhateverTheBandsAndThreads)
{
    PatternSettings s = translucentThick(kinds(Figure::ZonePlate, Figure::Radial));
    s.width = 301;
    s.height = 203;
    const QImage many = fieldPicture(s, 1);
    const QImage one = fieldPicture(s, 1, 1);
    QImage whole(many.size(), QImage::Format_ARGB32_Premultiplied);
    const ondula::render::raster::RasterTarget target{reinterpret_cast<std::uint32_t*>(whole.bits()),
                                                      whole.bytesPerLine() / 4, whole.width(),
                                                      whole.height()};
    for (int y = 0; y < whole.height(); y += 7)
        ondula::render::raster::fillFields(target, familiesOf(s), {1, 0}, y,
                                           std::min(y + 7, whole.height()));
    EXPECT_EQ(many, one);
    EXPECT_EQ(many, whole);
    // A band of a poster, drawn into an image of its own rows.
    QImage band(whole.width(), 40, QImage::Format_ARGB32_Premultiplied);
    const ondula::render::raster::RasterTarget bandTarget{reinterpret_cast<std::uint32_t*>(band.bits()),
                                                          band.bytesPerLine() / 4, band.width(),
                                                          band.height()};
    ondula::render::raster::fillFields(bandTarget, familiesOf(s), {1, 50}, 0, band.height());
    EXPECT_EQ(band, whole.copy(0, 50, whole.width(), 40));
}

// The colour a pixel shows where a family's members are too fine or too
// far out to tell apart: the background under the family's colour at
// coverage t.
QRgb meanOf(const PatternSettings& s)
{
    QImage mean(1, 1, QImage::Format_ARGB32_Premultiplied);
    mean.fill(s.background);
    QPainter painter(&mean);
    painter.setOpacity(s.thickness);
    painter.fillRect(0, 0, 1, 1, QColor::fromRgba(s.second.color));
    painter.end();
    return mean.pixel(0, 0);
}

void expectEveryPixelNear(const QImage& image, QRgb colour, int within, const char* what)
{
    int off = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            off += std::abs(qRed(p) - qRed(colour)) > within || std::abs(qGreen(p) - qGreen(colour)) > within ||
                   std::abs(qBlue(p) - qBlue(colour)) > within || std::abs(qAlpha(p) - qAlpha(colour)) > within;
        }
    EXPECT_EQ(off, 0) << what << ": pixels far from #" << std::hex << colour << ", the first #"
                      << image.pixel(0, 0);
}

// Spacings that are no number, or so small that a pixel holds millions of
// members, show the mean colour everywhere; one so large that member 0
// fills the area shows its colour; none leaves a pixel unwritten or makes
// one of noise. (A radial grating's sectors are never fewer than four,
// whatever its spacing.)
TEST(FieldFiller, ShowsTheMeanColourWhereMembersCannotBeToldApart)
{
    for (const Figure figure : {Figure::Rings, Figure::Lines, Figure::Radial, Figure::Spiral,
                                Figure::ZonePlate, Figure::Squares, Figure::Hexagons}) {
        PatternSettings s = kinds(figure, figure);
        s.layer = Layer::Second;
        s.second.color = 0xFF2040C0;
        s.thickness = 0.3f;
        SCOPED_TRACE(int(figure));
        if (figure != Figure::Radial) {
            s.spacing = std::numeric_limits<float>::quiet_NaN();
            expectEveryPixelNear(fieldPicture(s, 1), meanOf(s), 2, "no number");
            s.spacing = 1e-6f;
            expectEveryPixelNear(fieldPicture(s, 1), meanOf(s), 2, "a millionth of a pixel");
            // The spiral's first turn begins with a flat end across its
            // centre, which leaves the half of the area behind it bare.
            s.spacing = 1e30f;
            if (figure != Figure::Spiral)
                expectEveryPixelNear(fieldPicture(s, 1), s.second.color, 0, "larger than any area");
        }
    }
}

// A zone plate at the finest spacing in a poster 20000 pixels wide has
// millions of members: its rim shows the mean colour, however far out.
TEST(FieldFiller, ShowsAZonePlatesRimInAPosterAsItsMean)
{
    PatternSettings s = kinds(Figure::ZonePlate, Figure::ZonePlate);
    s.layer = Layer::Second;
    s.second.color = 0xFF2040C0;
    s.width = 20000;
    s.height = 20000;
    // The poster's top-left corner, where φ is about 2.8 million.
    QImage corner(64, 64, QImage::Format_ARGB32_Premultiplied);
    drawFields(testPool(), familiesOf(s), corner, 1);
    expectEveryPixelNear(corner, meanOf(s), 2, "the rim");
}

// Lines whose reference point lies far outside the area are the same
// lines as those through a point a whole number of spacings nearer.
TEST(FieldFiller, DrawsLinesFromAFarReferencePointAsFromANearOne)
{
    PatternSettings s = kinds(Figure::Lines, Figure::Lines);
    s.first.turn = 0;
    s.first.dy = 0;
    s.first.dx = 6.0f * (1 << 22);
    const QImage far = fieldPicture(s, 1);
    s.first.dx = 0;
    const QImage near = fieldPicture(s, 1);
    const ImageDifference d = differenceBetween(far, near);
    EXPECT_LE(d.worstMean(), 0.05);
    EXPECT_EQ(d.shareOver24, 0);
}

} // namespace

namespace {

// Rings and lines at their reach beside another kind: beyond their last
// member, and beyond the lines' ends, the picture is the other family's
// alone, also where its members crowd under every pixel of a run.
TEST(FieldFiller, LeavesRingsAndLinesOutBeyondTheirReach)
{
    PatternSettings lines = finestLines(500, 300);
    lines.first.turn = 0.8f;
    lines.second.figure = Figure::Waves;
    PatternSettings rings = finestRings(60, 500);
    rings.second.figure = Figure::ZonePlate; // crowded at the top and bottom
    for (const PatternSettings& s : {lines, rings}) {
        const FamilyPair pair = familiesOf(s);
        const Family& f = pair.first;
        ASSERT_FALSE(f.reachCoversArea());
        PatternSettings alone = s;
        alone.layer = Layer::Second;
        const QImage got = fieldPicture(s, 1), expected = fieldPicture(alone, 1);
        // How far past its reach a pixel's centre lies: past the lines'
        // ends, or past the last ring's outer edge.
        const auto past = [&](double x, double y) {
            if (f.figure == Figure::Lines) {
                const auto [a, b] = f.lineEnds(0);
                return std::abs(f.frame.toFrame(x, y).y) - std::hypot(b.X - a.X, b.Y - a.Y) / 2;
            }
            return std::hypot(x - f.frame.x, y - f.frame.y) -
                   (double(f.members().last) * f.spacing + f.strokeWidth() / 2);
        };
        int beyond = 0, off = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x) {
                if (past(x + 0.5, y + 0.5) < 1)
                    continue;
                ++beyond;
                const QRgb p = got.pixel(x, y), q = expected.pixel(x, y);
                off += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 ||
                       std::abs(qBlue(p) - qBlue(q)) > 2;
            }
        EXPECT_GT(beyond, got.width() * 4) << int(f.figure);
        EXPECT_EQ(off, 0) << int(f.figure) << ": of " << beyond << " pixels beyond the reach";
    }
}

} // namespace
