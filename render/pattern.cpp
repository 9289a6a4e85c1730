#include "pattern.h"

#include "family.h"
#include "figures.h"
#include "fringelines.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

namespace ondula::render {

namespace {

TDrawFigure figureFor(Figure figure) { return figure == Figure::Lines ? DrawALine : DrawAcircle; }

} // namespace

void composePattern(Canvas& Mcanvas, const PatternSettings& s)
{
    const TAlphaColor color1 = s.second.color;
    const TAlphaColor color2 = s.first.color;
    const TAlphaColor color3 = s.background;

    const TDrawFigure drawF = figureFor(s.first.figure);
    const TDrawFigure drawB = figureFor(s.second.figure);

    const float rinterval1 = s.spacing;
    const auto rinterval2 = static_cast<float>(spacingFactorOf(s.ratio) * rinterval1);
    const float rwidth1 = s.thickness;

    const float w1 = s.width;
    const float h1 = s.height;

    Mcanvas.SetStrokeDash(TStrokeDash::sdSolid);

    const auto count = static_cast<int>(stepCountOf(w1, h1, rinterval1));
    const auto delay = static_cast<int>(std::nearbyint(s.crossing));

    Mcanvas.Clear(color3);

    const auto thickness1 = static_cast<float>(Wide{rinterval1} * rwidth1);
    const auto thickness2 = static_cast<float>(Wide{rinterval2} * rwidth1);
    const bool drawsSecond = s.layer != Layer::First;
    const bool drawsFirst = s.layer != Layer::Second;
    // A canvas that draws the families as wholes takes them here; every
    // other one is given their members one by one.
    if (!Mcanvas.DrawFamilies(familiesOf(s))) {
        for (int i = -2 * count; i <= 2 * count; ++i) {
            if (drawsSecond)
                drawB(Mcanvas, w1, h1, 0, 0, 0, static_cast<float>(Wide(delay - i) * rinterval1),
                      thickness1, color1);
            if (drawsFirst)
                drawF(Mcanvas, w1, h1, s.first.dx, s.first.dy, s.first.turn, static_cast<float>(Wide(-i) * rinterval2),
                      thickness2, color2);
        }
    }
    if (s.fringeLine > 0)
        drawFringes(Mcanvas, s, s.fringeLine);
}

} // namespace ondula::render
