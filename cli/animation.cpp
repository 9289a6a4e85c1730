/*
 * Turns a clip's frame numbers into seconds and stills of the scene, and builds the one-shot
 * motions made from the clip's length.
 */
#include "animation.h"

namespace ondula::cli {

using scene::Motion;
using scene::Moved;
using scene::Scene;

// The int frame is divided by the double fps, so frame 45 at 30 fps is 1.5 seconds.
double secondsOf(const Animation& animation, int frame) { return frame / animation.fps; }

Scene sceneAt(const Scene& scene, const Animation& animation, int frame)
{
    return scene::sceneAt(scene, secondsOf(animation, frame));
}

Motion steadyMotion(Moved what, float from, float to, double seconds)
{
    Motion motion;
    motion.what = what;
    motion.from = from;
    motion.to = to;
    motion.period = seconds;
    motion.repeat = scene::Repeat::Once;
    return motion;
}

} // namespace ondula::cli
