#include "resolution.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ondula::output {

double rasterPixelsPerInch(double logicalDpi, int pixelsWide, int logicalWidth)
{
    // An empty drawing area scales nothing; its picture is refused anyway.
    return logicalWidth > 0 ? logicalDpi * pixelsWide / logicalWidth : logicalDpi;
}

qint32 pixelsPerMetre(double pixelsPerInch)
{
    const double perMetre = std::nearbyint(pixelsPerInch * 1000 / kMillimetresPerInch);
    return qint32(std::clamp(perMetre, 1.0, double(std::numeric_limits<qint32>::max())));
}

} // namespace ondula::output
