#include "pattern.h"
#include "patternexamples.h"
#include "rasterband.h"
#include "recordingcanvas.h"
#include "strokefamilies.h"
#include "familyband.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

// Odd both ways: the middle column and the middle row are their own mirrors.
constexpr int kWidth = 641;
constexpr int kHeight = 481;

// The strokes a raster canvas makes of the pattern's calls.
std::vector<RasterStroke> strokesOf(const PatternSettings& s)
{
    RecordingCanvas calls;
    composePattern(calls, s);
    std::vector<RasterStroke> strokes;
    for (const RecordingCanvas::Call& c : calls.draws()) {
        const std::optional<RasterStroke> stroke =
            c.op == RecordingCanvas::Op::DrawEllipse
                ? makeEllipseStroke(c.rect, c.thickness, c.color, c.opacity, kWidth, kHeight)
                : makeLineStroke(c.p1, c.p2, c.thickness, c.color, c.opacity, kWidth, kHeight);
        if (stroke)
            strokes.push_back(*stroke);
    }
    return strokes;
}

std::optional<RasterStroke> ring(float cx, float cy, float radius, float thickness,
                                 TAlphaColor color)
{
    return makeEllipseStroke({cx - radius, cy - radius, cx + radius, cy + radius}, thickness,
                             color, 1, kWidth, kHeight);
}

// A picture to draw over where nothing clears it first.
QImage startingImage(bool plain)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixel(x, y, plain ? 0 : qPremultiply(qRgba(x % 256, y % 256, 90, 200)));
    return image;
}

RasterTarget targetOf(QImage& image)
{
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4,
            image.width(), image.height()};
}

int largestChannelDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            for (int shift : {0, 8, 16, 24}) {
                const int d = int((a.pixel(x, y) >> shift) & 0xFF) -
                              int((b.pixel(x, y) >> shift) & 0xFF);
                largest = std::max(largest, std::abs(d));
            }
        }
    }
    return largest;
}

// The families found in the strokes draw them as the strokes themselves do.
void expectSamePicture(const std::vector<RasterStroke>& strokes,
                       std::optional<std::uint32_t> clear, const char* name)
{
    const std::optional<StrokeFamilies> families = findStrokeFamilies(strokes);
    ASSERT_TRUE(families) << name;
    QImage byStroke = startingImage(clear.has_value());
    QImage byPixel = byStroke.copy();
    rasteriseRows(targetOf(byStroke), clear, strokes, 0, kHeight);
    rasteriseFamilies(targetOf(byPixel), clear, *families, 0, rowPairs(kHeight));
    EXPECT_LE(largestChannelDifference(byStroke, byPixel), 1) << name;
}

PatternSettings with(PatternSettings s, void (*change)(PatternSettings&))
{
    s.width = kWidth;
    s.height = kHeight;
    change(s);
    return s;
}

TEST(StrokeFamilies, DrawTheSamePictureAsTheirStrokes)
{
    struct Case {
        const char* name;
        PatternSettings settings;
        bool cleared;
    };
    const Case cases[] = {
        {"start", with(startSettings(), [](PatternSettings&) {}), true},
        {"finest", with(finestRings(kWidth, kHeight), [](PatternSettings&) {}), true},
        // The first family's members closer together, then farther apart,
        // than the second's, with the crossings shifted: either family's
        // strokes can come first.
        {"ratio -1, shifted", with(startSettings(), [](PatternSettings& s) {
             s.ratio = -1;
             s.balance = 5;
         }), true},
        {"ratio 1, shifted back", with(startSettings(), [](PatternSettings& s) {
             s.ratio = 1;
             s.balance = -7;
             s.dy2 = -140;
         }), true},
        {"translucent", with(startSettings(), [](PatternSettings& s) {
             s.color1 = 0x800000FF;
             s.color2 = 0xC0FF8000;
             s.color3 = 0x40FFFFFF;
         }), true},
        // Centres off a pixel's edge or centre, and outside on either side.
        {"turned", with(startSettings(), [](PatternSettings& s) { s.rt2 = 0.4f; }), true},
        {"moved a fraction", with(startSettings(), [](PatternSettings& s) { s.dx2 = 100.3f; }),
         true},
        {"centre outside right", with(startSettings(), [](PatternSettings& s) { s.dx2 = 900; }),
         true},
        {"centre outside left", with(startSettings(), [](PatternSettings& s) { s.dx2 = -500; }),
         true},
        {"one family", with(startSettings(), [](PatternSettings& s) { s.color2 = 0; }), true},
        {"rings under lines", with(workedExampleTwo(), [](PatternSettings&) {}), true},
        {"lines under rings", with(workedExampleTwo(), [](PatternSettings& s) {
             s.figure1 = 0;
             s.figure2 = 1;
         }), true},
        {"finest lines", with(finestLines(kWidth, kHeight), [](PatternSettings&) {}), true},
        // Thick strokes at the finest spacing: a pixel can be within reach
        // of two members of a family, and of two of the other.
        {"thick rings", with(finestRings(kWidth, kHeight), [](PatternSettings& s) {
             s.rwidth = 0.9f;
             s.ratio = -0.6f;
             s.dy2 = 30;
         }), true},
        {"thick lines over thin rings", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.rwidth = 0.8f;
             s.figure2 = 0;
             s.ratio = 1;
             s.color1 = 0xC00000FF;
         }), true},
        // Thicker than the spacing: neighbouring members overlap.
        {"overlapping lines", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.rwidth = 1.2f;
             s.color2 = 0x80FF0000;
         }), true},
        {"thick, over a picture", with(finestRings(kWidth, kHeight), [](PatternSettings& s) {
             s.rwidth = 0.9f;
             s.rt2 = 2;
             s.color2 = 0xA0FF0000;
         }), false},
        // Turned so far that the lines' ends show, and translucent.
        {"lines ending inside", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.rt2 = 1.2f;
             s.dx2 = -250;
             s.dy2 = 260;
             s.color2 = 0x90FF0000;
         }), true},
        {"over a picture", with(finestRings(kWidth, kHeight), [](PatternSettings& s) {
             s.color1 = 0xA00000FF;
         }), false},
    };
    for (const Case& c : cases) {
        const std::optional<std::uint32_t> clear =
            c.cleared ? std::optional(qPremultiply(c.settings.color3)) : std::nullopt;
        expectSamePicture(strokesOf(c.settings), clear, c.name);
    }
}

