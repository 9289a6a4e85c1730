// What the raster files hold, read back by readers we did not write.
#include "drawnpattern.h"
#include "outsideprogram.h"
#include "patternexamples.h"
#include "picturewriter.h"
#include "scenepattern.h"
#include "pngencoder.h"
#include "posterwriter.h"
#include "scenewriter.h"
#include "tiffencoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::output;

namespace {

// The start pattern at the finest spacing over `background`.
Scene rings(int width, int height, TAlphaColor background)
{
    Scene scene;
    scene.fineness = kFineness.max;
    scene.width = width;
    scene.height = height;
    scene.background = background;
    return scene;
}

// The file as ImageMagick reads it (Qt's TIFF reader premultiplies what it
// reads), handed over as 8-bit RGBA PNG.
QImage readBack(const QString& path)
{
    const QString png = path + ".back.png";
    outputOf("convert", {path, "PNG32:" + png});
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

struct ColourCase {
    const char* suffix;
    TAlphaColor background;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.suffix << " on " << std::hex << c.background; }

class ExactColours : public testing::TestWithParam<ColourCase> {};

// Where only the background shows, or an opaque stroke covers the pixel
// fully, the file holds exactly that colour, alpha included, though the
// picture is drawn premultiplied, which cannot hold a translucent colour.
TEST_P(ExactColours, OfTheBackgroundAndOfFullyCoveringStrokes)
{
    const Scene s = rings(160, 120, GetParam().background);
    const Picture picture{.raster = drawn(patternOf(s)), .scene = s};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture") + QLatin1String(GetParam().suffix));
    ASSERT_TRUE(writePicture(picture, file).ok);
    const QImage back = readBack(file);
    ASSERT_EQ(back.size(), picture.raster.size());

    int backgroundPixels = 0, strokePixels = 0;
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x) {
            const QRgb drawnPixel = picture.raster.pixel(x, y); // unpremultiplied by Qt, rounded
            const QRgb stored = reinterpret_cast<const QRgb*>(picture.raster.constScanLine(y))[x];
            if (stored == qPremultiply(s.background)) {
                ++backgroundPixels;
                ASSERT_EQ(back.pixel(x, y), s.background) << x << "," << y;
            } else if (drawnPixel == s.second.color || drawnPixel == s.first.color) {
                ++strokePixels;
                ASSERT_EQ(back.pixel(x, y), drawnPixel) << x << "," << y;
            }
        }
    EXPECT_GT(backgroundPixels, 100);
    EXPECT_GT(strokePixels, 100);
}

INSTANTIATE_TEST_SUITE_P(Lossless, ExactColours,
                         testing::Values(ColourCase{".png", 0x80C04020}, ColourCase{".png", 0x10C04027},
                                         ColourCase{".png", 0x00C04020}, ColourCase{".png", 0xFFC04020},
                                         ColourCase{".bmp", 0x80C04020}, ColourCase{".bmp", 0xFFC04020},
                                         ColourCase{".tif", 0x10C04027}, ColourCase{".tif", 0xFFC04020}));

// GIF has one transparent entry and no partial alpha: its few colours are
// kept exactly, a translucent background as its opaque colour.
TEST(ExactColoursInGif, FewColoursKeepTheirOwn)
{
    for (const TAlphaColor background : {0x80C04020u, 0xFFC04020u}) {
        QImage raster(40, 30, QImage::Format_ARGB32_Premultiplied);
        raster.fill(qPremultiply(background));
        raster.setPixel(5, 5, 0xFF0000FF);
        QTemporaryDir dir;
        ASSERT_TRUE(writePicture({.raster = raster, .scene = rings(40, 30, background)}, dir.filePath("p.gif")).ok);
        const QImage back = readBack(dir.filePath("p.gif"));
        EXPECT_EQ(back.pixel(0, 0), background | 0xFF000000) << std::hex << background;
        EXPECT_EQ(back.pixel(5, 5), 0xFF0000FFu);
    }
}

// Lossless: libwebp's own decoder gives exactly the pixels of the PNG as
// ImageMagick reads it, translucent ones and the colour under alpha 0
// included.
TEST(Webp, DecodesToThePngsPixels)
{
    for (const TAlphaColor background : {0x80C04020u, 0x00C04020u, 0xFFC04020u}) {
        SCOPED_TRACE(background);
        const Scene s = rings(160, 120, background);
        const Picture picture{.raster = drawn(patternOf(s)), .scene = s};
        QTemporaryDir dir;
        const QString webp = dir.filePath("p.webp"), png = dir.filePath("p.png");
        ASSERT_TRUE(writePicture(picture, webp).ok);
        ASSERT_TRUE(writePicture(picture, png).ok);
        const QByteArray pam = outputOf("dwebp", {"-quiet", webp, "-pam", "-o", "-"});
        const QByteArray header("ENDHDR\n");
        const QByteArray pixels = pam.sliced(pam.indexOf(header) + header.size());
        EXPECT_EQ(pixels.size(), 160 * 120 * 4);
        EXPECT_EQ(pixels, outputOf("convert", {png, "-depth", "8", "rgba:-"}));
    }
}

// Large enough for several independently deflated runs, fed in bands of
// uneven heights, translucent so the alpha channel is written.
TEST(PngEncoder, BandsAndRunsMakeOneValidFileWithAlpha)
{
    const PatternSettings s = patternOf(rings(900, 700, 0x80FFFFFF));
    const QImage picture = drawn(s);
    QTemporaryDir dir;
    const QString file = dir.filePath("bands.png");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        PngEncoder encoder(out, picture.width(), picture.height(), true, {}, 96, patternColours(s));
        for (int y = 0, band = 1; y < picture.height(); y += band, band = band * 3 + 1)
            ASSERT_TRUE(encoder.addRows(picture.copy(0, y, picture.width(), std::min(band, picture.height() - y))))
                << encoder.error().toStdString();
        ASSERT_TRUE(encoder.finish()) << encoder.error().toStdString();
    }
    const QByteArray check = outputOf("pngcheck", {"-v", file});
    EXPECT_TRUE(check.contains("RGB+alpha")) << check.toStdString();
    EXPECT_GT(check.count("chunk IDAT"), 2) << check.toStdString();
    EXPECT_EQ(outputOf("identify", {"-format", "%m %wx%h %A", file}), "PNG 900x700 True");
    // Read by libpng, through Qt.
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_ARGB32), patternColours(s).convert(picture));
}

