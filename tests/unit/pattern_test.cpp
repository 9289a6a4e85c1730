/*
 * Checks the draw calls that composePattern and drawRegistrationMarks make on a RecordingCanvas:
 * their order, count, colour, thickness and geometry. The pattern cases start from startSettings
 * or workedExampleTwo and change one setting each (size, ratio, crossing, layer). Because each
 * family here is drawn in its own colour, drawsIn splits the calls into families while keeping
 * their drawing order.
 */
#include "marks.h"
#include "pattern.h"
#include "patternexamples.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ondula::render;

namespace {

using Op = RecordingCanvas::Op;
using Call = RecordingCanvas::Call;

// Keeps the calls of one colour, in the order they were recorded.
std::vector<Call> drawsIn(const std::vector<Call>& draws, TAlphaColor color)
{
    std::vector<Call> out;
    std::copy_if(draws.begin(), draws.end(), std::back_inserter(out),
                 [color](const Call& c) { return c.color == color; });
    return out;
}

// Half the bounding rectangle's width; for a circle this is its radius.
float radius(const Call& ring) { return (ring.rect.Right - ring.rect.Left) / 2; }

TEST(ComposePattern, StartSettingsDrawSeventyRingsInTurn)
{
    RecordingCanvas canvas;
    composePattern(canvas, startSettings());

    const auto& calls = canvas.calls();
    ASSERT_GE(calls.size(), 2U);
    // The dash and the white clear come before any drawing.
    EXPECT_EQ(calls[0].op, Op::SetStrokeDash);
    EXPECT_EQ(calls[1].op, Op::Clear);
    EXPECT_EQ(calls[1].color, kWhite);

    const auto draws = canvas.draws();
    // 35 rings for each family, radius 884 = 34 × 26 down to 0, alternating blue and red.
    ASSERT_EQ(draws.size(), 70U);
    for (std::size_t n = 0; n < draws.size(); ++n) {
        const Call& c = draws[n];
        SCOPED_TRACE(n);
        EXPECT_EQ(c.op, Op::DrawEllipse);
        EXPECT_EQ(c.thickness, 13.0f);
        // Blue then red in every step, from radius 884 down to 0.
        EXPECT_EQ(c.color, n % 2 == 0 ? kBlue : kRed);
        // n / 2 is integer division, so draws 0 and 1 have radius 884 and draws 68 and 69 have
        // radius 0.
        EXPECT_EQ(radius(c), 884.0f - 26.0f * static_cast<float>(n / 2));
        const float centreX = (c.rect.Left + c.rect.Right) / 2;
        EXPECT_EQ(centreX, n % 2 == 0 ? 320.0f : 420.0f);
        EXPECT_EQ((c.rect.Top + c.rect.Bottom) / 2, 300.0f);
    }
}

TEST(ComposePattern, WorkedExampleTwoMixesRingsAndTurnedLines)
{
    RecordingCanvas canvas;
    composePattern(canvas, workedExampleTwo());

    const auto draws = canvas.draws();
    const auto rings = drawsIn(draws, kBlue);
    const auto lines = drawsIn(draws, kRed);
    ASSERT_EQ(rings.size(), 41U);
    ASSERT_EQ(lines.size(), 75U);
    EXPECT_EQ(radius(rings.front()), 880.0f);
    EXPECT_EQ(rings.front().thickness, 6.6000004f);
    EXPECT_EQ(lines.front().thickness, 7.0737052f);
    for (const Call& line : lines)
        EXPECT_EQ(line.op, Op::DrawLine);

    // Step 0: ring index 3 (radius 66), then the first family's line 0.
    const Call& ring = rings[37];
    EXPECT_EQ(ring.rect.Left, 254.0f);
    EXPECT_EQ(ring.rect.Top, 234.0f);
    EXPECT_EQ(ring.rect.Right, 386.0f);
    EXPECT_EQ(ring.rect.Bottom, 366.0f);
    const Call& line = lines[37];
    EXPECT_NEAR(line.p1.X, 585.146f, 1e-3);
    EXPECT_NEAR(line.p1.Y, 23.237f, 1e-3);
    EXPECT_NEAR(line.p2.X, 182.428f, 1e-3);
    EXPECT_NEAR(line.p2.Y, 760.406f, 1e-3);
    // Line 0 comes right after ring 3 in the drawing order.
    const auto at = std::find_if(draws.begin(), draws.end(), [&](const Call& c) {
        return c.op == Op::DrawEllipse && c.rect.Left == 254.0f;
    });
    ASSERT_NE(at + 1, draws.end());
    EXPECT_EQ((at + 1)->p1.X, line.p1.X);
}

TEST(ComposePattern, OnlyTheLargerHalfSizeSetsTheReach)
{
    // Both areas give count 18 at spacing 26. Shifted by -10, the second
    // family's largest ring handed over has index -10 + 2 x 18 = 26, well
    // inside the reach of either width.
    for (auto [w, h] : {std::pair{640.0f, 600.0f}, std::pair{600.0f, 640.0f}}) {
        PatternSettings s = startSettings();
        s.width = w;
        s.height = h;
        s.crossing = -10;
        RecordingCanvas canvas;
        composePattern(canvas, s);
        const auto blue = drawsIn(canvas.draws(), kBlue);
        ASSERT_FALSE(blue.empty());
        // Expected radius 676 = 26 × 26, ring index 26.
        EXPECT_EQ(radius(blue.front()), 26.0f * 26.0f) << w << "x" << h;
    }
}

TEST(ComposePattern, RatioScalesTheFirstFamilysSpacingAndThickness)
{
    struct Case {
        float ratio;
        float spacing2;
    };
    // 36.769554 ≈ 26 × √2 and 18.384777 ≈ 26 / √2, so a ratio of ±1 scales the first family's
    // spacing by √2 either way.
    for (const Case c : {Case{0, 26}, Case{1, 36.769554f}, Case{-1, 18.384777f}}) {
        PatternSettings s = startSettings();
        s.ratio = c.ratio;
        RecordingCanvas canvas;
        composePattern(canvas, s);
        const auto red = drawsIn(canvas.draws(), kRed);
        ASSERT_GE(red.size(), 2U);
        // The smallest two rings: radius 0 and one spacing (read back from
        // the rectangle, so only to a few ulps of its corners).
        EXPECT_NEAR(radius(red[red.size() - 2]), c.spacing2, 1e-4) << c.ratio;
        // The thickness is half the spacing, so 13 at ratio 0.
        EXPECT_FLOAT_EQ(red.back().thickness, c.spacing2 / 2) << c.ratio;
        // The second family's thickness stays 13 whatever the ratio.
        EXPECT_EQ(drawsIn(canvas.draws(), kBlue).back().thickness, 13.0f);
        if (c.ratio == -1) { // the members handed over end at 36 spacings
            // 36 × 18.384777 ≈ 661.85.
            EXPECT_NEAR(radius(red.front()), 661.85f, 1e-2);
        }
    }
}

TEST(ComposePattern, CrossingPositionShiftsTheSecondFamilysIndices)
{
    struct Case {
        float crossing;
        float largestRing;
    };
    // Crossing −13 lowers the largest blue ring to 598 = 23 × 26; 0 and 13 leave it at 884 = 34 ×
    // 26.
    for (const Case c : {Case{-13, 598}, Case{0, 884}, Case{13, 884}}) {
        PatternSettings s = startSettings();
        s.crossing = c.crossing;
        RecordingCanvas canvas;
        composePattern(canvas, s);
        const auto blue = drawsIn(canvas.draws(), kBlue);
        ASSERT_FALSE(blue.empty());
        EXPECT_EQ(radius(blue.front()), c.largestRing) << c.crossing;
        // The smallest blue ring is radius 0 in every case.
        EXPECT_EQ(radius(blue.back()), 0.0f);
    }
}

TEST(ComposePattern, AFamilyAloneIsItsOwnMembersOfTheWholePictureInTheirOrder)
{
    RecordingCanvas whole;
    composePattern(whole, workedExampleTwo());
    // In workedExampleTwo the first family is red and the second blue.
    for (const auto& [layer, color] : {std::pair{Layer::First, kRed}, std::pair{Layer::Second, kBlue}}) {
        PatternSettings s = workedExampleTwo();
        s.layer = layer;
        RecordingCanvas alone;
        composePattern(alone, s);
        const auto own = drawsIn(whole.draws(), color);
        ASSERT_FALSE(own.empty());
        const auto draws = alone.draws();
        // One layer alone must give the same calls as its colour's calls in the whole picture, in
        // the same order.
        ASSERT_EQ(draws.size(), own.size()) << int(layer);
        for (std::size_t n = 0; n < draws.size(); ++n) {
            EXPECT_EQ(draws[n].op, own[n].op);
            EXPECT_EQ(draws[n].color, own[n].color);
            EXPECT_EQ(draws[n].thickness, own[n].thickness);
            EXPECT_EQ(draws[n].rect.Left, own[n].rect.Left);
            EXPECT_EQ(draws[n].p1.X, own[n].p1.X);
            EXPECT_EQ(draws[n].p2.Y, own[n].p2.Y);
        }
    }
}

TEST(RegistrationMarks, FourBlackCrossesSixMillimetresAcrossSevenFromTheEdges)
{
    RecordingCanvas canvas;
    const float mm = 10; // ten pixels a millimetre
    // A 500 × 300 area at 10 px a millimetre: the crosses are 60 px across, centred 70 px in, at x
    // 70 or 430 and y 70 or 230.
    drawRegistrationMarks(canvas, 500, 300, mm);
    const auto draws = canvas.draws();
    ASSERT_EQ(draws.size(), 8U);
    // The calls come in pairs, across then down, one pair for each cross.
    for (std::size_t n = 0; n < draws.size(); n += 2) {
        const Call& across = draws[n];
        const Call& down = draws[n + 1];
        SCOPED_TRACE(n);
        for (const Call& line : {across, down}) {
            EXPECT_EQ(line.op, Op::DrawLine);
            EXPECT_EQ(line.color, 0xFF000000U);
            EXPECT_FLOAT_EQ(line.thickness, 2);
        }
        const float x = (across.p1.X + across.p2.X) / 2;
        const float y = across.p1.Y;
        EXPECT_TRUE(x == 70 || x == 430) << x;
        EXPECT_TRUE(y == 70 || y == 230) << y;
        EXPECT_FLOAT_EQ(across.p2.X - across.p1.X, 60);
        EXPECT_FLOAT_EQ(down.p2.Y - down.p1.Y, 60);
        // The down stroke shares the across stroke's centre x.
        EXPECT_EQ(down.p1.X, x);
    }
}

} // namespace
