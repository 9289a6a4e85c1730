#pragma once

#include "pattern.h"

// Settings of the documented pictures, shared by the tests and the benchmark.

inline constexpr TAlphaColor kBlue = 0xFF0000FF;
inline constexpr TAlphaColor kRed = 0xFFFF0000;
inline constexpr TAlphaColor kWhite = 0xFFFFFFFF;

// The program's start settings in a 640 x 600 drawing area.
inline PatternSettings startSettings()
{
    return {.color1 = kBlue,
            .color2 = kRed,
            .color3 = kWhite,
            .figure1 = 0,
            .figure2 = 0,
            .intervalMin = 6,
            .intervalMax = 46,
            .intervalValue = 26,
            .ratio = 0,
            .rwidth = 0.5f,
            .balance = 0,
            .width = 640,
            .height = 600,
            .dx2 = 100,
            .dy2 = 0,
            .rt2 = 0};
}

// Rings under turned lines, with a ratio and a crossing shift.
inline PatternSettings workedExampleTwo()
{
    PatternSettings s = startSettings();
    s.intervalValue = 30;
    s.ratio = 0.2f;
    s.rwidth = 0.3f;
    s.balance = 3;
    s.figure1 = 1;
    s.dx2 = 100;
    s.dy2 = 50;
    s.rt2 = 0.5f;
    return s;
}

// Start settings at the finest spacing (6) in a width x height area.
inline PatternSettings finestRings(float width, float height)
{
    PatternSettings s = startSettings();
    s.intervalValue = 46;
    s.width = width;
    s.height = height;
    return s;
}

// The same with both families as lines, the first one turned.
inline PatternSettings finestLines(float width, float height)
{
    PatternSettings s = finestRings(width, height);
    s.figure1 = 1;
    s.figure2 = 1;
    s.rt2 = 0.3f;
    return s;
}
