#pragma once

#include "pattern.h"

// Settings of the documented pictures, shared by the tests and the benchmark.

inline constexpr TAlphaColor kBlue = 0xFF0000FF;
inline constexpr TAlphaColor kRed = 0xFFFF0000;
inline constexpr TAlphaColor kWhite = 0xFFFFFFFF;

// The program's start settings in a 640 x 600 drawing area.
inline PatternSettings startSettings()
{
    return {.first = {Figure::Rings, kRed, 100, 0, 0},
            .second = {Figure::Rings, kBlue},
            .background = kWhite,
            .spacing = 26,
            .ratio = 0,
            .thickness = 0.5f,
            .crossing = 0,
            .width = 640,
            .height = 600};
}

// Rings under turned lines, with a ratio and a crossing shift: fineness 30.
inline PatternSettings workedExampleTwo()
{
    PatternSettings s = startSettings();
    s.spacing = 22;
    s.ratio = 0.2f;
    s.thickness = 0.3f;
    s.crossing = 3;
    s.first = {Figure::Lines, kRed, 100, 50, 0.5f};
    return s;
}

// Start settings at the finest spacing (6) in a width x height area.
inline PatternSettings finestRings(float width, float height)
{
    PatternSettings s = startSettings();
    s.spacing = 6;
    s.width = width;
    s.height = height;
    return s;
}

// The same with both families as lines, the first one turned.
inline PatternSettings finestLines(float width, float height)
{
    PatternSettings s = finestRings(width, height);
    s.first.figure = Figure::Lines;
    s.second.figure = Figure::Lines;
    s.first.turn = 0.3f;
    return s;
}
