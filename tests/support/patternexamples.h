#pragma once

#include "pattern.h"

// Settings of the documented pictures, shared by the tests and the benchmark.

inline constexpr ondula::render::TAlphaColor kBlue = 0xFF0000FF;
inline constexpr ondula::render::TAlphaColor kRed = 0xFFFF0000;
inline constexpr ondula::render::TAlphaColor kWhite = 0xFFFFFFFF;

// The program's start settings in a 640 x 600 drawing area.
inline ondula::render::PatternSettings startSettings()
{
    return {.first = {ondula::render::Figure::Rings, kRed, 100, 0, 0},
            .second = {ondula::render::Figure::Rings, kBlue},
            .background = kWhite,
            .spacing = 26,
            .ratio = 0,
            .thickness = 0.5f,
            .crossing = 0,
            .width = 640,
            .height = 600};
}

// Rings under turned lines, with a ratio and a crossing shift: fineness 30.
inline ondula::render::PatternSettings workedExampleTwo()
{
    ondula::render::PatternSettings s = startSettings();
    s.spacing = 22;
    s.ratio = 0.2f;
    s.thickness = 0.3f;
    s.crossing = 3;
    s.first = {ondula::render::Figure::Lines, kRed, 100, 50, 0.5f};
    return s;
}

// Start settings at the finest spacing (6) in a width x height area.
inline ondula::render::PatternSettings finestRings(float width, float height)
{
    ondula::render::PatternSettings s = startSettings();
    s.spacing = 6;
    s.width = width;
    s.height = height;
    return s;
}

// The same with both families as lines, the first one turned.
inline ondula::render::PatternSettings finestLines(float width, float height)
{
    ondula::render::PatternSettings s = finestRings(width, height);
    s.first.figure = ondula::render::Figure::Lines;
    s.second.figure = ondula::render::Figure::Lines;
    s.first.turn = 0.3f;
    return s;
}
