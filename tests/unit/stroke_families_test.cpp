#include "family.h"
#include "familyfiller.h"
#include "familystrokes.h"
#include "figurestroker.h"
#include "pattern.h"
#include "patternexamples.h"
#include "picture.h"
#include "rastercanvas.h"
#include "recordingcanvas.h"
#include "testpool.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <variant>
#include <vector>

using namespace ondula::render;

namespace {

using namespace ondula::render::raster;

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

// The families the pattern hands over draw it as its members' strokes do.
void expectSamePicture(const PatternSettings& s, std::optional<std::uint32_t> clear,
                       const char* name)
{
    const std::optional<StrokeFamilies> families = strokeFamiliesOf(familiesOf(s), kWidth, kHeight, {});
    ASSERT_TRUE(families) << name;
    QImage byStroke = startingImage(clear.has_value());
    QImage byPixel = byStroke.copy();
    strokeFigures(targetOf(byStroke), clear, strokesOf(s), 0, kHeight);
    fillFamilies(targetOf(byPixel), clear, *families, 0, rowPairs(kHeight));
    EXPECT_LE(largestChannelDifference(byStroke, byPixel), 1) << name;
}

PatternSettings with(PatternSettings s, void (*change)(PatternSettings&))
{
    s.width = kWidth;
    s.height = kHeight;
    change(s);
    return s;
}

// The pattern as the screen renders it, by the engine the canvas picks and
// by the figure stroker; the engine that drew the first.
RasterEngine renderBoth(const PatternSettings& s, QImage& picked, QImage& general)
{
    const auto compose = [&](Canvas& canvas) { composePattern(canvas, s); };
    picked = QImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    general = picked.copy();
    renderPicture(general, testPool(), compose, {.figureStrokerOnly = true});
    return renderPicture(picked, testPool(), compose);
}

// Settings a user reaches with the controls and the pointer: every one is
// drawn pixel by pixel, as the figure stroker draws it.
TEST(StrokeFamilies, EverySettingOfTheControlsIsFilledByFamilies)
{
    struct Case {
        const char* name;
        PatternSettings settings;
    };
    const Case cases[] = {
        {"same-colour lines moved, not turned", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.second.color = s.first.color = 0xFF000000;
             s.first.turn = 0;
         })},
        {"same-colour rings, centred, ratio 0", with(finestRings(kWidth, kHeight), [](PatternSettings& s) {
             s.second.color = s.first.color = 0xFF000000;
             s.first.dx = 0;
         })},
        {"same-colour rings centred, crossing shifted", with(startSettings(), [](PatternSettings& s) {
             s.second.color = s.first.color = kRed;
             s.first.dx = 0;
             s.crossing = 3;
         })},
        {"same-colour rings centred, shifted back", with(startSettings(), [](PatternSettings& s) {
             s.second.color = s.first.color = kRed;
             s.first.dx = 0;
             s.crossing = -5;
         })},
        {"same-colour rings, ratio 0.5", with(startSettings(), [](PatternSettings& s) {
             s.second.color = s.first.color = kBlue;
             s.ratio = 0.5f;
         })},
        {"same translucent colour, half a spacing apart", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.second.color = s.first.color = 0x80203040;
             s.first.turn = 0;
             s.first.dx = 3;
         })},
        {"same colour, thickness 0.9, finest", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.second.color = s.first.color = 0xFF000000;
             s.first.turn = 0;
             s.thickness = 0.9f;
             s.first.dx = 100;
         })},
        {"same colour, dragged and turned", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.second.color = s.first.color = 0xFF000000;
             s.first.turn = 2.5f;
             s.first.dx = -170;
             s.first.dy = 90;
         })},
        {"same colour, first family nearly out of the area", with(startSettings(), [](PatternSettings& s) {
             s.second.color = s.first.color = 0xFF000000;
             s.first.figure = s.second.figure = Figure::Lines;
             s.first.dx = -1180;
         })},
        {"same colour, lines over rings", with(workedExampleTwo(), [](PatternSettings& s) { s.second.color = s.first.color = 0xFF000000; })},
        {"same colour, rings over lines", with(workedExampleTwo(), [](PatternSettings& s) {
             s.second.color = s.first.color = 0xFF000000;
             s.first.figure = Figure::Rings;
             s.second.figure = Figure::Lines;
         })},
        {"start", with(startSettings(), [](PatternSettings&) {})},
        {"finest", with(finestRings(kWidth, kHeight), [](PatternSettings&) {})},
        // The first family's members closer together, then farther apart,
        // than the second's, with the crossings shifted: either family's
        // strokes can come first.
        {"ratio -1, shifted", with(startSettings(), [](PatternSettings& s) {
             s.ratio = -1;
             s.crossing = 5;
         })},
        {"ratio 1, shifted back", with(startSettings(), [](PatternSettings& s) {
             s.ratio = 1;
             s.crossing = -7;
             s.first.dy = -140;
         })},
        {"translucent", with(startSettings(), [](PatternSettings& s) {
             s.second.color = 0x800000FF;
             s.first.color = 0xC0FF8000;
             s.background = 0x40FFFFFF;
         })},
        // Centres off a pixel's edge or centre, and outside on either side.
        {"turned", with(startSettings(), [](PatternSettings& s) { s.first.turn = 0.4f; })},
        {"moved a fraction", with(startSettings(), [](PatternSettings& s) { s.first.dx = 100.3f; })},
        {"centre outside right", with(startSettings(), [](PatternSettings& s) { s.first.dx = 900; })},
        {"centre outside left", with(startSettings(), [](PatternSettings& s) { s.first.dx = -500; })},
        {"one family", with(startSettings(), [](PatternSettings& s) { s.first.color = 0; })},
        {"rings under lines", with(workedExampleTwo(), [](PatternSettings&) {})},
        {"lines under rings", with(workedExampleTwo(), [](PatternSettings& s) {
             s.first.figure = Figure::Rings;
             s.second.figure = Figure::Lines;
         })},
        {"finest lines", with(finestLines(kWidth, kHeight), [](PatternSettings&) {})},
        // Thick strokes at the finest spacing: a pixel can be within reach
        // of two members of a family, and of two of the other.
        {"thick rings", with(finestRings(kWidth, kHeight), [](PatternSettings& s) {
             s.thickness = 0.9f;
             s.ratio = -0.6f;
             s.first.dy = 30;
         })},
        {"thick lines over thin rings", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.thickness = 0.8f;
             s.second.figure = Figure::Rings;
             s.ratio = 1;
             s.second.color = 0xC00000FF;
         })},
        // Thicker than the spacing: neighbouring members overlap.
        {"overlapping lines", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.thickness = 1.2f;
             s.first.color = 0x80FF0000;
         })},
        // Pixels past the last member: rings that stop short of a tall
        // area's top and bottom, thick enough to take shares from two.
        {"rings stopping inside", with(startSettings(), [](PatternSettings& s) {
             s.width = 200;
             s.thickness = 0.9f;
             s.first.dy = 40;
         })},
        // Upright lines whose ends lie inside, where the shares of the rows
        // between the ends are worked out once.
        {"upright lines ending inside", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.first.turn = 0;
             s.second.color = 0;
             s.first.dy = 300;
         })},
        // Turned so far that the lines' ends show, and translucent.
        {"lines ending inside", with(finestLines(kWidth, kHeight), [](PatternSettings& s) {
             s.first.turn = 1.2f;
             s.first.dx = -250;
             s.first.dy = 260;
             s.first.color = 0x90FF0000;
         })},
    };
    for (const Case& c : cases) {
        QImage picked;
        QImage general;
        EXPECT_EQ(renderBoth(c.settings, picked, general), RasterEngine::FamilyFiller) << c.name;
        EXPECT_LE(largestChannelDifference(picked, general), 1) << c.name;
    }
}

