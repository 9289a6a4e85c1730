#include "parameters.h"

#include <algorithm>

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

} // namespace ondula::scene
