/*
 * Checks DrawAcircle and DrawALine against a RecordingCanvas. For each worked case, either nothing
 * is recorded, or exactly three calls are: a stroke thickness, a stroke colour and one shape call.
 * The shape's rectangle or end points are compared with stated values. The cases probe the reach
 * limit around radius 896 on a 640-wide area, NaN input and negative radii. The last test shows
 * that a skipped member records no settings, so the next drawn member's settings are the ones that
 * appear.
 */
#include "figures.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace ondula::render;

namespace {

using Op = RecordingCanvas::Op;

constexpr float kW = 640;
constexpr float kH = 600;
constexpr float kThickness = 13;
constexpr TAlphaColor kRed = 0xFFFF0000;

struct RingCase {
    float Cx1, cy1, rt1, radius1;
    // rect holds the expected ellipse bounds; nullopt expects no calls at all.
    std::optional<TRectF> rect; // nullopt: skipped
};

TEST(DrawAcircle, WorkedExamplesAndReach)
{
    // Traced through the cases: centre 0 with radius 26 gives 320 ± 26 and 300 ± 26, that is 294,
    // 274, 346, 326. Centre 100 with radius 0 collapses to 420, 300. Radius 884 is drawn but 910
    // is not, and a negative radius is skipped.
    const RingCase cases[] = {
        {100, 0, 0, 884, TRectF{-464, -584, 1304, 1184}},
        {100, 0, 0, 910, std::nullopt},
        {100, 0, 0, -26, std::nullopt},
        {100, 0, 0, 0, TRectF{420, 300, 420, 300}},
        {0, 0, 0, 26, TRectF{294, 274, 346, 326}},
        // 896 / 640 rounds to the float nearest 1.4, which is inside the reach.
        {0, 0, 0, 896, TRectF{-576, -596, 1216, 1196}},
        {0, 0, 0, 896.0026f, std::nullopt},
        {0, 0, 0, NAN, std::nullopt},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(c.radius1);
        // A fresh canvas per case, so the call counts cover only that case.
        RecordingCanvas canvas;
        DrawAcircle(canvas, kW, kH, c.Cx1, c.cy1, c.rt1, c.radius1, kThickness, kRed);
        if (!c.rect) {
            EXPECT_TRUE(canvas.calls().empty());
            continue;
        }
        const auto& calls = canvas.calls();
        ASSERT_EQ(calls.size(), 3U);
        EXPECT_EQ(calls[0].op, Op::SetStrokeThickness);
        EXPECT_EQ(calls[1].op, Op::SetStrokeColor);
        EXPECT_EQ(calls[2].op, Op::DrawEllipse);
        EXPECT_EQ(calls[2].thickness, kThickness);
        EXPECT_EQ(calls[2].color, kRed);
        EXPECT_EQ(calls[2].opacity, 1.0f);
        // Compared exactly, because these bounds are whole numbers, unlike the line end points
        // below.
        EXPECT_EQ(calls[2].rect.Left, c.rect->Left);
        EXPECT_EQ(calls[2].rect.Top, c.rect->Top);
        EXPECT_EQ(calls[2].rect.Right, c.rect->Right);
        EXPECT_EQ(calls[2].rect.Bottom, c.rect->Bottom);
    }
}

TEST(DrawAcircle, ReachIsMeasuredAgainstTheWidthOnly)
{
    RecordingCanvas canvas;
    // Against width 200, radius 280 is 1.4 (inside) and 282 is 1.41 (outside). The height of 1000
    // would admit both, so only one draw shows that the height plays no part.
    DrawAcircle(canvas, 200, 1000, 0, 0, 0, 280, 1, kRed);
    DrawAcircle(canvas, 200, 1000, 0, 0, 0, 282, 1, kRed);
    EXPECT_EQ(canvas.draws().size(), 1U);
}

struct LineCase {
    float w, h, Cx1, cy1, rt1, radius1;
    std::optional<TPointF> p1, p2;
};

TEST(DrawALine, WorkedExamplesAndReach)
{
    // The line runs 1.4 times the height: y goes from −120 to 720, 840 = 1.4 × 600, centred on
    // 300. For the 800 x 400 turned case, 680 − 120 = 560 = 1.4 × 400. Height 0 collapses the line
    // to the point (330, 0).
    const LineCase cases[] = {
        {kW, kH, 100, 0, 0, 0, TPointF{420, -120}, TPointF{420, 720}},
        // Drawn although wholly outside the area: only the reach prunes.
        {kW, kH, 100, 0, 0, -884, TPointF{-464, -120}, TPointF{-464, 720}},
        {kW, kH, 100, 50, 0.5f, 0, TPointF{585.146f, 23.237f}, TPointF{182.428f, 760.406f}},
        {kW, kH, 0, 0, 0, -896, TPointF{-576, -120}, TPointF{-576, 720}},
        {kW, kH, 0, 0, 0, 896, TPointF{1216, -120}, TPointF{1216, 720}},
        {kW, kH, 0, 0, 0, -896.0026f, std::nullopt, std::nullopt},
        {kW, kH, 0, 0, 0, 896.0026f, std::nullopt, std::nullopt},
        // The length follows the height whatever the angle: turned a quarter,
        // the line stops short of both side edges.
        {800, 400, 0, 0, static_cast<float>(M_PI / 2), 0, TPointF{680, 200}, TPointF{120, 200}},
        {kW, 0, 0, 0, 0, 10, TPointF{330, 0}, TPointF{330, 0}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius1 << " rt " << c.rt1);
        RecordingCanvas canvas;
        DrawALine(canvas, c.w, c.h, c.Cx1, c.cy1, c.rt1, c.radius1, kThickness, kRed);
        if (!c.p1) {
            EXPECT_TRUE(canvas.calls().empty());
            continue;
        }
        const auto& calls = canvas.calls();
        ASSERT_EQ(calls.size(), 3U);
        EXPECT_EQ(calls[0].op, Op::SetStrokeThickness);
        EXPECT_EQ(calls[1].op, Op::SetStrokeColor);
        ASSERT_EQ(calls[2].op, Op::DrawLine);
        // The turned example is given to three decimals.
        EXPECT_NEAR(calls[2].p1.X, c.p1->X, 5e-4);
        EXPECT_NEAR(calls[2].p1.Y, c.p1->Y, 5e-4);
        EXPECT_NEAR(calls[2].p2.X, c.p2->X, 5e-4);
        EXPECT_NEAR(calls[2].p2.Y, c.p2->Y, 5e-4);
        EXPECT_EQ(calls[2].thickness, kThickness);
    }
}

TEST(Figures, SkippedMemberLeavesThePreviousStrokeSettings)
{
    RecordingCanvas canvas;
    DrawAcircle(canvas, kW, kH, 0, 0, 0, 26, 5, kRed);
    DrawAcircle(canvas, kW, kH, 0, 0, 0, -26, 7, 0xFF00FF00);
    // Radius 2000 is beyond the reach, so, like the negative circle, it records nothing. Only the
    // first and last calls draw, 3 + 3 = 6. Calls 3 and 4 therefore carry the last call's
    // thickness and colour.
    DrawALine(canvas, kW, kH, 0, 0, 0, 2000, 7, 0xFF00FF00);
    DrawALine(canvas, kW, kH, 0, 0, 0, -26, 9, 0xFF0000FF);
    const auto& calls = canvas.calls();
    ASSERT_EQ(calls.size(), 6U);
    EXPECT_EQ(calls[3].thickness, 9.0f);
    EXPECT_EQ(calls[4].color, 0xFF0000FFU);
}

} // namespace
