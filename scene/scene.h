#pragma once

#include "motion.h"
#include "parameters.h"
#include "pattern.h"

namespace ondula::scene {

// The complete state of one picture: what the controls and the form hold,
// and the drawing area's size that files and the renderer lay it out by.
// Its text form is JSON (scenereader.h, scenewriter.h).
struct Scene {
    render::FirstFamily first{render::Figure::Rings, 0xFFFF0000, 100, 0, 0};
    render::SecondFamily second{render::Figure::Rings, 0xFF0000FF};
    render::TAlphaColor background = 0xFFFFFFFF;
    float fineness = kFineness.start; // the sliders' values
    float ratio = kRatio.start;
    float thickness = kThickness.start;
    float crossing = kCrossing.start;
    int width = 640; // drawing area, logical pixels, 1 to kMaxSceneSide
    int height = 600;
    // Rings and lines cover the whole drawing area ("画面の端まで") rather
    // than stopping where their first drawing did.
    bool wholeArea = false;
    // What moves over time, at most one motion a value; none: a still.
    std::vector<Motion> motion;
    // What a picture file shows is the far view of this scene, not the
    // picture itself: a note on the file, which opens as the picture.
    bool farView = false;
    bool operator==(const Scene&) const = default;
};

// Each slider with the scene's member that holds its value, in the order
// scene files list them.
struct SceneSlider {
    const Slider& slider;
    float Scene::*value;
};

inline constexpr SceneSlider kSceneSliders[] = {
    {kFineness, &Scene::fineness},
    {kRatio, &Scene::ratio},
    {kThickness, &Scene::thickness},
    {kCrossing, &Scene::crossing},
};

// The switches added since the first version of scene files, in the order
// they were added: optional in files, where a missing one is `absent`, the
// value that draws what the files written before it meant.
struct SceneFlag {
    const char* key;
    bool Scene::*value;
    bool absent;
};

inline constexpr SceneFlag kSceneFlags[] = {
    {"wholeArea", &Scene::wholeArea, false},
    {"farView", &Scene::farView, false},
};

// The scene's value of a slider.
float& valueOf(Scene& scene, const Slider& slider);

// The renderer lays the pattern out by float sizes; larger whole numbers
// would not all survive the trip.
inline constexpr int kMaxSceneSide = 1 << 24;

// The largest crossing position for a drawing area `width` wide at member
// spacing `spacing`: as many members as fit across the width, 16 for 800
// wide at spacing 26, rounded half to even. The range is -max to max.
float crossingMax(long double width, long double spacing);

// The second family's member spacing at a fineness slider value in its
// designed range: moving the thumb right makes it finer.
long double spacingAt(float fineness);

struct ValueRange {
    float min;
    float max;
};

// The values a slider may take in `scene`: its designed range, or the one
// a derived range has for the scene's width and fineness.
ValueRange rangeIn(const Scene& scene, const Slider& slider);

} // namespace ondula::scene
