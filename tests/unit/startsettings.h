#pragma once

#include "pattern.h"

// The picture the program starts with, in a 640 x 600 drawing area.
inline PatternSettings startSettings()
{
    return {.color1 = 0xFF0000FF,
            .color2 = 0xFFFF0000,
            .color3 = 0xFFFFFFFF,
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
