#include "parameters.h"

#include "numbers.h"
#include "scene.h"

#include <cmath>

namespace ondula::scene {

using render::Figure;

const FigureKind& kindOf(Figure figure) { return render::rowOf(figure); }

int listRowOf(Figure figure) { return static_cast<int>(&kindOf(figure) - kFigureKinds.data()); }

Figure figureAtRow(int row)
{
    return row >= 0 && row < static_cast<int>(kFigureKinds.size()) ? kFigureKinds[static_cast<std::size_t>(row)].figure
                                                                    : kFigureKinds.front().figure;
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