TEST(StrokeFamilies, DrawNoMemberPastTheLast)
{
    // Three thick rings, so that pixels take shares from two neighbouring
    // members, and a family of one: neither has a member past its last.
    std::vector<RasterStroke> strokes;
    for (const float radius : {10.0f, 14.0f, 18.0f})
        strokes.push_back(*ring(200, 200, radius, 3.5f, kRed));
    strokes.push_back(*ring(300, 250, 30, 5, kBlue));
    expectSamePicture(strokes, qPremultiply(kWhite), "a few rings");
}

TEST(StrokeFamilies, DrawUprightLinesEndingInside)
{
    // Rows above, between and below the ends, where the shares of the rows
    // between are worked out once.
    std::vector<RasterStroke> strokes;
    for (float x = 50; x < 200; x += 6)
        strokes.push_back(*makeLineStroke({x, 100.3f}, {x, 300.6f}, 3, kBlue, 1, kWidth, kHeight));
    expectSamePicture(strokes, qPremultiply(kWhite), "upright lines");
}

TEST(StrokeFamilies, AreNotFoundWhereTwoMembersOfEachAreNotEnough)
{
    constexpr TAlphaColor kGreen = 0xFF00FF00;
    struct Case {
        const char* name;
        std::vector<std::optional<RasterStroke>> strokes;
    };
    const auto pattern = [](const PatternSettings& s) {
        const std::vector<RasterStroke> strokes = strokesOf(s);
        return std::vector<std::optional<RasterStroke>>(strokes.begin(), strokes.end());
    };
    const Case cases[] = {
        // Strokes nearly twice as thick as their spacing: a pixel can be
        // within reach of three members of a family.
        {"rings overlapping", pattern(with(finestRings(kWidth, kHeight),
                                           [](PatternSettings& s) { s.rwidth = 1.9f; }))},
        {"lines overlapping", pattern(with(finestLines(kWidth, kHeight),
                                           [](PatternSettings& s) { s.rwidth = 1.9f; }))},
        {"an ellipse",
         {ring(100, 100, 10, 3, kRed),
          makeEllipseStroke({80, 90, 120, 110}, 3, kRed, 1, kWidth, kHeight)}},
        {"uneven spacing",
         {ring(100, 100, 10, 3, kRed), ring(100, 100, 20, 3, kRed), ring(100, 100, 35, 3, kRed)}},
        {"three families",
         {ring(100, 100, 10, 3, kRed), ring(300, 100, 10, 3, kBlue),
          ring(200, 300, 10, 3, kGreen)}},
        // Two of the first family, both of the second, then two more of the
        // first: no lead orders them.
        {"order out of step",
         {ring(100, 100, 10, 3, kRed), ring(100, 100, 20, 3, kRed), ring(300, 200, 15, 3, kBlue),
          ring(300, 200, 25, 3, kBlue), ring(100, 100, 30, 3, kRed),
          ring(100, 100, 40, 3, kRed)}},
    };
    for (const Case& c : cases) {
        std::vector<RasterStroke> strokes;
        for (const std::optional<RasterStroke>& stroke : c.strokes) {
            ASSERT_TRUE(stroke) << c.name;
            strokes.push_back(*stroke);
        }
        EXPECT_FALSE(findStrokeFamilies(strokes)) << c.name;
    }
}

} // namespace
