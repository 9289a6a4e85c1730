/*
 * Converts each millimetre size to logical pixels at the caller's scale, then strokes one
 * horizontal and one vertical line through each of four inset centres.
 */
#include "marks.h"

#include <initializer_list>

namespace ondula::render {

namespace {

constexpr TAlphaColor kMarkColor = 0xFF000000;
constexpr float kMarkMm = 6;
constexpr float kLineMm = 0.2f;
constexpr float kInsetMm = 7;

} // namespace

void drawRegistrationMarks(Canvas& canvas, float width, float height, float pixelsPerMm)
{
    const float inset = kInsetMm * pixelsPerMm;
    const float half = kMarkMm * pixelsPerMm / 2;
    canvas.SetStrokeDash(TStrokeDash::sdSolid);
    canvas.SetStrokeThickness(kLineMm * pixelsPerMm);
    canvas.SetStrokeColor(kMarkColor);
    // Two insets per axis give four centres; at 96 dpi a 210-pixel-wide picture puts x near 26.5
    // and 183.5.
    for (const float x : {inset, width - inset})
        for (const float y : {inset, height - inset}) {
            canvas.DrawLine({x - half, y}, {x + half, y}, 1);
            canvas.DrawLine({x, y - half}, {x, y + half}, 1);
        }
}

} // namespace ondula::render
