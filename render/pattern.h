#pragma once

#include "canvas.h"

namespace ondula::render {

// What a family's members are; figurekinds.h has a row for each.
enum class Figure { Rings, Lines, Radial, Spiral, ZonePlate, Squares, Hexagons, Waves };

// The family the pointer moves and turns.
struct FirstFamily {
    Figure figure;
    TAlphaColor color;
    float dx;   // its reference point's offset from the drawing area's centre,
    float dy;   // in the family's own frame, before the turn
    float turn; // about the drawing area's centre, radians, clockwise
    bool operator==(const FirstFamily&) const = default;
};

// The family that stays centred and unturned.
struct SecondFamily {
    Figure figure;
    TAlphaColor color;
    bool operator==(const SecondFamily&) const = default;
};

// Which families a picture shows: both over the background, or one alone,
// its members exactly where and as they lie in the whole picture, so that
// two sheets printed alone and laid over each other make the whole.
enum class Layer { Both, First, Second };

// Everything one picture is made from, in the renderer's terms.
struct PatternSettings {
    FirstFamily first;
    SecondFamily second;
    TAlphaColor background;
    float spacing;   // the second family's member spacing
    float ratio;     // the first family's spacing is 2^(ratio/2) times it
    float thickness; // stroke width per unit of each family's own spacing
    float crossing;  // rounded: members by which the second family's order is shifted
    float width;     // drawing area
    float height;
    Layer layer = Layer::Both;
    // Rings and lines reach as far as their first drawing put them (rings up
    // to 1.4 drawing-area widths, lines 1.4 heights long), which leaves
    // corners empty once lines are moved or turned; with this set they
    // cover the whole drawing area, as every other kind always does.
    bool wholeArea = false;
    // The predicted fringes drawn over the picture in lines this wide
    // (logical pixels); 0 draws none. The window leaves it 0 and shows them
    // on the screen alone, so they never reach a saved picture.
    float fringeLine = 0;
};

// Clears the canvas to the background and strokes both families member by
// member, alternating: the second family (centred, unturned) first in every
// step, then the first family over it. A layer alone strokes only its own
// family's members, in the same order. The fringes, where asked for, come
// last, over both.
void composePattern(Canvas& Mcanvas, const PatternSettings& s);

// The members of both families (family.h) as composePattern strokes them on
// a canvas that draws member by member: in the pair's order, each with its
// own family's stroke width and colour, the families it shows alone.
void strokeMembers(Canvas& canvas, const FamilyPair& pair);

} // namespace ondula::render
