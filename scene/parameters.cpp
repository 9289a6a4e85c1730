#include "parameters.h"

#include "numbers.h"
#include "scene.h"

#include <algorithm>
#include <cmath>

namespace ondula::scene {

using render::Figure;

const FigureKind& kindOf(Figure figure)
{
    return *std::find_if(kFigureKinds.begin(), kFigureKinds.end(),
                         [figure](const FigureKind& kind) { return kind.figure == figure; });
}

Figure figureAtRow(int row)
{
    const auto it = std::find_if(kFigureKinds.begin(), kFigureKinds.end(),
                                 [row](const FigureKind& kind) { return kind.row == row; });
    return it == kFigureKinds.end() ? kFigureKinds.front().figure : it->figure;
}

QString valueWording(const Slider& slider, float value)
{
    switch (slider.shown) {
    case ValueShown::WholeNumber:
        // The pattern shifts by whole members, rounding half to even;
        // "+ 0" keeps a rounded -0 from reading "-0".
        return QString::number(std::nearbyint(value) + 0.0, 'f', 0);
    case ValueShown::SpacingFactor:
        return QStringLiteral("%1 倍").arg(static_cast<double>(render::spacingFactorOf(value)), 0, 'f', 2);
    case ValueShown::SpacingPixels:
        // A scene may hold a spacing between whole pixels; 'g' shows it
        // without trailing zeros.
        return QStringLiteral("間隔 %1 ピクセル").arg(static_cast<double>(spacingAt(value)), 0, 'g', 4);
    case ValueShown::Fraction:
        return QStringLiteral("間隔の %1").arg(static_cast<double>(value), 0, 'f', 2);
    }
    return {};
}

} // namespace ondula::scene
