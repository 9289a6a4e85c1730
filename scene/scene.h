#pragma once

#include "canvas.h"

// The complete state of one picture: what the controls and the form hold,
// and the drawing area's size that files and the renderer lay it out by.
// Its text form is JSON (scenereader.h, scenewriter.h).
enum class Figure { Rings, Lines };

struct SceneFamily {
    Figure figure;
    TAlphaColor color;
    bool operator==(const SceneFamily&) const = default;
};

struct Scene {
    SceneFamily family1{Figure::Rings, 0xFFFF0000}; // the family the pointer moves and turns
    float dx2 = 100;                                // its offset ("move")
    float dy2 = 0;
    float rt2 = 0;                                  // its turn in radians ("turn")
    SceneFamily family2{Figure::Rings, 0xFF0000FF}; // centred, unturned
    TAlphaColor background = 0xFFFFFFFF;
    float fineness = 26;  // the sliders' values
    float ratio = 0;
    float thickness = 0.5f;
    float crossing = 0;
    int width = 640;      // drawing area, logical pixels, 1 to kMaxSceneSide
    int height = 600;
    bool operator==(const Scene&) const = default;
};

// The renderer lays the pattern out by float sizes; larger whole numbers
// would not all survive the trip.
inline constexpr int kMaxSceneSide = 1 << 24;

// A slider's designed range and step.
struct SliderRange {
    float min;
    float max;
    float frequency;
};

inline constexpr SliderRange kFinenessRange{6, 46, 2};
inline constexpr SliderRange kRatioRange{-1, 1, 0.1f};
inline constexpr SliderRange kThicknessRange{0.1f, 0.9f, 0.05f};

// The largest crossing position for a drawing area `width` wide at member
// spacing `spacing`: as many members as fit across the width, 16 for 800
// wide at spacing 26, rounded half to even. The range is -max to max.
float crossingMax(long double width, long double spacing);

// The second family's member spacing at a fineness slider value in its
// designed range: moving the thumb right makes it finer.
long double spacingAt(float fineness);
