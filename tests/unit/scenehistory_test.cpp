#include "scenehistory.h"

#include <gtest/gtest.h>

using namespace ondula::scene;
using namespace ondula::app;

namespace {

Scene numbered(int i)
{
    Scene scene;
    scene.first.dx = float(i);
    return scene;
}

// A session longer than the history keeps its newest steps: the oldest is
// dropped, undo walks back the others newest first, and redo forward again.
TEST(SceneHistory, DropsTheOldestStepBeyondItsLimit)
{
    SceneHistory history;
    const int steps = int(SceneHistory::kLimit) + 1;
    for (int i = 0; i < steps; ++i)
        history.record(numbered(i)); // the step from scene i to scene i + 1
    Scene present = numbered(steps);
    for (int i = steps - 1; i >= 1; --i) {
        const std::optional<Scene> back = history.undo(present);
        ASSERT_TRUE(back) << "undo to scene " << i;
        ASSERT_EQ(*back, numbered(i));
        present = *back;
    }
    EXPECT_FALSE(history.undo(present)) << "the step back to scene 0 was kept";
    for (int i = 2; i <= steps; ++i) {
        const std::optional<Scene> forward = history.redo(present);
        ASSERT_TRUE(forward) << "redo to scene " << i;
        ASSERT_EQ(*forward, numbered(i));
        present = *forward;
    }
    EXPECT_FALSE(history.redo(present));
}

} // namespace
