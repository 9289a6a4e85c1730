#include "pattern.h"
#include "qpaintercanvas.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

constexpr TAlphaColor kBlue = 0xFF0000FF;
constexpr TAlphaColor kRed = 0xFFFF0000;
constexpr TAlphaColor kWhite = 0xFFFFFFFF;

QImage render(const PatternSettings& settings, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setClipRect(QRect(QPoint(0, 0), size));
    QPainterCanvas canvas(painter);
    composePattern(canvas, settings);
    return image;
}

PatternSettings startSettings()
{
    return {kBlue, kRed, kWhite, 0, 0, 6, 46, 26, 0, 0.5f, 0, 640, 600, 100, 0, 0};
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
    s.balance = 2; // first family on top where j - k >= 2
    const QImage image = render(s, {640, 600});
    EXPECT_EQ(image.pixel(400, 198), kBlue); // j - k = 1
    s.balance = -1;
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
