#pragma once

#include "canvas.h"

namespace ondula::render {

// Registration marks: a black cross at each corner of a `width` × `height`
// picture, 6 mm across with lines 0.2 mm wide, centred 7 mm from both edges
// of its corner. Drawn over every sheet of a moiré at the same places, they
// line the sheets up. `pixelsPerMm`: the picture's logical pixels per
// millimetre where it is printed.
void drawRegistrationMarks(Canvas& canvas, float width, float height, float pixelsPerMm);

// Logical pixels per millimetre at 96 logical pixels per inch.
inline constexpr float kPixelsPerMmAt96Dpi = 96.0f / 25.4f;

} // namespace ondula::render
