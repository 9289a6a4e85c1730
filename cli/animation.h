#pragma once

#include "motion.h"
#include "scene.h"

namespace ondula::cli {

// A clip of `frames` frames at `fps`: frame n is the scene's still at
// n / fps seconds, so a clip as long as the motion's loop ends one step
// before its first frame comes round again.
struct Animation {
    int frames = 1;
    double fps = 30;
};

double secondsOf(const Animation& animation, int frame);

// The still of frame `frame` (from 0).
scene::Scene sceneAt(const scene::Scene& scene, const Animation& animation, int frame);

// A steady move from `from` to `to` over `seconds`, once: what --turn-by,
// --move-by and --vary make of the clip's length.
scene::Motion steadyMotion(scene::Moved what, float from, float to, double seconds);

} // namespace ondula::cli
