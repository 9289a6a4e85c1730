/*
 * Tests the general engine's path drawing. pathCases builds polygons, cubic approximations of a
 * spiral and of circles, a wedge and a spike, and drawingOf turns each into one Drawing that both
 * renderPicture (through drawn) and ReferenceCanvas run. The first test compares the two pictures.
 * The second checks that splitting rows by thread count or by bands gives identical pixels. The
 * third feeds NaN, infinite and huge values and only counts whether anything other than the white
 * background was painted.
 */
#include "imagedifference.h"
#include "patternexamples.h"
#include "picture.h"
#include "referencecanvas.h"
#include "testpool.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <vector>

using namespace ondula::render;

namespace {

// Picture size shared by drawn and every ReferenceCanvas unless a test passes its own size.
constexpr int kWidth = 200;
constexpr int kHeight = 160;
constexpr double kPi = std::numbers::pi;

using Drawing = std::function<void(Canvas&)>;

QImage drawn(const Drawing& drawing, const RasterOptions& options = {}, int width = kWidth,
             int height = kHeight)
{
    // Starts fully transparent; each drawing then clears to its own background, so untouched
    // pixels never stay at zero.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    renderPicture(image, testPool(), drawing, options);
    return image;
}

// Narrows to float; 1e30 and 3e38 still fit below the float maximum of about 3.4e38.
TPointF at(double x, double y) { return {float(x), float(y)}; }

// Needs at least one corner, since front() is read unconditionally; closing joins the last corner
// back to the first.
TPath polygon(const std::vector<TPointF>& corners)
{
    TPath path;
    path.moveTo(corners.front());
    for (std::size_t i = 1; i < corners.size(); ++i)
        path.lineTo(corners[i]);
    path.close();
    return path;
}

// A regular polygon of `sides` about (cx, cy), a corner at angle `turn`.
TPath regular(int sides, double cx, double cy, double radius, double turn)
{
    std::vector<TPointF> corners;
    for (int k = 0; k < sides; ++k) {
        // Corner k sits at an equal share of the full turn past `turn`. For example, 4 sides with
        // turn pi/4 put the corners at 45°, 135°, 225° and 315°, an axis-aligned square of
        // half-side 55/√2 ≈ 38.9.
        const double a = turn + 2 * kPi * k / sides;
        corners.push_back(at(cx + radius * std::cos(a), cy + radius * std::sin(a)));
    }
    return polygon(corners);
}

// The curve (x(a), y(a)) for a in [a0, a1] as cubics matching its points
// and tangents at `pieces` places.
using Curve = std::function<std::pair<double, double>(double)>;
// Each piece is a Hermite segment turned into a cubic: control points lie a third of the piece's
// span along the end tangents. For a circle in 4 pieces the span is pi/2, so third ≈ 0.5236 and
// the control offset is 0.5236·r. With move false, no moveTo is issued, so the path must already
// have a current point.
void curveTo(TPath& path, const Curve& curve, double a0, double a1, int pieces, bool move)
{
    constexpr double kStep = 1e-6;
    // Central difference over ±1e-6 in the parameter, not an exact derivative.
    const auto tangent = [&](double a) {
        const auto [x0, y0] = curve(a - kStep);
        const auto [x1, y1] = curve(a + kStep);
        return std::pair{(x1 - x0) / (2 * kStep), (y1 - y0) / (2 * kStep)};
    };
    const auto [sx, sy] = curve(a0);
    if (move)
        path.moveTo(at(sx, sy));
    for (int k = 0; k < pieces; ++k) {
        const double from = a0 + (a1 - a0) * k / pieces, to = a0 + (a1 - a0) * (k + 1) / pieces;
        const double third = (to - from) / 3;
        const auto [x0, y0] = curve(from);
        const auto [x1, y1] = curve(to);
        const auto [dx0, dy0] = tangent(from);
        const auto [dx1, dy1] = tangent(to);
        path.cubicTo(at(x0 + dx0 * third, y0 + dy0 * third), at(x1 - dx1 * third, y1 - dy1 * third),
                     at(x1, y1));
    }
}

Curve circle(double cx, double cy, double r)
{
    return [=](double a) { return std::pair{cx + r * std::cos(a), cy + r * std::sin(a)}; };
}

// Two circles about one centre, each a closed subpath wound the same way.
TPath annulus(double r1, double r2)
{
    TPath path;
    for (const double r : {r1, r2}) {
        curveTo(path, circle(100.3, 80.6, r), 0, 2 * kPi, 4, true);
        path.close();
    }
    return path;
}

// The members' outlines the new kinds are made of, and corners beyond the
// mitre's reach.
struct PathCase {
    const char* name;
    TPath path;
    bool filled;
    float thickness;
};

std::vector<PathCase> pathCases()
{
    std::vector<PathCase> cases;
    cases.push_back({"square", regular(4, 100.3, 80.6, 55, kPi / 4), false, 7});
    cases.push_back({"turned square", regular(4, 99.5, 80, 60, 0.3), false, 12.5f});
    cases.push_back({"hexagon", regular(6, 100, 80, 57.7, 0), false, 9});
    {
        TPath spiral;
        curveTo(spiral, [](double a) {
            // The radius grows linearly from 12 at a = 0 to 42 after one full turn.
            const double r = 12 + 30 * a / (2 * kPi);
            return std::pair{101.2 + r * std::cos(a), 79.7 + r * std::sin(a)};
        }, 0, 2 * kPi, 8, true);
        cases.push_back({"spiral turn", spiral, false, 6});
        // The same spiral with a stroke narrower than one pixel.
        cases.push_back({"thin spiral turn", spiral, false, 0.6f});
    }
    cases.push_back({"annulus", annulus(62, 35.5), true, 0});
    // Both circles within a pixel of each other all round.
    cases.push_back({"thin annulus", annulus(40, 40.4), true, 0});
    {
        // From a corner of the picture past its far edges.
        TPath wedge;
        wedge.moveTo(at(15, 12));
        // The arc ends lie past both far edges. At 0.25 rad the end is about (237.8, 68.9), beyond
        // width 200; at 0.85 rad it is about (166.8, 184.8), beyond height 160.
        curveTo(wedge, circle(15, 12, 230), 0.25, 0.85, 2, false);
        wedge.close();
        cases.push_back({"wedge", wedge, true, 0});
    }
    {
        TPath spike;
        spike.moveTo(at(20, 140));
        spike.lineTo(at(100, 20));
        spike.lineTo(at(112, 141));
        spike.lineTo(at(150, 60));
        cases.push_back({"bevelled spike", spike, false, 8});
    }
    return cases;
}

Drawing drawingOf(const PathCase& c, TAlphaColor background, TAlphaColor color)
{
    // Captures the case by value, so the Drawing stays usable after the vector from pathCases() is
    // gone.
    return [=](Canvas& canvas) {
        canvas.Clear(background);
        canvas.SetStrokeColor(color);
        canvas.SetStrokeThickness(c.thickness);
        if (c.filled)
            canvas.FillPath(c.path, 1);
        else
            canvas.DrawPath(c.path, 1);
    };
}

// The general engine's paths against the supersampled reference, opaque
// and translucent, with the tolerance the patterns are held to, and no
// pixel far off.
TEST(RasterPaths, StayCloseToTheSupersampledPicture)
{
    struct Paint {
        TAlphaColor background;
        TAlphaColor color;
    };
    for (const PathCase& c : pathCases()) {
        // One opaque stroke on white, and one where both the background and the stroke are
        // translucent, which exercises premultiplied blending.
        for (const Paint paint : {Paint{kWhite, 0xFF000000}, Paint{0x40FFFFC0, 0x80FF0000}}) {
            const Drawing draw = drawingOf(c, paint.background, paint.color);
            ReferenceCanvas reference(kWidth, kHeight);
            draw(reference);
            const ImageDifference d = differenceBetween(drawn(draw), reference.image());
            std::printf("path %-18s %08x: mean |error| %.3f, pixels off by >24: %.3f%%\n", c.name,
                        paint.color, d.worstMean(), 100 * d.shareOver24);
            EXPECT_LE(d.worstMean(), 1.0) << c.name;
            EXPECT_LE(d.shareOver24, 0.0) << c.name;
        }
    }
}

// Any split of the rows, by threads or by bands of a scaled picture, gives
// the same pixels.
TEST(RasterPaths, AnyBandOrNumberOfThreadsGivesTheSamePicture)
{
    for (const PathCase& c : pathCases()) {
        const Drawing draw = drawingOf(c, kWhite, 0xC0203040);
        // Single-threaded output is the baseline; QImage == compares every pixel exactly.
        const QImage one = drawn(draw, {.threads = 1});
        for (const int threads : {2, 3, 8})
            EXPECT_TRUE(drawn(draw, {.threads = threads}) == one) << c.name << " " << threads;
        constexpr double kScale = 1.5;
        // Scale 1.5 maps the 200×160 drawing onto 300×240.
        const QImage whole = drawn(draw, {.map = {kScale, 0}}, 300, 240);
        // Bands start at rows 0, 37, 74, … 222, giving seven bands; the last is 240 − 222 = 18
        // rows tall. Each band is drawn into an image only that tall, with its top passed in the
        // map, and must match those rows of the whole picture.
        for (int top = 0; top < 240; top += 37) {
            const int rows = std::min(37, 240 - top);
            EXPECT_TRUE(drawn(draw, {.map = {kScale, double(top)}}, 300, rows) == whole.copy(0, top, 300, rows))
                << c.name << " rows from " << top;
        }
    }
}

// Hostile paths draw nothing wrong and take bounded time: values that are
// not numbers, coordinates far beyond any picture, strokes wider than it.
TEST(RasterPaths, ToleratesHostilePaths)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Close to the float maximum, so sums and differences of such coordinates overflow to
    // infinity.
    constexpr float huge = 3e38f;
    struct Case {
        PathCase path;
        // True expects every pixel to stay white; false expects at least one painted pixel.
        bool drawsNothing;
    };
    TPath far;
    far.moveTo(at(-1e30, 80));
    // In exact arithmetic the midpoint (t = 1/2) is x = 0 and y = (80 − 3e30 + 3e30 + 80)/8 = 20.
    // That is why this curve is expected to paint inside the picture.
    far.cubicTo(at(-1e30, -1e30), at(1e30, 1e30), at(1e30, 80));
    TPath across;
    across.moveTo(at(-huge, 80));
    across.lineTo(at(huge, 81));
    TPath dot;
    dot.moveTo(at(50, 50));
    dot.lineTo(at(50, 50));
    dot.close();
    TPath lone;
    lone.moveTo(at(10, 10));
    TPath short_;
    // The Cubic verb needs three more points than the single one supplied.
    short_.verbs = {TPath::Verb::Move, TPath::Verb::Cubic}; // its points missing
    short_.points = {at(5, 5)};
    const Case cases[] = {
        {{"a point not a number", polygon({at(10, 10), at(nan, 50), at(90, 90)}), false, 5}, true},
        {{"an infinite point", polygon({at(10, 10), at(inf, 50), at(90, 90)}), true, 5}, true},
        {{"a thickness not a number", polygon({at(10, 10), at(60, 50), at(90, 90)}), false, nan}, true},
        {{"a far curve", far, false, 4}, false},
        {{"a far curve filled", far, true, 0}, false},
        {{"a line across", across, false, 3}, false},
        {{"as wide as can be", polygon({at(10, 10), at(60, 50), at(90, 90)}), false, huge}, false},
        {{"a point", dot, false, 5}, true},
        {{"a move alone", lone, false, 5}, true},
        {{"points missing", short_, false, 5}, true},
    };
    for (const Case& c : cases) {
        const QImage image = drawn(drawingOf(c.path, kWhite, kBlue));
        int painted = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                painted += image.pixel(x, y) != kWhite;
        if (c.drawsNothing)
            EXPECT_EQ(painted, 0) << c.path.name;
        else
            EXPECT_GT(painted, 0) << c.path.name;
    }
}

} // namespace
