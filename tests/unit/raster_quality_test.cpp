#include "imagedifference.h"
#include "pattern.h"
#include "patternexamples.h"
#include "qpaintercanvas.h"
#include "picture.h"
#include "referencecanvas.h"
#include "testpool.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct QualityCase {
    const char* name;
    PatternSettings settings;
};

QImage blankImage(const PatternSettings& s)
{
    QImage image(int(s.width), int(s.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    return image;
}

QImage rasterPicture(const PatternSettings& s)
{
    QImage image = blankImage(s);
    renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, s); });
    return image;
}

QImage qpainterPicture(const PatternSettings& s)
{
    QImage image = blankImage(s);
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    composePattern(canvas, s);
    return image;
}

void print(const char* who, const char* name, const ImageDifference& d)
{
    std::printf("%-8s %-22s mean |error| b=%.3f g=%.3f r=%.3f a=%.3f, pixels off by >24: %.3f%%\n",
                who, name, d.meanAbsolute[0], d.meanAbsolute[1], d.meanAbsolute[2],
                d.meanAbsolute[3], 100 * d.shareOver24);
}

class RasterQuality : public testing::TestWithParam<QualityCase> {};

TEST_P(RasterQuality, StaysCloseToTheSupersampledPicture)
{
    const PatternSettings& s = GetParam().settings;
    ReferenceCanvas reference(int(s.width), int(s.height));
    composePattern(reference, s);
    const QImage expected = reference.image();

    const ImageDifference ours = differenceBetween(rasterPicture(s), expected);
    print("raster", GetParam().name, ours);
    print("qpainter", GetParam().name, differenceBetween(qpainterPicture(s), expected));

    EXPECT_LE(ours.worstMean(), 1.0);
    EXPECT_LE(ours.shareOver24, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RasterQuality,
    testing::Values(QualityCase{"start-640x600", startSettings()},
                    QualityCase{"example2-640x600", workedExampleTwo()},
                    QualityCase{"fine-1920x1080-circles", finestRings(1920, 1080)},
                    QualityCase{"fine-1920x1080-lines", finestLines(1920, 1080)}),
    [](const testing::TestParamInfo<QualityCase>& param) {
        std::string name = param.param.name;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
        return name;
    });

} // namespace
