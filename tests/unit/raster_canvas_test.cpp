/*
 * Exercises renderPicture, which runs a Drawing (a lambda of Canvas calls) into a premultiplied
 * QImage. The RasterOptions choose the thread count, the engine (figureStrokerOnly picks the
 * general figure stroker over the family filler) and the map, which holds the scale and the first
 * row. The helpers drawn, stroke and FramedImage build the images. Each test then compares them
 * exactly, within one step per channel, or against a sampled reference. The properties checked
 * are: results that do not depend on threads, width, scale or band; no writes outside the image's
 * memory; exact Clear; source-over blending applied once; and tolerance of NaN, infinite and huge
 * inputs.
 */
#include "pattern.h"
#include "patternexamples.h"
#include "picture.h"
#include "testpool.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace ondula::render;

namespace {

// Every frame pixel is filled with this value before drawing, and frameUntouched compares each
// frame pixel against it, so any write that strays outside the view shows up as a changed frame
// pixel.
constexpr QRgb kGuard = 0x5A3C1E0F;
// Width in pixels of the guard frame on each of the four sides.
constexpr int kMargin = 3;

// A width x height picture inside a frame of guard pixels, drawn through a
// view that shares the larger image's memory and its row stride.
struct FramedImage {
    FramedImage(int width, int height)
        : whole(width + 2 * kMargin, height + 2 * kMargin, QImage::Format_ARGB32_Premultiplied)
    {
        whole.fill(kGuard);
        // The view starts kMargin rows down and kMargin pixels in (4 bytes each), and keeps
        // whole's stride. For width 100, whole is 106 pixels, or 424 bytes per line, while the
        // view's rows use 400 of them. A drawing that stepped rows by its own width instead of
        // bytesPerLine would therefore land in the frame. The view owns no memory, so whole must
        // stay alive while the view is drawn into.
        view = QImage(whole.bits() + kMargin * whole.bytesPerLine() + kMargin * 4, width, height,
                      whole.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
    }

    // Walks all of whole and skips the inner width × height rectangle. It returns false at the
    // first frame pixel that differs from kGuard.
    bool frameUntouched() const
    {
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const bool inside = x >= kMargin && x < whole.width() - kMargin &&
                                    y >= kMargin && y < whole.height() - kMargin;
                if (!inside && whole.pixel(x, y) != kGuard)
                    return false;
            }
        }
        return true;
    }

    QImage whole;
    QImage view;
};

using Drawing = std::function<void(Canvas&)>;

// Starts from transparent black, so any pixel the drawing leaves alone reads 0 and takes part in
// exact comparisons.
QImage drawn(int width, int height, const Drawing& drawing, const RasterOptions& options = {})
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    renderPicture(image, testPool(), drawing, options);
    return image;
}

// The general engine alone: a single ring or line is a family of one,
// which the family filler would draw.
constexpr RasterOptions kFigureStroker{.figureStrokerOnly = true};

// Later Draw calls in the same drawing use this thickness and colour until the next call, which is
// why the tests set them once before several shapes.
void stroke(Canvas& c, float thickness, TAlphaColor color)
{
    c.SetStrokeThickness(thickness);
    c.SetStrokeColor(color);
}

// Exact equality (QImage ==) with the one-thread picture is required on both engines, not just
// closeness.
TEST(RasterCanvas, AnyNumberOfThreadsGivesTheSamePicture)
{
    struct Case {
        PatternSettings settings;
        int width;
        int height;
    };
    // Sizes that split into bands unevenly.
    for (const Case& c : {Case{workedExampleTwo(), 641, 599}, Case{finestRings(1000, 777), 1000, 777}}) {
        const Drawing draw = [&](Canvas& canvas) { composePattern(canvas, c.settings); };
        for (const bool general : {false, true}) {
            const QImage one = drawn(c.width, c.height, draw, {.threads = 1, .figureStrokerOnly = general});
            for (int threads : {2, 3, 8})
                EXPECT_TRUE(drawn(c.width, c.height, draw, {.threads = threads, .figureStrokerOnly = general}) == one)
                    << threads << (general ? " figure stroker" : " family filler");
        }
    }
}

