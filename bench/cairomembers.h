#pragma once

#include "family.h"

#include <cairo.h>

// The pattern's families stroked or filled member by member with cairo, as
// a canvas that takes each member as one path draws them: every member
// that shows in the drawing area, in the order the crossing rule states,
// over the background, at `scale` device pixels per logical pixel.
void drawMembersWithCairo(cairo_t* cr, const ondula::render::FamilyPair& pair, double scale);
