#include "scenepattern.h"

#include "numbers.h"

#include <cmath>

namespace {

int figureKind(Figure figure) { return figure == Figure::Lines ? 1 : 0; }

Figure figureOf(int kind) { return kind == 1 ? Figure::Lines : Figure::Rings; }

int wholePixels(float length) { return static_cast<int>(std::nearbyint(length)); }

} // namespace

PatternSettings patternOf(const Scene& scene)
{
    return {
        .color1 = scene.family2.color,
        .color2 = scene.family1.color,
        .color3 = scene.background,
        .figure1 = figureKind(scene.family1.figure),
        .figure2 = figureKind(scene.family2.figure),
        .intervalMin = kFinenessRange.min,
        .intervalMax = kFinenessRange.max,
        .intervalValue = scene.fineness,
        .ratio = scene.ratio,
        .rwidth = scene.thickness,
        .balance = scene.crossing,
        .width = static_cast<float>(scene.width),
        .height = static_cast<float>(scene.height),
        .dx2 = scene.dx2,
        .dy2 = scene.dy2,
        .rt2 = scene.rt2,
    };
}

Scene sceneOf(const PatternSettings& pattern)
{
    const Wide spacing = spacingOf(pattern.intervalMin, pattern.intervalMax, pattern.intervalValue);
    return {
        .family1 = {figureOf(pattern.figure1), pattern.color2},
        .dx2 = pattern.dx2,
        .dy2 = pattern.dy2,
        .rt2 = pattern.rt2,
        .family2 = {figureOf(pattern.figure2), pattern.color1},
        .background = pattern.color3,
        .fineness = static_cast<float>(Wide{kFinenessRange.max} + kFinenessRange.min - spacing),
        .ratio = pattern.ratio,
        .thickness = pattern.rwidth,
        .crossing = pattern.balance,
        .width = wholePixels(pattern.width),
        .height = wholePixels(pattern.height),
    };
}
