#pragma once

#include "scene.h"

// The scene of the documented second picture: rings under turned lines,
// with a ratio and a crossing shift.
inline ondula::scene::Scene workedExampleTwoScene()
{
    ondula::scene::Scene s;
    s.first = {ondula::render::Figure::Lines, 0xFFFF0000, 100, 50, 0.5f};
    s.fineness = 30;
    s.ratio = 0.2f;
    s.thickness = 0.3f;
    s.crossing = 3;
    return s;
}
