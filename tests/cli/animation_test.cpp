#include "animation.h"
#include "framepipe.h"

#include <QImage>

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

// Frames reach the writer in order, each as it was when handed over; a
// frame that fails is reported by the next call, and nothing after it is
// written.
TEST(FramePipe, WritesFramesInOrderAndReportsAFailure)
{
    struct Recorder final : FrameWriter {
        std::vector<int> seen; // each frame's first pixel
        int failAt = -1;
        bool finished = false;
        bool add(const QImage& frame, const Scene&, QString& error) override
        {
            seen.push_back(static_cast<int>(frame.pixel(0, 0) & 0xFF));
            if (static_cast<int>(seen.size()) - 1 == failAt) {
                error = "full";
                return false;
            }
            return true;
        }
        bool finish(QString&) override { return finished = true; }
    };
    QImage images[] = {QImage(2, 2, QImage::Format_ARGB32_Premultiplied),
                       QImage(2, 2, QImage::Format_ARGB32_Premultiplied)};
    const auto run = [&](Recorder& writer, int frames, QString& error) {
        FramePipe pipe(writer);
        for (int n = 0; n < frames; ++n) {
            images[n % 2].fill(qRgba(0, 0, n, 255));
            if (!pipe.add(images[n % 2], Scene{}, error))
                return false;
        }
        return pipe.finish(error);
    };
    Recorder whole;
    QString error;
    EXPECT_TRUE(run(whole, 5, error));
    EXPECT_EQ(whole.seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(whole.finished);

    Recorder failing;
    failing.failAt = 2;
    EXPECT_FALSE(run(failing, 5, error));
    EXPECT_EQ(error, "full");
    EXPECT_EQ(failing.seen, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(failing.finished);
}

} // namespace
