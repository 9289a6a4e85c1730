#include "scene.h"

#include "numbers.h"

#include <cmath>

float crossingMax(long double width, long double spacing)
{
    const long double q = width / 800 * 16 * 26 / spacing;
    return static_cast<float>(std::nearbyint(q));
}

long double spacingAt(float fineness) { return spacingOf(kFinenessRange.min, kFinenessRange.max, fineness); }
