// The pictures ondula-render draws: the same as the program's, at any scale,
// and posters far larger than memory would comfortably hold.
#include "carried.h"
#include "picture.h"
#include "picturewriter.h"
#include "bandpool.h"
#include "renderrun.h"
#include "scenepattern.h"
#include "scenewriter.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::output;

namespace {

Scene changedScene()
{
    Scene scene;
    scene.second.figure = Figure::Lines;
    scene.first.color = 0xC0E03010;
    scene.fineness = 34;
    scene.ratio = 0.3f;
    scene.crossing = 4;
    scene.first.dx = -40;
    scene.first.dy = 25.5f;
    scene.first.turn = 0.3f;
    scene.width = 300;
    scene.height = 220;
    return scene;
}

// The largest difference in any channel, and how many pixels differ at all.
struct Difference {
    int largest = 0;
    qint64 pixels = 0;
};

Difference differenceOf(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    Difference d;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            const int largest = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.largest = std::max(d.largest, largest);
            d.pixels += largest > 0;
        }
    return d;
}

using PicturesTest = RenderTest;

// Saved as the program's export saves: drawn at the drawing area's size by
// the one render function, written with its scene.
TEST_F(PicturesTest, ASavedPictureRendersAgainPixelForPixel)
{
    const Scene scene = changedScene();
    Picture saved{QImage(scene.width, scene.height, QImage::Format_ARGB32_Premultiplied), scene};
    BandPool pool;
    drawBand(pool, patternOf(scene), 1, saved.raster, 0);
    ASSERT_TRUE(writePicture(saved, path("saved.png")).ok);
    render({"-s", "saved.png", "again.png"});
    const QImage again(path("again.png"));
    const QImage original(path("saved.png"));
    ASSERT_EQ(again.size(), original.size());
    EXPECT_EQ(again.convertToFormat(QImage::Format_ARGB32), original.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(carriedScene(path("again.png")), scene);
}

// At scale 2 the picture is the one of a drawing area twice as large with
// every length doubled: spacing, offset, size; the thickness follows the
// spacing. Both are drawn by the program's rasteriser, along different
// roads, so a rounding of the last bit may differ.
TEST_F(PicturesTest, ScaleTwoIsThePatternWithEveryLengthDoubled)
{
    const Scene scene = changedScene();
    ASSERT_TRUE(writePicture({{}, scene}, path("scene.ondula")).ok);
    render({"-s", "scene.ondula", "--scale", "2", "double.png"});

    PatternSettings doubled = patternOf(scene);
    doubled.spacing *= 2;
    doubled.width *= 2;
    doubled.height *= 2;
    doubled.first.dx *= 2;
    doubled.first.dy *= 2;
    QImage expected(600, 440, QImage::Format_ARGB32_Premultiplied);
    BandPool pool;
    drawBand(pool, doubled, 1, expected, 0);
    const QImage drawn(path("double.png"));
    ASSERT_EQ(drawn.size(), expected.size());
    const Difference d = differenceOf(drawn, expected);
    EXPECT_LE(d.largest, 2);
    EXPECT_LE(d.pixels, drawn.width() * drawn.height() / 1000);
    // The same scale asked for as a width.
    render({"-s", "scene.ondula", "--width", "600", "width.png"});
    EXPECT_EQ(QImage(path("width.png")), drawn);
}

// The rows of a PNG one after the other, never the whole picture.
class PngRows {
public:
    explicit PngRows(const QString& fileName) : file_(std::fopen(QFile::encodeName(fileName).constData(), "rb"))
    {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        info_ = png_create_info_struct(png_);
        png_init_io(png_, file_);
        png_read_info(png_, info_);
        width_ = static_cast<int>(png_get_image_width(png_, info_));
        height_ = static_cast<int>(png_get_image_height(png_, info_));
        // An opaque picture's rows come without alpha: read with it full.
        if (png_get_color_type(png_, info_) == PNG_COLOR_TYPE_RGB)
            png_set_filler(png_, 0xFF, PNG_FILLER_AFTER);
    }
    ~PngRows()
    {
        png_destroy_read_struct(&png_, &info_, nullptr);
        std::fclose(file_);
    }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isRgba() const { return png_get_color_type(png_, info_) == PNG_COLOR_TYPE_RGB_ALPHA; }
    // The next row as an RGBA8888 image one row high.
    QImage next()
    {
        QImage row(width_, 1, QImage::Format_RGBA8888);
        png_read_row(png_, row.scanLine(0), nullptr);
        return row;
    }

private:
    std::FILE* file_;
    png_structp png_;
    png_infop info_;
    int width_ = 0;
    int height_ = 0;
};

// ASan's shadow memory counts in the resident set and its checks make the
// run many times slower, so this runs in the normal build only.
TEST_F(PicturesTest, APosterIsWrittenInLittleMemoryAndReadsBack)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "resident memory is not the program's own under AddressSanitizer";
#endif
    const QByteArray output = QFile::encodeName(path("poster.png"));
    const pid_t child = fork();
    if (child == 0) {
        unsetenv("DISPLAY");
        unsetenv("QT_QPA_PLATFORM");
        execl(ONDULA_RENDER, "ondula-render", "--size", "640x640", "--width", "20000", output.constData(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(usage.ru_maxrss, 300 * 1024) << "KiB";

    outputOf("pngcheck", {path("poster.png")});

    // Rows at the start, on each side of a band's edge, in the middle and at
    // the end, against the same rows drawn alone.
    Scene scene;
    scene.width = 640;
    scene.height = 640;
    const PatternSettings pattern = patternOf(scene);
    BandPool pool;
    PngRows rows(path("poster.png"));
    ASSERT_EQ(rows.width(), 20000);
    ASSERT_EQ(rows.height(), 20000);
    ASSERT_FALSE(rows.isRgba()); // the start colours are opaque
    const int checked[] = {0, 418, 419, 10007, 19999};
    int next = 0;
    for (const int y : checked) {
        QImage row;
        while (next <= y) {
            row = rows.next();
            ++next;
        }
        QImage expected(20000, 1, QImage::Format_ARGB32_Premultiplied);
        drawBand(pool, pattern, 31.25, expected, y);
        EXPECT_EQ(row, expected.convertToFormat(QImage::Format_RGBA8888)) << "row " << y;
    }
    EXPECT_EQ(carriedScene(path("poster.png")), scene);
}

// A bar on a terminal, none with -q; the table tests see that nothing but
// errors reaches a stderr that is no terminal.
TEST_F(PicturesTest, ProgressShowsOnATerminalUnlessQuiet)
{
    const auto onTerminal = [this](const QString& arguments) {
        const QString command = QStringLiteral("'%1' %2").arg(ONDULA_RENDER, arguments);
        return QString::fromUtf8(outputOf("script", {"-qfec", command, path("typescript")}));
    };
    // The bar waits half a second before it shows: 40 full-HD frames of H.264
    // take several seconds here, small ones may not.
    const QString shown = onTerminal("--frames 40 --size 1920x1080 --turn-by 1 " + path("a.mp4"));
    EXPECT_TRUE(shown.contains(QStringLiteral("/40 フレーム"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("残り")));
    const QString quiet = onTerminal("-q --frames 40 --size 640x480 --turn-by 1 " + path("b.mp4"));
    EXPECT_EQ(quiet, "");
}

} // namespace
