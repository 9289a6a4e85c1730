#include "pattern.h"

#include "figures.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>

namespace {

TDrawFigure figureFor(int kind) { return kind == 1 ? DrawALine : DrawAcircle; }

} // namespace

void composePattern(Canvas& Mcanvas, const PatternSettings& s)
{
    const TAlphaColor color1 = s.color1;
    const TAlphaColor color2 = s.color2;
    const TAlphaColor color3 = s.color3;

    const TDrawFigure drawF = figureFor(s.figure1);
    const TDrawFigure drawB = figureFor(s.figure2);

    const auto rinterval1 = static_cast<float>(spacingOf(s.intervalMin, s.intervalMax, s.intervalValue));
    const auto rinterval2 = static_cast<float>(std::pow(2.0L, Wide{s.ratio} / 2) * rinterval1);
    const float rwidth1 = s.rwidth;

    const float cx1 = s.width / 2;
    const float cy1 = s.height / 2;
    const float w1 = s.width;
    const float h1 = s.height;

    Mcanvas.SetStrokeDash(TStrokeDash::sdSolid);

    const auto diagonal = static_cast<float>(kReach * std::max(cx1, cy1));
    const auto count = static_cast<int>(std::trunc(Wide{diagonal} / rinterval1 + 1));
    const auto delay = static_cast<int>(std::nearbyint(s.balance));

    Mcanvas.Clear(color3);

    const auto thickness1 = static_cast<float>(Wide{rinterval1} * rwidth1);
    const auto thickness2 = static_cast<float>(Wide{rinterval2} * rwidth1);
    for (int i = -2 * count; i <= 2 * count; ++i) {
        drawB(Mcanvas, w1, h1, 0, 0, 0, static_cast<float>(Wide(delay - i) * rinterval1),
              thickness1, color1);
        drawF(Mcanvas, w1, h1, s.dx2, s.dy2, s.rt2, static_cast<float>(Wide(-i) * rinterval2),
              thickness2, color2);
    }
}
