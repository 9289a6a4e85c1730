#include "animation.h"

#include <gtest/gtest.h>

using namespace ondula::scene;
using namespace ondula::cli;

namespace {

// A clip's steady motions run once over its length: frame i of N is at i/N
// of the way, and the clip's end is the frame after the last.
TEST(Animation, SteadyMotionsGoTowardsTheirEndsOverTheClip)
{
    Scene first;
    first.first.turn = 1;
    const Animation clip{4, 2};
    const double seconds = 2; // 4 frames at 2 a second
    first.motion = {steadyMotion(Moved::Turn, 1, 3, seconds), steadyMotion(Moved::Dx, 100, 92, seconds),
                    steadyMotion(Moved::Ratio, -1, 1, seconds), steadyMotion(Moved::Thickness, 0.1f, 0.9f, seconds)};
    const float turns[] = {1, 1.5f, 2, 2.5f};
    const float ratios[] = {-1, -0.5f, 0, 0.5f};
    for (int frame = 0; frame < 4; ++frame) {
        const Scene scene = sceneAt(first, clip, frame);
        EXPECT_EQ(scene.first.turn, turns[frame]);
        EXPECT_EQ(scene.first.dx, 100 - 2 * frame);
        EXPECT_EQ(scene.first.dy, first.first.dy);
        EXPECT_EQ(scene.ratio, ratios[frame]);
        EXPECT_EQ(scene.thickness, static_cast<float>(double(0.1f) + (double(0.9f) - double(0.1f)) * frame / 4));
        EXPECT_EQ(scene.fineness, first.fineness);
        EXPECT_TRUE(scene.motion.empty());
    }
    EXPECT_EQ(sceneAt(first, clip, 4).first.turn, 3);
}

} // namespace