TEST(RasterCanvas, DrawsNothingOutsideItsImage)
{
    const Drawing draw = [](Canvas& c) {
        c.Clear(kWhite);
        stroke(c, 9, kRed);
        c.DrawEllipse({-20, -20, 20, 20}, 1);  // about a corner
        c.DrawEllipse({50, 10, 150, 110}, 1);  // past the right and bottom edges
        c.DrawLine({-30, 40}, {140, 40}, 1);   // across, both ends outside
        c.DrawLine({10, -50}, {110, 130}, 1);  // slanted, through two edges
        stroke(c, 400, kBlue);
        // Thickness 400 gives a half-width of 200 around a ring of radius 15 centred at (45, 45),
        // so at half opacity it covers every pixel of the 100 × 80 picture.
        c.DrawEllipse({30, 30, 60, 60}, 0.5f); // a disc over everything
    };
    // The 5 × 3 case is smaller than every shape, so each draw crosses all four edges of the view.
    for (auto [w, h] : {std::pair{100, 80}, std::pair{5, 3}}) {
        FramedImage framed(w, h);
        // Drawing into the view rather than a plain image is what lets frameUntouched catch writes
        // past the edges or past a row's end.
        renderPicture(framed.view, testPool(), draw);
        EXPECT_TRUE(framed.frameUntouched()) << w << "x" << h;
        // The view, with its wider rows, shows what a plain image shows.
        EXPECT_TRUE(framed.view.copy() == drawn(w, h, draw)) << w << "x" << h;
    }
}

TEST(RasterCanvas, ClearReplacesEveryPixelWithoutBlending)
{
    struct Case {
        TAlphaColor color;
        QRgb pixel; // premultiplied
    };
    // Expected values are the premultiplied colour: 0x80FF0000 has red 255 × 128 / 255 = 128,
    // hence 0x80800000. A translucent clear must give exactly this, not a blend with the red fill
    // or the blue line underneath.
    for (const Case c : {Case{0x80000000, 0x80000000}, Case{0x00000000, 0},
                         Case{0x80FF0000, 0x80800000}, Case{kBlue, kBlue}}) {
        QImage image(7, 5, QImage::Format_ARGB32_Premultiplied);
        image.fill(kRed);
        renderPicture(image, testPool(), [&](Canvas& canvas) {
            stroke(canvas, 3, kBlue);
            canvas.DrawLine({0, 2}, {7, 2}, 1); // painted over by the clear
            canvas.Clear(c.color);
        });
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y), c.pixel) << std::hex << c.color;
    }
}

TEST(RasterCanvas, CompositesTranslucentStrokesSourceOver)
{
    struct Case {
        TAlphaColor background;
        TAlphaColor color;
        float opacity;
        QRgb expected; // premultiplied, at a fully covered pixel
    };
    // Source-over with premultiplied colours. For 0x80FF0000 over white, the source adds red 128
    // and the white keeps 127 / 255 of itself, so red 128 + 127, green and blue 127, alpha 255:
    // 0xFFFF7F7F. Over 0x800000FF, alpha 128 + 128 × 127 / 255 ≈ 192 and blue ≈ 64, which gives
    // 0xC0800040.
    for (const Case c : {Case{kWhite, 0x80FF0000, 1, 0xFFFF7F7F},
                         Case{kWhite, kRed, 0.5f, 0xFFFF8080},
                         Case{0x00000000, 0x80FF0000, 1, 0x80800000},
                         Case{0x800000FF, 0x80FF0000, 1, 0xC0800040},
                         Case{kWhite, kBlue, 1, kBlue}}) {
        const QImage image = drawn(20, 20, [&](Canvas& canvas) {
            canvas.Clear(c.background);
            stroke(canvas, 10, c.color);
            canvas.DrawLine({0, 10}, {20, 10}, c.opacity);
        });
        const QRgb got = image.pixel(10, 10);
        // Each of the four channels is compared on its own with a tolerance of one, to allow for
        // rounding in the blend.
        for (int shift : {0, 8, 16, 24})
            EXPECT_NEAR(int((got >> shift) & 0xFF), int((c.expected >> shift) & 0xFF), 1)
                << std::hex << c.color << " over " << c.background << " got " << got;
        // Row 2 is 8 rows from the line at y = 10, outside its half-thickness of 5, so it must
        // still hold the cleared background exactly.
        EXPECT_EQ(image.pixel(10, 2), qPremultiply(c.background)); // outside the stroke
    }
}

