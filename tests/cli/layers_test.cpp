// Each family alone and the registration marks, through the real binary:
// the files a person prints on two transparencies, read by ImageMagick and
// held against the pattern drawn off screen.
#include "carried.h"
#include "marks.h"
#include "picture.h"
#include "renderrun.h"
#include "scenepattern.h"
#include "straightcolours.h"
#include "testpool.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ondula::render;
using namespace ondula::scene;
using ondula::output::patternColours;

namespace {

// Translucent colours and a moved, turned first family, so that a family
// drawn off its place or over the wrong background shows.
Scene layeredScene()
{
    Scene scene;
    scene.first.color = 0xC0E03010;
    scene.second.figure = Figure::Lines;
    scene.background = 0xFF204060;
    scene.first.dx = -30;
    scene.first.dy = 12;
    scene.first.turn = 0.4f;
    scene.width = 200;
    scene.height = 150;
    return scene;
}

const QStringList kSceneOptions{"--size",       "200x150",   "--colour1", "#C0E03010", "--figure2", "lines",
                                "--background", "#204060",   "--move",    "-30,12",    "--turn",    "0.4"};

// The pattern drawn off screen, as the program draws it, in the straight
// colours the files keep.
QImage drawnAlone(const Scene& scene, Layer layer, bool keepBackground)
{
    QImage image(scene.width, scene.height, QImage::Format_ARGB32_Premultiplied);
    const PatternSettings pattern = patternOf(scene, layer, keepBackground);
    renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, pattern); });
    return patternColours(pattern).convert(image);
}

class LayersTest : public RenderTest {
protected:
    // The alpha ImageMagick reads at a pixel, 0 to 255.
    int alphaAt(const QString& name, int x, int y) const
    {
        const QString at = QStringLiteral("%[fx:round(255*p{%1,%2}.a)]").arg(x).arg(y);
        return outputOf("convert", {path(name), "-format", at, "info:"}).toInt();
    }
};

TEST_F(LayersTest, EachFamilyAloneIsItsMembersOverNothingInItsOwnFile)
{
    render(QStringList{"-q", "--layers"} + kSceneOptions + QStringList{"sheet.png"});
    EXPECT_FALSE(QFile::exists(path("sheet.png")));
    const Scene scene = layeredScene();
    for (const auto& [name, layer] : {std::pair{"sheet-1.png", Layer::First}, std::pair{"sheet-2.png", Layer::Second}}) {
        SCOPED_TRACE(name);
        const QImage saved = QImage(path(name)).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(saved, drawnAlone(scene, layer, false));
        // Ctrl+O on either sheet brings back the whole pattern.
        EXPECT_EQ(carriedScene(path(name)), scene);
    }
    // Somewhere neither family covers, both sheets are clear.
    const QImage first(path("sheet-1.png")), second(path("sheet-2.png"));
    int clear = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (qAlpha(first.pixel(x, y)) == 0 && qAlpha(second.pixel(x, y)) == 0 && clear++ == 0) {
                EXPECT_EQ(alphaAt("sheet-1.png", x, y) + alphaAt("sheet-2.png", x, y), 0);
            }
    EXPECT_GT(clear, 0);
}

// A format that holds alpha leaves the background out (a vector file has
// no background element); JPEG keeps it.
TEST_F(LayersTest, TheBackgroundStaysOnlyWhereTheFormatHoldsNoAlpha)
{
    const struct {
        const char* name;
        bool opaque;
    } cases[] = {{"alone.png", false}, {"alone.tif", false}, {"alone.webp", false}, {"alone.bmp", false},
                 {"alone.gif", false}, {"alone.jpg", true},   {"alone.svg", false},  {"alone.pdf", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        render(QStringList{"-q", "--layer", "2", "--colour2", "#00000000"} + kSceneOptions + QStringList{c.name});
        // ImageMagick 6 warns about any XMP chunk in a WebP: libwebp's own
        // reader decodes it first; librsvg and poppler render the vector
        // files, over nothing.
        QString readable = c.name;
        if (readable.endsWith(".webp")) {
            readable += ".pam";
            outputOf("dwebp", {"-quiet", "-pam", path(c.name), "-o", path(readable)});
        } else if (readable.endsWith(".svg")) {
            readable += ".png";
            outputOf("rsvg-convert", {"-o", path(readable), path(c.name)});
        } else if (readable.endsWith(".pdf")) {
            outputOf("pdftocairo", {"-png", "-transp", "-singlefile", "-r", "96", path(c.name), path(readable)});
            readable += ".png";
        }
        // The family is hidden by its colour: only the background, or nothing.
        EXPECT_EQ(alphaAt(readable, 100, 75), c.opaque ? 255 : 0);
        EXPECT_EQ(outputOf("identify", {"-format", "%[opaque]", path(readable)}).toLower(), c.opaque ? "true" : "false");
    }
}

// Black crosses centred 7 mm (26.46 px at 96 dpi) in from both edges, the
// same on every sheet, and on the whole picture too.
TEST_F(LayersTest, MarksLieAtTheSamePlacesOnEverySheet)
{
    render({"-q", "--size", "200x150", "--layers", "--marks", "--colour1", "#00000000", "--colour2", "#00000000",
            "m.png"});
    render({"-q", "--size", "200x150", "--marks", "whole.png"});
    const double inset = 7 * kPixelsPerMmAt96Dpi;
    const int near = static_cast<int>(inset), far = static_cast<int>(200 - inset), low = static_cast<int>(150 - inset);
    for (const char* name : {"m-1.png", "m-2.png"}) {
        SCOPED_TRACE(name);
        const QImage sheet = QImage(path(name)).convertToFormat(QImage::Format_ARGB32);
        // On the arms of each cross (3 mm out along them), clear between them.
        for (const auto& [x, y] : {std::pair{near, near}, std::pair{far, near}, std::pair{near, low}, std::pair{far, low}}) {
            SCOPED_TRACE(testing::Message() << x << ',' << y);
            for (const QPoint arm : {QPoint(x, y - 8), QPoint(x, y + 8), QPoint(x - 8, y), QPoint(x + 8, y)}) {
                EXPECT_GT(qAlpha(sheet.pixel(arm)), 150);
                EXPECT_EQ(sheet.pixel(arm) & 0xFFFFFF, 0u);
            }
            EXPECT_EQ(qAlpha(sheet.pixel(x - 8, y - 8)), 0);
            EXPECT_EQ(qAlpha(sheet.pixel(x + 12, y)), 0); // past 3 mm
        }
        EXPECT_EQ(alphaAt(name, 100, 75), 0);
    }
    // Over the start pattern's white and red, a cross's arm is dark.
    const QImage whole(path("whole.png"));
    for (const QPoint arm : {QPoint(near, near - 8), QPoint(far + 8, low)})
        EXPECT_LT(std::max({qRed(whole.pixel(arm)), qGreen(whole.pixel(arm)), qBlue(whole.pixel(arm))}), 80);
}

TEST_F(LayersTest, AFrameSeriesNumbersTheLayerBeforeTheExtension)
{
    render({"-q", "--size", "64x48", "--layers", "--frames", "2", "f-%02d.png"});
    for (const char* name : {"f-00-1.png", "f-00-2.png", "f-01-1.png", "f-01-2.png"})
        EXPECT_TRUE(QFile::exists(path(name))) << name;
    EXPECT_FALSE(QFile::exists(path("f-00.png")));
}

} // namespace
