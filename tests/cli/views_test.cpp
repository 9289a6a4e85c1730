// ondula-render --far and --spectrum: the far view in any raster file, its
// scene saying so, and the picture's spectrum; refused where there is no
// whole raster picture to take them of.
#include "carried.h"
#include "renderrun.h"
#include "sharpeststep.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <array>

namespace {

// Gives each test its own empty folder through RenderTest.
class FarViewTest : public RenderTest {};

// Only the output size is set, so every other setting keeps the program's start value; tests
// append their own options and output path.
const QStringList kRings{"--size", "240x160"};

// Averages red, green and blue over all pixels, each in 0..255; the image must not be empty.
std::array<double, 3> meanColour(const QImage& image)
{
    std::array<double, 3> sum{};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            sum[0] += qRed(p);
            sum[1] += qGreen(p);
            sum[2] += qBlue(p);
        }
    for (double& s : sum)
        s /= double(image.width()) * image.height();
    return sum;
}

} // namespace

TEST_F(FarViewTest, AnyRasterFileHoldsTheFarViewAndItsSceneSaysSo)
{
    render(kRings + QStringList{path("plain.png")});
    const QImage plain(path("plain.png"));
    ASSERT_FALSE(plain.isNull());
    // The plain picture must have an edge steeper than 100, so that the far view's limit of 8
    // shows real softening rather than a flat picture.
    ASSERT_GT(sharpestStep(plain), 100);
    ASSERT_TRUE(carriedScene(path("plain.png")));
    EXPECT_FALSE(carriedScene(path("plain.png"))->farView);
    for (const char* name : {"far.png", "far.tiff", "far.webp"}) {
        SCOPED_TRACE(name);
        render(kRings + QStringList{"--far", path(name)});
        const QImage far(path(name));
        ASSERT_FALSE(far.isNull());
        EXPECT_EQ(far.size(), plain.size());
        EXPECT_LT(sharpestStep(far), 8);
        const auto m0 = meanColour(plain), m1 = meanColour(far);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m1[c], m0[c], 0.1) << "channel " << c;
        const auto scene = carriedScene(path(name));
        ASSERT_TRUE(scene);
        EXPECT_TRUE(scene->farView);
        // Drawn again from its own scene without --far, it is the plain
        // picture, and says so.
        render({"-s", path(name), path("again.png")});
        // Exact equality: a scene read back from the file draws the same pixels as the first run.
        EXPECT_EQ(QImage(path("again.png")), plain);
        EXPECT_FALSE(carriedScene(path("again.png"))->farView);
    }
}

// Lines over turned lines: the spectrum is dark but for the families'
// impulses, their harmonics and the moiré's, each ringed in its colour.
TEST_F(FarViewTest, TheSpectrumOfThePictureIsWrittenAtItsSize)
{
    // Two line families with one turned by 0.3 over the whole area, written as a spectrum instead
    // of a picture.
    render({"--size", "256x256", "--figure1", "lines", "--figure2", "lines", "--turn", "0.3", "--whole-area",
            "--spectrum", path("spectrum.png")});
    const QImage spectrum(path("spectrum.png"));
    ASSERT_EQ(spectrum.size(), QSize(256, 256));
    int dark = 0, yellow = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb p = spectrum.pixel(x, y);
            dark += qGreen(p) < 64;
            // A pixel counts as yellow when it is strong in red and green and weak in blue.
            yellow += qRed(p) > 200 && qGreen(p) > 180 && qBlue(p) < 120;
        }
    // More than half of the 65536 pixels must be dark.
    EXPECT_GT(dark, 256 * 256 / 2);
    EXPECT_GT(yellow, 10);
    ASSERT_TRUE(carriedScene(path("spectrum.png")));
}

TEST_F(FarViewTest, RefusedWhereThereIsNoWholeRasterPicture)
{
    // In the messages, the height follows from --width at 15:16: 40000 gives 37500, and 4097 gives
    // 3840.94, shown as 3841.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--far", "a.svg"}, "--far: 「a.svg」には書けません"},
        {{"--far", "a.ondula"}, "--far: 「a.ondula」には書けません"},
        {{"--far", "--frames", "3", "a.gif"}, "--far: --frames と一緒には使えません"},
        {{"--far", "--fringes", "a.png"}, "--far: --fringes とも --marks とも"},
        {{"--far", "--width", "40000", "a.png"}, "--far: 出力 40000x37500 は遠目にはメモリに置けない大きさです"},
        {{"--spectrum", "a.svg"}, "--spectrum: 「a.svg」には書けません"},
        {{"--spectrum", "--frames", "3", "a.gif"}, "--spectrum: --frames と一緒には使えません"},
        {{"--spectrum", "--far", "a.png"}, "--spectrum: --far とも"},
        {{"--spectrum", "--width", "4097", "a.png"}, "--spectrum: 出力 4097x3841 はスペクトルには大きすぎます"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ProgramRun r = run(c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        // Only the start of stderr is compared, so the messages may go on past the quoted part.
        EXPECT_TRUE(QString::fromUtf8(r.err).startsWith(QStringLiteral("ondula-render: ") + QString::fromUtf8(c.message)))
            << r.err.toStdString();
    }
    // No refused run may leave any file behind.
    EXPECT_TRUE(QDir(dir_.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}