TEST(RasterCanvas, ToleratesHostileValues)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float huge = 3e38f;
    const std::vector<Drawing> calls{
        [](Canvas& c) { c.DrawEllipse({nan, 0, 10, 10}, 1); },
        [](Canvas& c) { c.DrawEllipse({0, 0, inf, inf}, 1); },
        [](Canvas& c) { c.DrawEllipse({-huge, -huge, huge, huge}, 1); },
        [](Canvas& c) { c.DrawEllipse({1e30f, 1e30f, 1e30f, 1e30f}, 1); },
        [](Canvas& c) { c.DrawEllipse({-huge, 10, huge, 20}, 1); },
        [](Canvas& c) { c.DrawEllipse({10, 10, 20, 20}, nan); },
        [](Canvas& c) { c.DrawLine({nan, 1}, {5, 5}, 1); },
        [](Canvas& c) { c.DrawLine({-huge, -huge}, {huge, huge}, 1); },
        [](Canvas& c) { c.DrawLine({5, 5}, {5, 5}, 1); },
        [](Canvas& c) { c.DrawLine({0, 5}, {10, 5}, -inf); },
        [](Canvas& c) { stroke(c, nan, kRed); c.DrawLine({0, 5}, {10, 5}, 1); },
        [](Canvas& c) { stroke(c, -3, kRed); c.DrawEllipse({2, 2, 8, 8}, 1); },
        [](Canvas& c) { stroke(c, inf, kRed); c.DrawEllipse({2, 2, 8, 8}, 1); },
        [](Canvas& c) { stroke(c, huge, kRed); c.DrawEllipse({1e6f, 1e6f, 1e6f, 2e6f}, 1); },
        [](Canvas& c) { stroke(c, huge, kRed); c.DrawLine({-1e20f, 3}, {1e20f, 4}, 1); },
    };
    // Each hostile call runs after a normal clear and stroke setup in a fresh 40 × 30 framed view.
    // Only two things are required: the call returns, and nothing outside the view is written.
    for (std::size_t n = 0; n < calls.size(); ++n) {
        FramedImage framed(40, 30);
        renderPicture(framed.view, testPool(), [&](Canvas& canvas) {
            canvas.Clear(kWhite);
            stroke(canvas, 4, kBlue);
            calls[n](canvas);
        });
        EXPECT_TRUE(framed.frameUntouched()) << "call " << n;
    }
}

TEST(RasterCanvas, DrawsFarReachingStrokesAsTheirVisiblePart)
{
    struct Case {
        Drawing far;
        Drawing near;
    };
    // In the ring case the centre is (20, 15) and the radius is 5. With thickness 100 the outer
    // edge reaches radius 55, while the farthest picture corner is only hypot(20, 15) = 25 away,
    // so both rings cover the whole picture.
    const Case cases[] = {
        // A line from far off both sides, and the same line just past the edges.
        {[](Canvas& c) { c.DrawLine({-1e9f, 12.25f}, {1e9f, 12.25f}, 1); },
         [](Canvas& c) { c.DrawLine({-10, 12.25f}, {50, 12.25f}, 1); }},
        // A ring thicker than the picture, and one just thick enough to fill it.
        {[](Canvas& c) { stroke(c, 1e30f, kRed); c.DrawEllipse({15, 10, 25, 20}, 1); },
         [](Canvas& c) { stroke(c, 100, kRed); c.DrawEllipse({15, 10, 25, 20}, 1); }},
    };
    for (const Case& c : cases) {
        auto draw = [](const Drawing& d) {
            return drawn(40, 30, [&](Canvas& canvas) {
                canvas.Clear(kWhite);
                stroke(canvas, 5, kBlue);
                d(canvas);
            });
        };
        // The two pictures must match pixel for pixel, so clipping a far-reaching stroke may not
        // shift it by any amount.
        EXPECT_TRUE(draw(c.far) == draw(c.near));
    }
}