// Where nothing clears the picture first, the families are blended over
// what it holds.
TEST(StrokeFamilies, DrawOverAPictureAsTheirStrokesDo)
{
    struct Case {
        const char* name;
        PatternSettings settings;
    };
    const Case cases[] = {
        {"thick, over a picture", with(finestRings(kWidth, kHeight), [](PatternSettings& s) {
             s.thickness = 0.9f;
             s.first.turn = 2;
             s.first.color = 0xA0FF0000;
         })},
        {"over a picture", with(finestRings(kWidth, kHeight), [](PatternSettings& s) {
             s.second.color = 0xA00000FF;
         })},
    };
    for (const Case& c : cases)
        expectSamePicture(c.settings, std::nullopt, c.name);
}

// Each pair goes to the engine that can take it: the family filler for
// rings and lines at their first reach, the field filler for the pairs of
// whole families, the figure stroker for the rest and where asked for.
TEST(StrokeFamilies, EachPairIsDrawnByTheEngineThatTakesIt)
{
    struct Case {
        const char* name;
        PatternSettings settings;
        RasterEngine engine;
        RasterOptions options = {};
    };
    const auto start = [](void (*change)(PatternSettings&)) { return with(startSettings(), change); };
    const Case cases[] = {
        {"start", start([](PatternSettings&) {}), RasterEngine::FamilyFiller},
        // Strokes nearly twice as thick as their spacing: a pixel can be
        // within reach of three members of a family.
        {"rings overlapping", with(finestRings(kWidth, kHeight), [](PatternSettings& s) { s.thickness = 1.9f; }),
         RasterEngine::FigureStroker},
        {"lines overlapping", with(finestLines(kWidth, kHeight), [](PatternSettings& s) { s.thickness = 1.9f; }),
         RasterEngine::FigureStroker},
        // Rings and lines at their reach beside another kind go to the
        // field filler, whether or not that reach covers the area.
        {"rings at their reach over squares", start([](PatternSettings& s) { s.second.figure = Figure::Squares; }),
         RasterEngine::FieldFiller},
        {"lines at their reach under a spiral", start([](PatternSettings& s) {
             s.first.figure = Figure::Spiral;
             s.second.figure = Figure::Lines;
         }), RasterEngine::FieldFiller},
        {"turned lines at their reach over squares", start([](PatternSettings& s) {
             s.first.figure = Figure::Lines;
             s.first.turn = 0.8f;
             s.second.figure = Figure::Squares;
         }), RasterEngine::FieldFiller},
        {"rings at their reach in a tall area over squares", with(startSettings(), [](PatternSettings& s) {
             s.width = 100;
             s.height = 900;
             s.second.figure = Figure::Squares;
         }), RasterEngine::FieldFiller},
        {"squares alone over rings not drawn", start([](PatternSettings& s) {
             s.second.figure = Figure::Squares;
             s.layer = Layer::Second;
         }), RasterEngine::FieldFiller},
        {"rings alone over hexagons not drawn", start([](PatternSettings& s) {
             s.second.figure = Figure::Hexagons;
             s.layer = Layer::First;
         }), RasterEngine::FamilyFiller},
        {"rings over the whole area", start([](PatternSettings& s) { s.wholeArea = true; }), RasterEngine::FieldFiller},
        {"spirals", start([](PatternSettings& s) { s.first.figure = s.second.figure = Figure::Spiral; }),
         RasterEngine::FieldFiller},
        {"the figure stroker asked for", start([](PatternSettings&) {}), RasterEngine::FigureStroker,
         {.figureStrokerOnly = true}},
        {"spirals, the figure stroker asked for",
         start([](PatternSettings& s) { s.first.figure = s.second.figure = Figure::Spiral; }),
         RasterEngine::FigureStroker, {.figureStrokerOnly = true}},
    };
    for (const Case& c : cases) {
        QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, c.settings); }, c.options),
                  c.engine) << c.name;
    }
}