TEST(PngEncoder, RefusesMissingOrSurplusRows)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const QImage band(10, 4, QImage::Format_ARGB32);
    PngEncoder short_(buffer, 10, 6, true, {}, 96, StraightColours());
    ASSERT_TRUE(short_.addRows(band));
    EXPECT_FALSE(short_.finish());
    PngEncoder surplus(buffer, 10, 6, true, {}, 96, StraightColours());
    ASSERT_TRUE(surplus.addRows(band));
    EXPECT_FALSE(surplus.addRows(band));
    EXPECT_FALSE(surplus.error().isEmpty());
}

// A sink that takes `room` bytes, then refuses every write, counting them.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }
    int refused = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        if (length > room_) {
            ++refused;
            return -1;
        }
        room_ -= length;
        return length;
    }

private:
    qint64 room_;
};

// The runs are written from the encoder's threads: once one write fails,
// no later run may go out, nor the failed one again.
TEST(PngEncoder, StopsWritingAtTheFirstRefusedWrite)
{
    const PatternSettings s = patternOf(rings(900, 700, 0x80FFFFFF)); // several runs
    const QImage picture = drawn(s);
    for (const qint64 room : {qint64{0}, qint64{100}, qint64{600000}}) {
        FillingDevice sink(room);
        PngEncoder encoder(sink, picture.width(), picture.height(), true, {}, 96, patternColours(s));
        EXPECT_FALSE(encoder.ok() && encoder.addRows(picture) && encoder.finish()) << room;
        EXPECT_EQ(encoder.error(), "PNG を書き出せませんでした") << room;
        EXPECT_EQ(sink.refused, 1) << room;
    }
}

