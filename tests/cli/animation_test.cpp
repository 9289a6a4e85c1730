#include "animation.h"

#include <gtest/gtest.h>

using namespace ondula::scene;
using namespace ondula::cli;

namespace {

// Frame i of N is at i/N of the way: the clip's end is the frame after the last.
TEST(Animation, FramesGoSteadilyTowardsTheTotals)
{
    Scene first;
    first.first.turn = 1;
    Animation clip;
    clip.frames = 4;
    clip.turnBy = 2;
    clip.moveBy = {-8, 4};
    clip.vary = {{&kRatio, -1, 1}, {&kThickness, 0.1f, 0.9f}};
    const float turns[] = {1, 1.5f, 2, 2.5f};
    const float ratios[] = {-1, -0.5f, 0, 0.5f};
    for (int frame = 0; frame < 4; ++frame) {
        const Scene scene = sceneAt(first, clip, frame);
        EXPECT_EQ(scene.first.turn, turns[frame]);
        EXPECT_EQ(scene.first.dx, 100 - 2 * frame);
        EXPECT_EQ(scene.first.dy, frame);
        EXPECT_EQ(scene.ratio, ratios[frame]);
        EXPECT_EQ(scene.thickness, static_cast<float>(double(0.1f) + (double(0.9f) - double(0.1f)) * frame / 4));
        EXPECT_EQ(scene.fineness, first.fineness);
    }
}

// Finer spacing widens the crossing position's range, coarser narrows it:
// a crossing position that is not varied is held to each frame's range.
TEST(Animation, AnUnvariedCrossingIsHeldToEachFramesRange)
{
    Scene first;
    first.crossing = 13; // the end of the range at fineness 26, 640 wide
    Animation clip;
    clip.frames = 2;
    clip.vary = {{&kFineness, 26, 6}};
    EXPECT_EQ(sceneAt(first, clip, 0).crossing, 13);
    const Scene coarser = sceneAt(first, clip, 1); // fineness 16, spacing 36
    EXPECT_EQ(coarser.fineness, 16);
    EXPECT_EQ(coarser.crossing, rangeIn(coarser, kCrossing).max);
    EXPECT_EQ(rangeIn(coarser, kCrossing).max, 9);
    clip.vary.push_back({&kCrossing, 13, 13});
    EXPECT_EQ(sceneAt(first, clip, 1).crossing, 13);
}

} // namespace
