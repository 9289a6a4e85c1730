/*
 * Finds a figure kind's row in the kind table by a linear search, and falls back to the table's
 * first row when no row names the kind.
 */
#include "figurekinds.h"

#include <algorithm>

namespace ondula::render {

const FigureKindRow& rowOf(Figure figure)
{
    const auto* row = std::find_if(kFigureRows.begin(), kFigureRows.end(),
                                   [figure](const FigureKindRow& r) { return r.figure == figure; });
    return row != kFigureRows.end() ? *row : kFigureRows.front();
}

} // namespace ondula::render
