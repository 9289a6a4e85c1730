/*
 * Compares a picture with a reference pixel by pixel, giving each channel's mean absolute
 * difference and the share of pixels whose worst channel differs by more than 24.
 */
#include "imagedifference.h"

#include <algorithm>
#include <cstdlib>

double ImageDifference::worstMean() const
{
    return *std::max_element(meanAbsolute.begin(), meanAbsolute.end());
}

ImageDifference differenceBetween(const QImage& picture, const QImage& reference)
{
    ImageDifference d;
    long over = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            int worst = 0;
            for (int ch = 0; ch < 4; ++ch) {
                // Shifting by 8 × ch takes one byte of the packed pixel, so ch 3 is alpha; a red
                // difference of 30 and others of 0 make worst 30.
                const int diff = std::abs(int((a[x] >> (8 * ch)) & 0xFF) -
                                          int((b[x] >> (8 * ch)) & 0xFF));
                d.meanAbsolute[ch] += diff;
                worst = std::max(worst, diff);
            }
            over += worst > 24;
        }
    }
    // Only the picture's size is read, so the reference must be at least as large.
    const double pixels = double(picture.width()) * picture.height();
    for (double& m : d.meanAbsolute)
        m /= pixels;
    d.shareOver24 = double(over) / pixels;
    return d;
}
