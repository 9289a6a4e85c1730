#pragma once

#include <QImage>

#include <algorithm>
#include <cstdlib>

// The largest step in green between neighbours in a row, from row `top`
// down: a member's edge is a large one, a picture with its members blurred
// away has none.
inline int sharpestStep(const QImage& image, int top = 0)
{
    int step = 0;
    for (int y = top; y < image.height(); ++y)
        for (int x = 1; x < image.width(); ++x)
            step = std::max(step, std::abs(qGreen(image.pixel(x, y)) - qGreen(image.pixel(x - 1, y))));
    return step;
}
