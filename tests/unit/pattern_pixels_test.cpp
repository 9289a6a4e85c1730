#include "pattern.h"
#include "patternexamples.h"
#include "picture.h"
#include "testpool.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace ondula::render;

namespace {

// Drawn with the canvas the drawing area and the export use.
QImage render(const PatternSettings& settings, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, settings); });
    return image;
}

TEST(PatternPixels, TheSmallerIndexLiesOnTopAtACrossing)
{
    const QImage image = render(startSettings(), {640, 600});
    // Blue ring 5 (radius 130 about (320, 300)) crosses red ring 4 (radius
    // 104 about (420, 300)) near (400.4, 197.9): red is on top. Blue ring 4
    // crosses red ring 5 near (339.6, 197.9): blue is.
    EXPECT_EQ(image.pixel(400, 198), kRed);
    EXPECT_EQ(image.pixel(340, 198), kBlue);
    // Ring 1 of each family over ring 5 of the other.
    EXPECT_EQ(image.pixel(294, 300), kBlue);
    EXPECT_EQ(image.pixel(446, 300), kRed);
}

TEST(PatternPixels, CrossingPositionHandsTheTopToTheOtherFamily)
{
    PatternSettings s = startSettings();
    s.crossing = 2; // first family on top where j - k >= 2
    const QImage image = render(s, {640, 600});
    EXPECT_EQ(image.pixel(400, 198), kBlue); // j - k = 1
    s.crossing = -1;
    const QImage other = render(s, {640, 600});
    EXPECT_EQ(other.pixel(340, 198), kRed); // j - k = -1
}

TEST(PatternPixels, LaidOutByTheDrawingAreaNotTheImage)
{
    // A larger image than the drawing area: the pattern keeps the area's
    // centre, and nothing but the background clear reaches beyond it.
    const QImage image = render(startSettings(), {700, 650});
    EXPECT_EQ(image.pixel(294, 300), kBlue);
    EXPECT_EQ(image.pixel(446, 300), kRed);
}

TEST(PatternPixels, SamePictureTwice)
{
    EXPECT_EQ(render(startSettings(), {640, 600}), render(startSettings(), {640, 600}));
}

} // namespace
