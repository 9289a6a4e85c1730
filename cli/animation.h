#pragma once

#include "options.h"
#include "scene.h"

#include <vector>

namespace ondula::cli {

// A clip of `frames` frames at `fps`: the first family turned and moved at a
// steady pace, sliders going steadily from one value towards another. The
// totals are over the clip's whole length, frames/fps seconds, so frame i
// is at i/frames of the way and the frame after the last would be the end:
// a clip that turns once loops without a repeated frame.
struct Animation {
    int frames = 1;
    double fps = 30;
    float turnBy = 0;
    Offset moveBy{0, 0};
    std::vector<Vary> vary;
};

// The scene of frame `frame` (from 0). A slider with a derived range that is
// not varied (the crossing position) is held to the range it has in that
// frame, as the slider would hold it.
scene::Scene sceneAt(const scene::Scene& first, const Animation& animation, int frame);

} // namespace ondula::cli