TEST(RasterCanvas, DrawsNarrowImagesAsTheLeftOfWiderOnes)
{
    const Drawing draw = [](Canvas& c) {
        c.Clear(kWhite);
        stroke(c, 3, kBlue);
        c.DrawEllipse({-6, 1, 10, 17}, 1);    // a ring through the left edge
        c.DrawLine({1.3f, -2}, {3.8f, 14}, 0.7f); // slanted, translucent
        stroke(c, 1.5f, kRed);
        c.DrawEllipse({0.5f, 2, 4.5f, 9}, 1); // an oval
    };
    // Each narrow width is compared with the leftmost columns of a 24-wide picture, channel by
    // channel.
    for (int narrow : {1, 5, 7}) {
        const QImage small = drawn(narrow, 12, draw);
        const QImage wide = drawn(24, 12, draw).copy(0, 0, narrow, 12);
        int worst = 0;
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < narrow; ++x) {
                for (int shift : {0, 8, 16, 24}) {
                    const auto channel = [&](const QImage& i) {
                        return int(i.pixel(x, y) >> shift & 0xFF);
                    };
                    worst = std::max(worst, std::abs(channel(small) - channel(wide)));
                }
            }
        }
        // The strokes are cut down to each image, so the last bit may differ.
        EXPECT_LE(worst, 1) << narrow;
    }
}

// Coverage of pixel (x, y) by the points within halfWidth of the outline of
// the ellipse inscribed in `rect`, by 4 x 4 samples against a fine polygon.
double ovalCoverage(const TRectF& rect, double halfWidth, int x, int y)
{
    // The ellipse is approximated by a 240-sided polygon; the distance to its outline stands in
    // for the distance to the true curve.
    constexpr int kSides = 240;
    const double cx = (rect.Left + rect.Right) / 2.0, cy = (rect.Top + rect.Bottom) / 2.0;
    const double rx = (rect.Right - rect.Left) / 2.0, ry = (rect.Bottom - rect.Top) / 2.0;
    // Pixels whose centre lies more than the radius plus halfWidth plus 1 from the centre, on
    // either axis, cannot be covered and skip the sampling.
    if (std::abs(x + 0.5 - cx) > rx + halfWidth + 1 || std::abs(y + 0.5 - cy) > ry + halfWidth + 1)
        return 0;
    int inside = 0;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            // Samples sit at quarter-pixel centres, at offsets 0.125, 0.375, 0.625 and 0.875 on
            // each axis.
            const double px = x + (i + 0.5) / 4, py = y + (j + 0.5) / 4;
            double nearest = INFINITY;
            for (int n = 0; n < kSides; ++n) {
                const double t0 = 2 * M_PI * n / kSides, t1 = 2 * M_PI * (n + 1) / kSides;
                const double ax = cx + rx * std::cos(t0), ay = cy + ry * std::sin(t0);
                const double bx = cx + rx * std::cos(t1), by = cy + ry * std::sin(t1);
                const double ex = bx - ax, ey = by - ay;
                const double len2 = ex * ex + ey * ey;
                // Projects the sample onto the segment and clamps the projection to its endpoints.
                // A zero-length segment falls back to its first endpoint.
                const double t = len2 > 0 ? std::clamp(((px - ax) * ex + (py - ay) * ey) / len2, 0.0, 1.0) : 0;
                nearest = std::min(nearest, std::hypot(px - ax - t * ex, py - ay - t * ey));
            }
            // A sample counts when it lies within halfWidth of the nearest segment; the result is
            // the covered fraction of the 16 samples.
            inside += nearest <= halfWidth;
        }
    }
    return inside / 16.0;
}

TEST(RasterCanvas, StrokesEllipsesThatAreNotCircles)
{
    struct Case {
        TRectF rect;
        float thickness;
    };
    for (const Case c : {Case{{8, 10, 92, 40}, 4}, Case{{30, 4, 60, 46}, 9},
                         Case{{10, 25.5f, 90, 25.5f}, 3}}) {
        const QImage image = drawn(100, 50, [&](Canvas& canvas) {
            canvas.Clear(kWhite);
            stroke(canvas, c.thickness, 0xFF000000);
            canvas.DrawEllipse(c.rect, 1);
        });
        double error = 0;
        int worst = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Black over white leaves red at 255 × (1 − coverage); for example, a half-covered
                // pixel expects 127.5.
                const double expected = 255 * (1 - ovalCoverage(c.rect, c.thickness / 2.0, x, y));
                const int diff = int(std::lround(std::abs(qRed(image.pixel(x, y)) - expected)));
                error += diff;
                worst = std::max(worst, diff);
            }
        }
        // The mean error must stay within one level per pixel, while the worst single pixel may be
        // off by up to 48.
        EXPECT_LE(error / (image.width() * image.height()), 1.0) << c.rect.Left << "," << c.rect.Top;
        EXPECT_LE(worst, 48) << c.rect.Left << "," << c.rect.Top;
    }
}

