#pragma once

#include <QImage>

#include <array>

// How far a picture is from another of the same size, channel by channel
// (blue, green, red, alpha) on a 0..255 scale.
struct ImageDifference {
    std::array<double, 4> meanAbsolute{};
    double shareOver24 = 0; // pixels with some channel off by more than 24

    double worstMean() const;
};

ImageDifference differenceBetween(const QImage& picture, const QImage& reference);
