#pragma once

#include "canvas.h"

// Everything one picture is made from, as the controls and the form hold it.
struct PatternSettings {
    TAlphaColor color1; // second family's strokes
    TAlphaColor color2; // first family's strokes
    TAlphaColor color3; // background
    int figure1;        // first family's figure kind: 1 lines, anything else rings
    int figure2;        // second family's figure kind
    float intervalMin;  // the fineness slider's range and value
    float intervalMax;
    float intervalValue;
    float ratio;   // interval ratio slider
    float rwidth;  // stroke thickness per unit of spacing
    float balance; // crossing position slider
    float width;   // drawing area
    float height;
    float dx2; // first family's offset and turn
    float dy2;
    float rt2;
};

// Clears the canvas to the background and strokes both families member by
// member, alternating: the second family (centred, unturned) first in every
// step, then the first family over it.
void composePattern(Canvas& Mcanvas, const PatternSettings& s);