// Every pixel well inside a wide stroke is blended exactly once, on either
// engine: where a ring's two arcs meet across a narrow hole too.
TEST(RasterCanvas, FillsTheInsideOfWideStrokesOnce)
{
    struct Case {
        TAlphaColor color;
        Drawing draw;
        std::function<bool(double x, double y)> wellInside; // pixel centre 1 px inside
    };
    // The ring is centred at (100, 80) with radius 55 and thickness 30, so it spans distances 40
    // to 70. The depth is the distance in from the nearer edge, and depth ≥ 1 keeps pixels 1 px
    // inside.
    const auto ringDepth = [](double x, double y) {
        const double d = std::hypot(x - 100, y - 80);
        return std::min(d - 40, 70 - d);
    };
    const Case cases[] = {
        {0x80FF0000, [](Canvas& c) { c.DrawEllipse({45, 25, 155, 135}, 1); },
         [&](double x, double y) { return ringDepth(x, y) >= 1; }},
        {kRed, [](Canvas& c) { c.DrawEllipse({45, 25, 155, 135}, 1); },
         [&](double x, double y) { return ringDepth(x, y) >= 1; }},
        {0x80FF0000, [](Canvas& c) { c.DrawLine({20, 80.3f}, {180, 80.3f}, 1); },
         [](double x, double y) { return x >= 21 && x <= 179 && std::abs(y - 80.3) <= 14; }},
        {0x80FF0000, [](Canvas& c) { c.DrawLine({100.6f, 10}, {100.6f, 150}, 1); },
         [](double x, double y) { return y >= 11 && y <= 149 && std::abs(x - 100.6) <= 14; }},
        {0x80FF0000, [](Canvas& c) { c.DrawLine({30, 20}, {170, 140}, 1); },
         [](double x, double y) {
             // The line runs from (30, 20) to (170, 140), a length of about 184.4. along is the
             // projection onto the line and across the signed distance from it; |across| ≤ 14
             // keeps pixels 1 px inside the half-width of 15.
             const double len = std::hypot(140.0, 120.0);
             const double along = ((x - 30) * 140 + (y - 20) * 120) / len;
             const double across = (-(x - 30) * 120 + (y - 20) * 140) / len;
             return along >= 1 && along <= len - 1 && std::abs(across) <= 14;
         }},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        for (const bool general : {false, true}) {
            const QImage image = drawn(200, 160, [&](Canvas& canvas) {
                canvas.Clear(kWhite);
                stroke(canvas, 30, c.color);
                c.draw(canvas);
            }, {.figureStrokerOnly = general});
            const QRgb over = qPremultiply(c.color);
            // One blend over white gives the source plus 255 − alpha. For 0x80FF0000 that is red
            // 128 + 127 = 255 and green 0 + 127 = 127; for opaque kRed it is 255 and 0.
            const int keep = 255 - qAlpha(over);
            int checked = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (!c.wellInside(x + 0.5, y + 0.5))
                        continue;
                    ++checked;
                    const QRgb got = image.pixel(x, y);
                    ASSERT_NEAR(qRed(got), qRed(over) + keep, 1) << n << " at " << x << "," << y << " " << general;
                    ASSERT_NEAR(qGreen(got), qGreen(over) + keep, 1) << n << " at " << x << "," << y << " " << general;
                }
            }
            // Requires enough checked pixels that a predicate matching almost nothing cannot pass
            // by default.
            EXPECT_GT(checked, 2000) << n;
        }
    }
}