// One TIFF encoder serves the whole picture and the one drawn band by band:
// fed in bands of any height it makes the same bytes, which the poster
// writer and writePicture write alike; libtiff's own tools and ImageMagick
// read them.
TEST(TiffEncoder, MakesTheSameFileWholeOrBandByBand)
{
    const Scene scene = rings(300, 200, 0x80C04020);
    const PatternSettings s = patternOf(scene);
    const QImage picture = drawn(s);
    const QByteArray text = writeScene(scene);
    QByteArray whole;
    QString error;
    ASSERT_TRUE(encodeTiff(picture, text, 96, patternColours(s), whole, error)) << error.toStdString();

    QByteArray banded;
    QBuffer buffer(&banded);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    TiffEncoder encoder(buffer, picture.size(), text, 96, patternColours(s));
    for (int top = 0; top < picture.height(); top += 7)
        ASSERT_TRUE(encoder.addRows(picture.copy(0, top, picture.width(), std::min(7, picture.height() - top))));
    ASSERT_TRUE(encoder.finish()) << encoder.error().toStdString();
    EXPECT_EQ(banded, whole);

    QTemporaryDir dir;
    const QString still = dir.filePath("still.tif"), poster = dir.filePath("poster.tif");
    ASSERT_TRUE(writePicture({.raster = picture, .scene = scene}, still).ok);
    const WriteResult written = writePoster(
        picture.size(),
        [&](QImage& band, int top) {
            band = picture.copy(0, top, band.width(), band.height());
            return true;
        },
        {.raster = {}, .scene = scene}, poster);
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    for (const QString& file : {still, poster}) {
        QFile read(file);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), whole) << file.toStdString();
    }
    const QByteArray info = outputOf("tiffinfo", {still});
    EXPECT_TRUE(info.contains("Image Width: 300 Image Length: 200")) << info.toStdString();
    EXPECT_TRUE(info.contains("AdobeDeflate")) << info.toStdString();
    EXPECT_TRUE(info.contains("unassoc-alpha")) << info.toStdString();
    const QImage back = readBack(still), expected = patternColours(s).convert(picture);
    ASSERT_EQ(back.size(), expected.size());
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            ASSERT_EQ(back.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

// A cancel stops the poster before the next band: no file, no message, the
// old one kept.
TEST(PosterWriter, StopsBetweenBandsAndLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("poster.png");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    old.close();
    int bands = 0;
    // 5000 × 5000 pixels are more than one band.
    const WriteResult result = writePoster(
        {5000, 5000},
        [&](QImage& band, int) {
            band.fill(Qt::white);
            return ++bands < 2;
        },
        {}, file);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QString());
    EXPECT_EQ(bands, 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"poster.png"});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

// The poster writer writes what the format's row can take band by band and
// nothing else: a format without a band encoder is refused before anything
// is drawn, rather than written as another format under its name.
TEST(PosterWriter, RefusesAFormatWithoutABandEncoder)
{
    QTemporaryDir dir;
    for (const FormatRow& format : formats()) {
        if (format.bandEncoder)
            continue;
        const QString file = dir.filePath(QStringLiteral("poster") + format.dottedExtensions().first());
        bool drawn = false;
        const WriteResult result = writePoster(
            {64, 64},
            [&](QImage& band, int) {
                drawn = true;
                band.fill(Qt::white);
                return true;
            },
            {}, file);
        EXPECT_FALSE(result.ok) << format.name;
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(format.name))) << result.error.toStdString();
        EXPECT_FALSE(drawn) << format.name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(Jpeg, KeepsFullColourResolutionAtQuality95)
{
    const Scene s;
    QTemporaryDir dir;
    const QString file = dir.filePath("picture.jpg");
    ASSERT_TRUE(writePicture({.raster = drawn(patternOf(s)), .scene = s}, file).ok);
    EXPECT_EQ(outputOf("identify", {"-format", "%[jpeg:sampling-factor] %Q", file}), "1x1,1x1,1x1 95");
}

} // namespace
