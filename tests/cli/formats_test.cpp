// Every kind of file ondula-render writes, opened by a reader we did not
// write: ImageMagick for pictures and GIF frames, librsvg, Poppler and
// Ghostscript for vector files, hp2xx and Inkscape for a plotter's, ffprobe
// for videos.
#include "animation.h"
#include "carried.h"
#include "bandpool.h"
#include "picture.h"
#include "renderrun.h"
#include "scenepattern.h"
#include "straightcolours.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::output;

namespace {

class FormatsTest : public RenderTest {
protected:
    // What ImageMagick makes of the file: format, width, height per frame.
    QString identify(const QString& name) const
    {
        return QString::fromUtf8(outputOf("identify", {"-format", "%m %w %h\n", path(name)}));
    }
    // ffprobe's view of the video stream, counting the frames it decodes.
    QString probe(const QString& name) const
    {
        return QString::fromUtf8(outputOf("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0",
                                                      "-show_entries",
                                                      "stream=codec_name,width,height,r_frame_rate,nb_read_frames",
                                                      "-of", "default=noprint_wrappers=1", path(name)}));
    }
};

TEST_F(FormatsTest, PicturesInEachFormatByTheirExtension)
{
    const struct {
        const char* name;
        const char* identified;
    } cases[] = {
        {"a.png", "PNG 640 600\n"},   {"a.bmp", "BMP 640 600\n"},  {"a.gif", "GIF 640 600\n"},
        {"a.jpg", "JPEG 640 600\n"},  {"a.jpeg", "JPEG 640 600\n"}, {"a.tif", "TIFF 640 600\n"},
        {"a.tiff", "TIFF 640 600\n"}, {"A.PNG", "PNG 640 600\n"},   {"a.picture", "PNG 640 600\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        render({c.name});
        EXPECT_EQ(identify(c.name), c.identified);
    }
}

// Every raster file records the dots per inch it prints at: finer pixels of
// the same picture record as many more, so every file of one scene prints
// at the same size. ImageMagick 6 cannot read a WebP's XMP; exiftool can.
TEST_F(FormatsTest, RasterFilesRecordTheResolutionTheyPrintAt)
{
    const struct {
        QStringList arguments;
        const char* name;
        int width;
        double dpi;
    } cases[] = {
        {{}, "x1.png", 640, 96},  {{"--scale", "2"}, "x2.png", 1280, 192},  {{"--scale", "4"}, "x4.png", 2560, 384},
        {{}, "x1.tif", 640, 96},  {{"--scale", "2"}, "x2.tif", 1280, 192},  {{"--scale", "4"}, "x4.tif", 2560, 384},
        {{}, "x1.jpg", 640, 96},  {{"--scale", "2"}, "x2.jpg", 1280, 192},  {{"--scale", "4"}, "x4.jpg", 2560, 384},
        {{}, "x1.bmp", 640, 96},  {{"--scale", "2"}, "x2.bmp", 1280, 192},  {{"--scale", "4"}, "x4.bmp", 2560, 384},
        {{}, "x1.webp", 640, 96}, {{"--scale", "2"}, "x2.webp", 1280, 192}, {{"--scale", "4"}, "x4.webp", 2560, 384},
        // 180 mm at 300 dpi: 2125.98 pixels, rounded.
        {{"--print-width", "180mm"}, "print.png", 2126, 300},
        {{"--print-width", "18cm"}, "print.tif", 2126, 300},
        {{"--print-width", "180mm", "--dpi", "600"}, "print.jpg", 4252, 600},
        {{"--print-width", "7in", "--dpi", "100"}, "print.webp", 700, 100},
        {{"--width", "1000"}, "wide.bmp", 1000, 150},
        {{"--dpi", "600"}, "dpi.png", 4000, 600},
        // Band by band into the file: 8504 × 8504 pixels.
        {{"--size", "640x640", "--print-width", "720mm"}, "poster.tif", 8504, 300},
        {{"--frames", "2", "--scale", "2"}, "f-%d.png", 1280, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        render(c.arguments + QStringList{c.name});
        const QString file = QString(c.name).replace("%d", "1");
        const bool webp = file.endsWith(".webp");
        // Width, resolution across and down, and for WebP its unit, 2 for inches.
        const QStringList read =
            QString::fromUtf8(webp ? outputOf("exiftool", {"-s3", "-n", "-ImageWidth", "-XResolution", "-YResolution",
                                                           "-ResolutionUnit", path(file)})
                                   : outputOf("identify", {"-units", "PixelsPerInch", "-format", "%w\n%x\n%y\n",
                                                           path(file)}))
                .split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(read.size(), webp ? 4 : 3);
        EXPECT_EQ(read[0].toInt(), c.width);
        // PNG and BMP count whole pixels per metre: 3780 for 96 dpi.
        EXPECT_NEAR(read[1].toDouble(), c.dpi, 0.05);
        EXPECT_NEAR(read[2].toDouble(), c.dpi, 0.05);
        if (webp) {
            EXPECT_EQ(read[3], "2");
        }
    }
    // Pixels per metre to the nearest: 96 dpi is 3779.53, 192 dpi 7559.06.
    EXPECT_NE(outputOf("pngcheck", {"-v", path("x1.png")}).indexOf("3780x3780 pixels/meter"), -1);
    EXPECT_NE(outputOf("pngcheck", {"-v", path("x2.png")}).indexOf("7559x7559 pixels/meter"), -1);
    const QList<QByteArray> bmp =
        outputOf("identify", {"-units", "PixelsPerCentimeter", "-format", "%x %y", path("x1.bmp")}).split(' ');
    ASSERT_EQ(bmp.size(), 2);
    EXPECT_NEAR(bmp[0].toDouble(), 37.80, 0.001);
    EXPECT_NEAR(bmp[1].toDouble(), 37.80, 0.001);
    EXPECT_NE(outputOf("tiffinfo", {path("x4.tif")}).indexOf("Resolution: 384, 384 pixels/inch"), -1);
}

// An SVG's width and height are millimetres on paper; its viewBox stays in
// the drawing area's logical pixels.
TEST_F(FormatsTest, SvgSaysItsSizeOnPaper)
{
    const struct {
        QStringList arguments;
        const char* width;
        const char* height;
    } cases[] = {
        {{}, "84.666666mm", "52.916666mm"}, // 96 logical pixels per inch
        {{"--print-width", "180mm"}, "180mm", "112.5mm"},
        {{"--print-width", "8in"}, "203.2mm", "127mm"},
        {{"--dpi", "600"}, "84.666666mm", "52.916666mm"}, // a resolution draws no pixels here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        render(c.arguments + QStringList{"--size", "320x200", "a.svg"});
        QFile file(path("a.svg"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        ASSERT_TRUE(xml.readNextStartElement());
        EXPECT_EQ(xml.attributes().value("width"), QLatin1String(c.width));
        EXPECT_EQ(xml.attributes().value("height"), QLatin1String(c.height));
        EXPECT_EQ(xml.attributes().value("viewBox"), QLatin1String("0 0 320 200"));
    }
}

TEST_F(FormatsTest, APlotterSvgAtThePrintSizeSaysItsPensLengthsAsTheAnalysisDoes)
{
    const QStringList scene{"--size", "320x200", "--print-width", "180mm", "--pen", "0.5mm"};
    render(scene + QStringList{"--plotter", "a.svg"});
    QFile file(path("a.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(svg.contains(QLatin1String("width=\"180mm\" height=\"112.5mm\" viewBox=\"0 0 180 112.5\"")));
    EXPECT_TRUE(svg.contains(QLatin1String("stroke-width=\"0.5\"")));
    static const QRegularExpression note(QStringLiteral("<desc>ペンを下ろして描く長さ ([0-9.]+) mm、ペンを上げて動く長さ ([0-9.]+) mm</desc>"));
    const QRegularExpressionMatch m = note.match(svg);
    ASSERT_TRUE(m.hasMatch());
    const ProgramRun analysed = run(scene + QStringList{"--plotter", "--analyse"});
    EXPECT_EQ(analysed.exitCode, 0);
    EXPECT_EQ(analysed.out, QStringLiteral("{\"fringes\": \"hyperbolas\", \"penDown\": %1, \"penUp\": %2}\n")
                                .arg(m.captured(1), m.captured(2))
                                .toUtf8());
}

// What the pen leaves out, a radial grating's hub where its sectors lie
// closer than the pen, is said on the standard error and in the file's note;
// the file is written.
TEST_F(FormatsTest, APlotterFileSaysWhatThePenLeavesOut)
{
    const ProgramRun run = this->run({"--figure1", "radial", "--plotter", "--pen", "0.5mm", "a.svg"});
    EXPECT_EQ(run.exitCode, 0);
    const QString said = QString::fromUtf8(run.err).trimmed();
    EXPECT_TRUE(said.startsWith(QStringLiteral("ondula-render: 曲線1 は中心から"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("より内側を描いていません"))) << said.toStdString();
    QFile file(path("a.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains(said.section(QStringLiteral(": "), 1).toUtf8()));
}

// The mean absolute difference of two pictures' greys over white, 0 to 1,
// `b` read from (dx, dy) on.
double greyDifference(const QImage& a, const QImage& b, int dx, int dy)
{
    const auto grey = [](const QImage& picture, int x, int y) {
        const QRgb c = picture.pixel(x, y);
        const double alpha = qAlpha(c) / 255.0;
        return (qGray(c) * alpha + 255 * (1 - alpha)) / 255;
    };
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(grey(a, x, y) - grey(b, x + dx, y + dy));
    return sum / (double(a.width()) * a.height());
}

TEST_F(FormatsTest, Hp2xxDrawsTheHpglWhereTheProgramDrawsTheFamily)
{
    // Rings 2.6 px wide, which at 132 dpi is 0.5 mm: the pen's width, and one
    // hp2xx draws (its pens go in tenths of a millimetre).
    const QStringList scene{"--layer", "1", "--thickness", "0.1", "--print-width", "123.19mm"};
    render(scene + QStringList{"--plotter", "--pen", "0.5mm", "a.hpgl"});
    render(scene + QStringList{"--dpi", "132", "own.png"});
    render(scene + QStringList{"--move", "113,0", "--dpi", "132", "moved.png"}); // half a spacing aside
    QFile hpgl(path("a.hpgl"));
    ASSERT_TRUE(hpgl.open(QIODevice::ReadOnly));
    const QByteArray text = hpgl.readAll();
    EXPECT_TRUE(text.startsWith("IN;\nIP0,0,4928,4620;\nCO\"ondula-scene "));
    EXPECT_TRUE(text.contains("SP1;\nPU"));
    EXPECT_FALSE(text.contains("SP2;"));
    outputOf("hp2xx", {"-q", "-m", "png", "-f", path("hp2xx.png"), "-w", "123.19", "-h", "115.49", "-x", "0", "-X",
                       "123.19", "-y", "0", "-Y", "115.49", "-d", "132", "-p", "5", path("a.hpgl")});
    const QImage own(path("own.png")), moved(path("moved.png")), plotted(path("hp2xx.png"));
    ASSERT_EQ(own.size(), QSize(640, 600));
    ASSERT_GE(plotted.width(), 640);
    ASSERT_GE(plotted.height(), 600);
    // hp2xx adds a margin of a few pixels; the best place within it.
    double best = 1;
    for (int dy = 0; dy <= plotted.height() - 600; ++dy)
        for (int dx = 0; dx <= plotted.width() - 640; ++dx)
            best = std::min(best, greyDifference(own, plotted, dx, dy));
    EXPECT_LT(best, 0.09);
    double other = 1;
    for (int dy = 0; dy <= plotted.height() - 600; ++dy)
        for (int dx = 0; dx <= plotted.width() - 640; ++dx)
            other = std::min(other, greyDifference(moved, plotted, dx, dy));
    EXPECT_GT(other, 2 * best) << best;
}

// Inkscape takes the plotter's SVG as it is: its layers, in their order and
// with their labels (as Inkscape saves them again), inside the drawing area
// by no more than half the pen, and each layer exported alone the program's
// own picture of that family, at a pen as wide as the members. One run of
// Inkscape does it all, as it is slow to start.
TEST_F(FormatsTest, InkscapeShowsEachFamilyAsALayerOfItsOwn)
{
    if (QStandardPaths::findExecutable("inkscape").isEmpty())
        GTEST_SKIP() << "inkscape is not installed (scripts/install-deps installs it)";
    // Rings 2.6 px wide, which at 132 dpi is 0.5 mm: the pen's width.
    const QStringList scene{"--thickness", "0.1", "--print-width", "123.19mm"};
    render(scene + QStringList{"--plotter", "--marks", "--pen", "0.5mm", "plot.svg"});
    render(scene + QStringList{"--layer", "1", "--dpi", "132", "own-1.png"});
    render(scene + QStringList{"--layer", "2", "--dpi", "132", "own-2.png"});
    QString actions = "query-all;select-all:layers;select-list;export-filename:" + path("saved.svg") + ";export-do;"
                      "export-area-page;export-dpi:132;export-background:white;export-background-opacity:1;"
                      "export-id-only";
    for (const char* layer : {"1", "2"})
        actions += QStringLiteral(";export-id:layer%1;export-filename:%2;export-do")
                       .arg(layer, path(QStringLiteral("inkscape-%1.png").arg(layer)));
    // Its preferences and caches go to the test's folder, not the user's.
    RunSettings settings;
    settings.environment.insert("XDG_CONFIG_HOME", path("config"));
    settings.environment.insert("XDG_CACHE_HOME", path("cache"));
    const ProgramRun inkscape = runProgram("inkscape", {"--actions=" + actions, path("plot.svg")}, settings);
    ASSERT_EQ(inkscape.exitCode, 0) << inkscape.err.toStdString();

    // The page at 96 px per inch, and what the pen reaches beyond it.
    const double widthPx = 123.19 / 25.4 * 96, heightPx = widthPx * 600 / 640, halfPen = 0.25 / 25.4 * 96;
    QStringList queried, listed;
    for (const QString& line : QString::fromUtf8(inkscape.out).split(u'\n')) {
        const QStringList fields = line.split(u',');
        if (line.startsWith(u"layer") && fields.size() == 5) {
            queried << fields[0];
            const double x = fields[1].toDouble(), y = fields[2].toDouble();
            EXPECT_GE(x, -halfPen - 1e-3) << line.toStdString();
            EXPECT_GE(y, -halfPen - 1e-3) << line.toStdString();
            EXPECT_LE(x + fields[3].toDouble(), widthPx + halfPen + 1e-3) << line.toStdString();
            EXPECT_LE(y + fields[4].toDouble(), heightPx + halfPen + 1e-3) << line.toStdString();
        } else if (line.contains(u" cloned: ")) {
            listed << line.section(u' ', 0, 0);
        }
    }
    EXPECT_EQ(queried, (QStringList{"layer1", "layer2", "layer3"}));
    EXPECT_EQ(listed, queried); // the groups Inkscape takes for layers
    QFile saved(path("saved.svg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&saved);
    QStringList labels;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.attributes().value("inkscape:groupmode") == u"layer")
            labels << xml.attributes().value("inkscape:label").toString();
    EXPECT_EQ(labels, (QStringList{"1 曲線1", "2 曲線2", "3 トンボ"}));

    const QImage own[] = {QImage(path("own-1.png")), QImage(path("own-2.png"))};
    for (int layer = 0; layer < 2; ++layer) {
        SCOPED_TRACE(layer + 1);
        const QImage exported(path(QStringLiteral("inkscape-%1.png").arg(layer + 1)));
        ASSERT_EQ(exported.size(), QSize(640, 600));
        EXPECT_LT(greyDifference(own[layer], exported, 0, 0), 0.02);
        // and not the other family's
        EXPECT_GT(greyDifference(own[1 - layer], exported, 0, 0), 0.1);
    }
}

TEST_F(FormatsTest, VectorPicturesOpenInTheirReaders)
{
    render({"--size", "320x200", "a.svg"});
    outputOf("rsvg-convert", {"-o", path("svg.png"), path("a.svg")});
    EXPECT_EQ(identify("svg.png"), "PNG 320 200\n");
    render({"--size", "320x200", "a.pdf"});
    const QByteArray pdf = outputOf("pdfinfo", {path("a.pdf")});
    EXPECT_TRUE(pdf.contains("Pages:           1\n")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("Page size:       240 x 150 pts")); // 320 x 200 at 96 per inch
    // Ghostscript's picture at 96 dpi of the EPS's bounding box: the page.
    render({"--size", "320x200", "a.eps"});
    outputOf("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m", "-r96",
                    "-sOutputFile=" + path("eps.png"), path("a.eps")});
    EXPECT_EQ(identify("eps.png"), "PNG 320 200\n");
    Scene scene;
    scene.width = 320;
    scene.height = 200;
    EXPECT_EQ(carriedScene(path("a.eps")), scene);
}

// Row 4321 of an 8500-pixel poster of `scene`, read back by ImageMagick,
// holds the straight colours of that row drawn alone.
void expectRowAsDrawn(const QString& poster, const Scene& scene)
{
    const QByteArray row = outputOf("convert", {poster, "-crop", "8500x1+0+4321", "+repage", "-depth", "8", "rgba:-"});
    BandPool pool;
    QImage expected(8500, 1, QImage::Format_ARGB32_Premultiplied);
    drawBand(pool, patternOf(scene), 8500.0 / 640, expected, 4321);
    const QImage straight = patternColours(patternOf(scene)).convert(expected).convertToFormat(QImage::Format_RGBA8888);
    EXPECT_EQ(row, QByteArray(reinterpret_cast<const char*>(straight.constBits()), 8500 * 4));
}

// Past 256 MiB of pixels a TIFF is drawn band by band into libtiff.
TEST_F(FormatsTest, ATiffPosterReadsBack)
{
    render({"--size", "640x640", "--width", "8500", "poster.tif"});
    EXPECT_EQ(identify("poster.tif"), "TIFF 8500 8500\n");
    Scene scene;
    scene.width = 640;
    scene.height = 640;
    EXPECT_EQ(carriedScene(path("poster.tif")), scene);
    expectRowAsDrawn(path("poster.tif"), scene);
}

// A PNG drawn band by band holds alpha exactly where the same picture
// written whole would: not over an opaque background, which leaves every
// pixel opaque, and an opaque poster's rows read back as drawn.
TEST_F(FormatsTest, APngPosterHasAlphaWhereTheWholePictureHas)
{
    const struct {
        QStringList arguments;
        const char* pixels;
    } cases[] = {
        {{}, "24-bit RGB"},
        {{"--background", "#80FFFFFF"}, "32-bit RGB+alpha"},
        {{"--layer", "1"}, "32-bit RGB+alpha"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        render(c.arguments + QStringList{"--size", "640x640", "whole.png"});
        render(c.arguments + QStringList{"--size", "640x640", "--width", "8500", "poster.png"});
        EXPECT_TRUE(outputOf("pngcheck", {path("whole.png")}).contains(QByteArray("640x640, ") + c.pixels));
        EXPECT_TRUE(outputOf("pngcheck", {path("poster.png")}).contains(QByteArray("8500x8500, ") + c.pixels));
    }
    render({"--size", "640x640", "--width", "8500", "poster.png"});
    Scene scene;
    scene.width = 640;
    scene.height = 640;
    expectRowAsDrawn(path("poster.png"), scene);
}

TEST_F(FormatsTest, SceneFileIsTheSceneAlone)
{
    render({"--fineness", "20", "a.ondula"});
    QFile file(path("a.ondula"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const SceneReading reading = readScene(file.readAll(), "a.ondula");
    ASSERT_TRUE(reading.scene) << reading.error.toStdString();
    EXPECT_EQ(reading.scene->fineness, 20);
}

// It carries the scene of its first frame, where the clip starts, with the
// motion the options made of the clip's length.
TEST_F(FormatsTest, AnimatedGifHasItsFramesAndTheFirstOnesScene)
{
    render({"--frames", "7", "--turn", "0.5", "--turn-by", "1", "--vary", "fineness:10:40", "--size", "160x120", "a.gif"});
    EXPECT_EQ(identify("a.gif"), QString("GIF 160 120\n").repeated(7));
    Scene first;
    first.width = 160;
    first.height = 120;
    first.first.turn = 0.5f;
    first.fineness = 10;
    first.motion = {ondula::cli::steadyMotion(Moved::Turn, 0.5f, 1.5f, 7 / 30.0),
                    ondula::cli::steadyMotion(Moved::Fineness, 10, 40, 7 / 30.0)};
    EXPECT_EQ(carriedScene(path("a.gif")), first);
    // 7 frames at 30 per second: 23 hundredths of a second in all.
    const QString delays = QString::fromUtf8(outputOf("identify", {"-format", "%T ", path("a.gif")}));
    int total = 0;
    for (const QString& delay : delays.split(u' ', Qt::SkipEmptyParts))
        total += delay.toInt();
    EXPECT_EQ(total, 23);
}

TEST_F(FormatsTest, VideosHaveTheirFramesAtTheirRate)
{
    render({"--frames", "12", "--fps", "24", "--turn-by", "6.283", "--size", "320x240", "a.mp4"});
    EXPECT_EQ(probe("a.mp4"), "codec_name=h264\nwidth=320\nheight=240\nr_frame_rate=24/1\nnb_read_frames=12\n");
    render({"--frames", "9", "--fps", "12.5", "--vary", "ratio:-1:1", "--size", "321x241", "a.webm"});
    EXPECT_EQ(probe("a.webm"), "codec_name=vp9\nwidth=321\nheight=241\nr_frame_rate=25/2\nnb_read_frames=9\n");
}

// A format that holds no transparency shows a translucent background over
// white: half-transparent red reads as pink in a JPEG and in a video's
// first frame, as ImageMagick and FFmpeg decode them, not as the red alone
// or as dark red over black.
TEST_F(FormatsTest, WithoutAlphaTranslucentColoursLieOverWhite)
{
    const QStringList translucent{"--colour1", "#00000000", "--colour2", "#00000000", "--background", "#80FF0000",
                                  "--size", "64x48"};
    const struct {
        QStringList arguments;
        QString name;
    } cases[] = {{{"a.jpg"}, "a.jpg"}, {{"--frames", "2", "a.mp4"}, "a.mp4"}, {{"--frames", "2", "a.webm"}, "a.webm"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        render(translucent + c.arguments);
        const QByteArray rgb = outputOf("ffmpeg", {"-v", "error", "-i", path(c.name), "-frames:v", "1", "-f",
                                                   "rawvideo", "-pix_fmt", "rgb24", "-"});
        ASSERT_EQ(rgb.size(), 64 * 48 * 3);
        const int at = (24 * 64 + 32) * 3; // the middle
        // 255 − 127.5 = 127.5 of white lets the red through into green and blue
        EXPECT_NEAR(static_cast<unsigned char>(rgb[at]), 255, 4);
        EXPECT_NEAR(static_cast<unsigned char>(rgb[at + 1]), 127, 4);
        EXPECT_NEAR(static_cast<unsigned char>(rgb[at + 2]), 127, 4);
    }
}

TEST_F(FormatsTest, SeriesWritesOneFilePerFrameEachWithItsScene)
{
    render({"--frames", "3", "--turn-by", "3", "--vary", "fineness:10:40", "--size", "64x48", "f-%02d.png"});
    for (int frame = 0; frame < 3; ++frame) {
        const QString name = QString("f-%1.png").arg(frame, 2, 10, QChar('0'));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(identify(name), "PNG 64 48\n");
        const std::optional<Scene> scene = carriedScene(path(name));
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->first.turn, frame);
        EXPECT_EQ(scene->fineness, 10 + 10 * frame);
    }
    EXPECT_FALSE(QFile::exists(path("f-03.png")));
}

// Lossless WebP, its scene in an XMP chunk, for stills and frame series.
// webpinfo checks them: ImageMagick 6 warns about any XMP chunk in a WebP.
TEST_F(FormatsTest, WebpStillsAndSeriesCarryTheirScenes)
{
    const auto checked = [&](const QString& name) {
        const QByteArray report = outputOf("webpinfo", {path(name)});
        EXPECT_TRUE(report.contains("Canvas size 64 x 48")) << report.toStdString();
        EXPECT_TRUE(report.contains("Format: Lossless")) << report.toStdString();
        EXPECT_TRUE(report.contains("No error detected.")) << report.toStdString();
        return carriedScene(path(name));
    };
    render({"--size", "64x48", "--fineness", "20", "A.WEBP"});
    const std::optional<Scene> still = checked("A.WEBP");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->fineness, 20);

    render({"--frames", "3", "--turn-by", "3", "--size", "64x48", "f-%d.webp"});
    for (int frame = 0; frame < 3; ++frame) {
        const QString name = QString("f-%1.webp").arg(frame);
        SCOPED_TRACE(name.toStdString());
        const std::optional<Scene> scene = checked(name);
        ASSERT_TRUE(scene);
        EXPECT_EQ(scene->first.turn, frame);
    }
    EXPECT_FALSE(QFile::exists(path("f-3.webp")));
}

// A folder where the file should go is refused as one before anything is
// drawn, whichever writer would meet it, and stays as it was.
TEST_F(FormatsTest, AFolderInTheOutputsPlaceIsSaidToBeOne)
{
    const QStringList outputs[] = {
        {"out.png"},
        {"--size", "640x640", "--width", "8500", "out.png"},
        {"--frames", "2", "out.gif"},
        {"--frames", "2", "out.mp4"},
        {"--frames", "2", "out-%d.png"},
    };
    for (const QStringList& arguments : outputs) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QString name = QString(arguments.last()).replace("%d", "0");
        ASSERT_TRUE(QDir(dir_.path()).mkpath(name));
        const ProgramRun r = run(arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err, "ondula-render: 「" + name.toUtf8() + "」はフォルダです\n");
        EXPECT_TRUE(QFileInfo(path(name)).isDir());
        EXPECT_TRUE(QDir(path(name)).isEmpty());
        QDir(path(name)).removeRecursively();
    }
}

// A write that fails part way (here at a file size limit) says why in
// Japanese and leaves no partial file: an existing file keeps its old bytes
// and nothing is left beside it.
TEST_F(FormatsTest, AFailedWriteLeavesTheOldFileAlone)
{
    const QStringList outputs[] = {
        {"--frames", "30", "old.mp4"},
        {"--frames", "30", "old.gif"},
        {"--size", "640x640", "--width", "8500", "old.png"},
        {"--size", "640x640", "--width", "8500", "old.tif"},
        {"--scale", "3", "old.bmp"},
    };
    for (const QStringList& arguments : outputs) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const QString name = arguments.last();
        {
            QFile old(path(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old bytes");
        }
        const ProgramRun r = runRenderWithFileLimit(64, arguments, dir_.path());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "ondula-render: 「" + name.toUtf8() +
                             "」を保存できませんでした: 書き込みが途中で止まりました（ファイルの大きさの上限を超えました）\n");
        QFile old(path(name));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old bytes");
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{name});
        old.remove();
    }
}

} // namespace