// Strokes that went down before the families would lie under them.
TEST(StrokeFamilies, AreNotTakenOverStrokesAlreadyDrawn)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    RasterCanvas canvas(image, testPool());
    canvas.Clear(kWhite);
    canvas.DrawLine({0, 10}, {100, 10}, 1);
    EXPECT_FALSE(canvas.DrawFamilies(familiesOf(with(startSettings(), [](PatternSettings&) {}))));
}

} // namespace

namespace {

// A stroke's place across its family: a ring's radius, a line's distance
// across from the buffer's centre.
float offsetOf(const RasterStroke& stroke)
{
    if (const auto* ring = std::get_if<RingShape>(&stroke.shape))
        return ring->radius;
    return std::get<LineShape>(stroke.shape).across;
}

} // namespace

// Each family found holds exactly the members whose strokes reach the
// picture, from the first to the last, wherever the first family lies:
// partly or wholly outside, its lines ending short of the middle or beyond
// it, turned across the rows.
TEST(StrokeFamilies, HoldTheMembersThatReachThePictureAndNoOthers)
{
    struct Case {
        const char* name;
        void (*change)(PatternSettings&);
    };
    const Case cases[] = {
        {"rings centred far right", [](PatternSettings& s) { s.first.dx = 1400; }},
        {"rings centred below and left", [](PatternSettings& s) {
             s.first.dx = -900;
             s.first.dy = 700;
             s.first.turn = 0.3f;
         }},
        {"rings wholly outside", [](PatternSettings& s) { s.first.dx = 6000; }},
        {"lines ending short of the middle", [](PatternSettings& s) {
             s.first.figure = s.second.figure = Figure::Lines;
             s.first.dy = 560;
         }},
        {"lines turned across the rows, moved up", [](PatternSettings& s) {
             s.first.figure = s.second.figure = Figure::Lines;
             s.first.turn = 1.45f;
             s.first.dx = -300;
         }},
        {"lines turned back, crossing shifted", [](PatternSettings& s) {
             s.first.figure = Figure::Lines;
             s.first.turn = -2.2f;
             s.first.dx = 500;
             s.crossing = -9;
             s.ratio = -1;
         }},
        {"lines wholly outside", [](PatternSettings& s) {
             s.first.figure = Figure::Lines;
             s.first.dx = -1500;
         }},
    };
    for (const Case& c : cases) {
        const PatternSettings s = with(startSettings(), c.change);
        const std::optional<StrokeFamilies> found = strokeFamiliesOf(familiesOf(s), kWidth, kHeight, {});
        ASSERT_TRUE(found) << c.name;
        const std::vector<RasterStroke> strokes = strokesOf(s);
        std::size_t families = 0;
        for (const TAlphaColor colour : {s.first.color, s.second.color}) {
            std::vector<float> offsets;
            for (const RasterStroke& stroke : strokes)
                if (stroke.paint.redBlue == (colour & 0x00FF00FF))
                    offsets.push_back(offsetOf(stroke));
            const auto family = std::find_if(found->families.begin(), found->families.end(), [&](const StrokeFamily& f) {
                return f.paint.redBlue == (colour & 0x00FF00FF);
            });
            if (offsets.empty()) {
                EXPECT_EQ(family, found->families.end()) << c.name;
                continue;
            }
            ++families;
            ASSERT_NE(family, found->families.end()) << c.name;
            EXPECT_EQ(family->count, int(offsets.size())) << c.name;
            const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
            EXPECT_EQ(family->offset0, *low) << c.name;
            EXPECT_NEAR(family->spacing * float(family->count - 1), *high - *low, 1e-2) << c.name;
        }
        EXPECT_EQ(found->families.size(), families) << c.name;
    }
}