// No pixel of a translucent stroke drawn stroke by stroke may come out
// darker than one full-coverage blend, however near a row's spans lie to
// each other (a ring's arcs around a narrow hole).
TEST(RasterCanvas, BlendsNoPixelTwice)
{
    std::vector<Drawing> cases;
    // The holes run 1, 2.37 and so on up to 11.96, nine in all.
    for (float hole = 1; hole <= 12; hole += 1.37f) {
        cases.push_back([hole](Canvas& c) {
            // The ring's inner edge lies at radius r − 6 = hole / 2, so the hole is exactly `hole`
            // wide. For hole 1, r is 6.5 and the inner radius is 0.5.
            const float r = hole / 2 + 6, x = 40.3f + hole, y = 30.6f;
            stroke(c, 12, 0x80FF0000);
            c.DrawEllipse({x - r, y - r, x + r, y + r}, 1);
        });
    }
    cases.push_back([](Canvas& c) {
        stroke(c, 30, 0x80FF0000);
        c.DrawEllipse({45, 5, 155, 115}, 1);
    });
    cases.push_back([](Canvas& c) {
        stroke(c, 30, 0x80FF0000);
        c.DrawLine({20, 40.3f}, {180, 60.8f}, 1);
    });
    // Green after one full-coverage blend of this red over white: 255 − 128 = 127.
    const int lightest = 255 - qAlpha(qPremultiply(0x80FF0000));
    for (std::size_t n = 0; n < cases.size(); ++n) {
        const QImage image = drawn(200, 120, [&](Canvas& canvas) {
            canvas.Clear(kWhite);
            cases[n](canvas);
        }, kFigureStroker);
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qGreen(image.pixel(x, y)));
        }
        // A pixel blended twice would reach about 127 × 127 / 255 ≈ 63. Requiring the darkest
        // green near 127 also demands that some pixel be fully covered once.
        EXPECT_NEAR(darkest, lightest, 1) << n;
    }
}

} // namespace

namespace {

// Reads b at a's coordinates, so b must be at least as large as a. Returns the largest difference
// over all four channels.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                largest = std::max(largest, std::abs(int(a.pixel(x, y) >> shift & 0xFF) -
                                                     int(b.pixel(x, y) >> shift & 0xFF)));
    return largest;
}

// At k device pixels per logical pixel the picture is the same picture with
// finer pixels: a 2 x 2 block at k = 2 averages to the pixel at k = 1.
TEST(RasterCanvas, DrawsThePictureAtAnyDeviceScale)
{
    for (const PatternSettings& s : {startSettings(), workedExampleTwo()}) {
        const Drawing draw = [&](Canvas& canvas) { composePattern(canvas, s); };
        const QImage one = drawn(int(s.width), int(s.height), draw);
        const QImage two = drawn(2 * int(s.width), 2 * int(s.height), draw, {.map = {2, 0}});
        // Smooth scaling to half size averages each 2 × 2 block, which is what the scale-2 picture
        // should reduce to.
        const QImage averaged = two.scaled(one.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double error = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x)
                error += std::abs(qRed(one.pixel(x, y)) - qRed(averaged.pixel(x, y))) +
                         std::abs(qBlue(one.pixel(x, y)) - qBlue(averaged.pixel(x, y)));
        // The mean of the red and blue differences per pixel must be under 2 levels.
        EXPECT_LT(error / (2.0 * one.width() * one.height()), 2.0);
        // Blue ring 1 lies over red ring 5 at (294, 300), at either scale.
        if (s.first.dx == 100 && s.first.figure == Figure::Rings) {
            EXPECT_EQ(two.pixel(589, 601), kBlue);
        }
    }
}

// Posters are drawn band by band: any band of rows of the scaled picture,
// drawn on its own, holds those rows of the whole, on either engine.
TEST(RasterCanvas, DrawsAnyBandOfTheScaledPictureAsTheWholeHasIt)
{
    PatternSettings s = workedExampleTwo();
    s.width = 64;
    s.height = 48;
    const Drawing draw = [&](Canvas& canvas) { composePattern(canvas, s); };
    for (const double k : {1.5, 13.7}) {
        for (const bool general : {false, true}) {
            const QSize size = deviceSize({s.width, s.height}, k);
            const QImage whole = drawn(size.width(), size.height(), draw,
                                       {.map = {k, 0}, .figureStrokerOnly = general});
            // Bands are 37 rows tall and the last takes what remains. For a picture 72 rows high
            // they would start at rows 0 and 37, with 37 and 35 rows.
            for (int top = 0; top < size.height(); top += 37) {
                const int rows = std::min(37, size.height() - top);
                // The map's second value, the band's first device row, moves the drawing up so
                // that the band shows exactly those rows of the whole.
                const QImage band = drawn(size.width(), rows, draw,
                                          {.map = {k, double(top)}, .figureStrokerOnly = general});
                EXPECT_LE(largestDifference(band, whole.copy(0, top, size.width(), rows)), 1)
                    << "scale " << k << " rows from " << top << (general ? " figure stroker" : "");
            }
        }
    }
}

} // namespace
