// SVG, PDF and EPS files: their structure, and what independent renderers
// make of them against our raster canvas's picture of the same pattern.
#include "drawnpattern.h"
#include "imagedifference.h"
#include "outsideprogram.h"
#include "patternexamples.h"
#include "sceneexamples.h"
#include "picturewriter.h"
#include "scenepattern.h"
#include "marks.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::output;

namespace {

QImage onWhite(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, picture);
    return flat;
}

// A picture shrunk by `factor` in both directions, each pixel the mean of
// the ones it covers: at exact coverage, what the raster canvas computes.
QImage boxShrunk(const QImage& big, int factor)
{
    const QImage source = big.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage small(source.width() / factor, source.height() / factor, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            int sum[4] = {};
            for (int v = 0; v < factor; ++v)
                for (int u = 0; u < factor; ++u) {
                    const QRgb q = reinterpret_cast<const QRgb*>(source.constScanLine(y * factor + v))[x * factor + u];
                    sum[0] += qAlpha(q), sum[1] += qRed(q), sum[2] += qGreen(q), sum[3] += qBlue(q);
                }
            const int n = factor * factor;
            reinterpret_cast<QRgb*>(small.scanLine(y))[x] =
                qRgba((sum[1] + n / 2) / n, (sum[2] + n / 2) / n, (sum[3] + n / 2) / n, (sum[0] + n / 2) / n);
        }
    return small;
}

struct VectorCase {
    const char* name;
    Scene scene;
};

void PrintTo(const VectorCase& c, std::ostream* os) { *os << c.name; }

Scene sized(Scene s, int width, int height)
{
    s.width = width;
    s.height = height;
    return s;
}

// The finest spacing, both families lines, the first one turned.
Scene finestLinesScene()
{
    Scene s;
    s.fineness = kFineness.max;
    s.first.figure = Figure::Lines;
    s.second.figure = Figure::Lines;
    s.first.turn = 0.3f;
    return s;
}

const VectorCase kCases[] = {
    {"start rings", sized(Scene{}, 320, 240)},
    {"worked example two", sized(workedExampleTwoScene(), 320, 240)},
    {"lines under rings, turned", [] {
         Scene s = sized(workedExampleTwoScene(), 320, 240);
         s.first.figure = Figure::Rings;
         s.second.figure = Figure::Lines;
         s.crossing = -2;
         return s;
     }()},
    {"translucent strokes and background", [] {
         Scene s = sized(Scene{}, 320, 240);
         s.second.color = 0x800000FF;
         s.background = 0x60FFFF80;
         return s;
     }()},
    {"fine lines", sized(finestLinesScene(), 320, 240)},
};

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ghostscript's picture of an EPS, cut to its bounding box, at `dpi`.
QImage ghostscriptPicture(const QString& eps, int dpi, const QString& png)
{
    outputOf("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-dGraphicsAlphaBits=4", "-sDEVICE=pngalpha",
                    QStringLiteral("-r%1").arg(dpi), "-sOutputFile=" + png, eps});
    return QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The mean difference of the worst channel, 0 to 255: a stroke one pixel
// out of place throughout gives tens; the renderers' own anti-aliasing
// gives about 1, and up to 4 for the finest lines, where every edge falls
// inside a pixel.
constexpr double kSmall = 4;

// What Poppler makes of a PDF's page at 96 dpi, and four times finer
// averaged back (nearly exact coverage), against the raster picture of the
// pattern on white paper, which Poppler paints on. Its cairo renderer
// anti-aliases by coverage, its own one snaps strokes to pixels.
void expectPopplerShowsTheRasterPicture(const QString& pdf, const PatternSettings& s, const QString& stem)
{
    outputOf("pdftocairo", {"-r", "96", "-png", "-singlefile", pdf, stem});
    const QImage rendered = QImage(stem + ".png").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(rendered.size(), QSize(int(s.width), int(s.height)));
    EXPECT_LT(differenceBetween(rendered, onWhite(drawn(s))).worstMean(), kSmall);

    outputOf("pdftocairo", {"-r", "384", "-png", "-singlefile", pdf, stem + "4"});
    EXPECT_LT(differenceBetween(boxShrunk(QImage(stem + "4.png"), 4), onWhite(drawn(s))).worstMean(), kSmall);
}

class VectorFile : public testing::TestWithParam<VectorCase> {
protected:
    QString write(const char* suffix)
    {
        const QString file = dir.filePath(QStringLiteral("picture") + QLatin1String(suffix));
        const WriteResult result = writePicture({.raster = {}, .scene = GetParam().scene}, file);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        return file;
    }
    QTemporaryDir dir;
};

TEST_P(VectorFile, SvgRenderedByLibrsvgLooksLikeTheRasterPicture)
{
    const PatternSettings s = patternOf(GetParam().scene);
    const QString svg = write(".svg");
    const QString png = dir.filePath("svg.png");
    outputOf("rsvg-convert", {"-o", png, svg});
    const QImage rendered = QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(rendered.size(), QSize(int(s.width), int(s.height)));
    EXPECT_LT(differenceBetween(rendered, drawn(s)).worstMean(), kSmall);

    // Four times finer and averaged back: nearly exact coverage.
    const QString big = dir.filePath("svg4.png");
    outputOf("rsvg-convert", {"-z", "4", "-o", big, svg});
    EXPECT_LT(differenceBetween(boxShrunk(QImage(big), 4), drawn(s)).worstMean(), kSmall);
}

TEST_P(VectorFile, PdfRenderedByPopplerLooksLikeTheRasterPicture)
{
    const PatternSettings s = patternOf(GetParam().scene);
    const QString pdf = write(".pdf");
    const QString info = QString::fromUtf8(outputOf("pdfinfo", {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +1\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +%1 x %2 pts\n").arg(s.width * 0.75).arg(s.height * 0.75))))
        << info.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/FlateDecode"));

    expectPopplerShowsTheRasterPicture(pdf, s, dir.filePath("pdf"));
}

// Ghostscript reads the EPS and writes it as a PDF of the same strokes.
// PostScript has no alpha: the page is painted on white, where cairo has
// put its pictures of the translucent parts.
TEST_P(VectorFile, EpsReadByGhostscriptLooksLikeTheRasterPicture)
{
    const QString eps = write(".eps"), pdf = dir.filePath("eps.pdf");
    outputOf("ps2pdf", {"-dEPSCrop", eps, pdf});
    expectPopplerShowsTheRasterPicture(pdf, patternOf(GetParam().scene), dir.filePath("eps"));
}

// The operators of every content stream of a PDF, as qpdf uncompresses
// them: each member is stroked (S) and nothing is filled but the
// background, a stroke for each element of the SVG of the same pattern.
TEST_P(VectorFile, PdfStrokesEveryMemberAsTheSvgHasIt)
{
    const QString pdf = write(".pdf"), plain = dir.filePath("plain.pdf");
    outputOf("qpdf", {"--qdf", "--object-streams=disable", pdf, plain});
    int strokes = 0, fills = 0;
    bool inStream = false;
    for (const QByteArray& line : contents(plain).split('\n')) {
        if (line == "stream" || line == "endstream") {
            inStream = line == "stream";
            continue;
        }
        const QList<QByteArray> words = line.simplified().split(' ');
        if (!inStream || words.isEmpty())
            continue;
        // A path operator closes the line, the Q after a stroke included.
        const QByteArray last = words.size() > 1 && words.last() == "Q" ? words[words.size() - 2] : words.last();
        strokes += last == "S";
        fills += last == "f" || last == "f*" || last == "B" || last == "b";
    }
    const QByteArray svg = contents(write(".svg"));
    const int elements = int(svg.count("<circle ") + svg.count("<line ") + svg.count("<ellipse "));
    EXPECT_GT(elements, 10);
    // cairo leaves out the odd stroke that misses the page by a hair past a
    // corner, which the SVG keeps: its frame is a rectangle widened by half
    // the stroke.
    EXPECT_LE(strokes, elements);
    EXPECT_GE(strokes, elements - elements / 50);
    EXPECT_EQ(fills, svg.count("fill=\"#")); // the background's, where it is not transparent
}

INSTANTIATE_TEST_SUITE_P(Patterns, VectorFile, testing::ValuesIn(kCases));

// A vector page is the drawing area at the picture's logical pixels per
// inch, 72 points to the inch; the marks are 7 mm in from each corner
// there, black over the pattern, whose own pixels there are not black.
TEST(VectorFiles, PageIsTheDrawingAreaAtItsDpiWithTheMarks)
{
    QTemporaryDir dir;
    const Scene scene = sized(Scene{}, 320, 240);
    const QImage unmarked = drawn(patternOf(scene));
    for (const double dpi : {96.0, 192.0}) {
        SCOPED_TRACE(dpi);
        const Picture picture{.raster = {}, .scene = scene, .logicalDpi = dpi, .marks = true};
        const QString pdf = dir.filePath("marks.pdf"), eps = dir.filePath("marks.eps");
        for (const QString& file : {pdf, eps})
            ASSERT_TRUE(writePicture(picture, file).ok) << file.toStdString();
        const double points = 72 / dpi;
        const QString info = QString::fromUtf8(outputOf("pdfinfo", {pdf}));
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size: +%1 x %2 pts\n").arg(320 * points).arg(240 * points))))
            << info.toStdString();

        // Rendered at the page's own dpi, a logical pixel is a pixel.
        outputOf("pdftocairo", {"-r", QString::number(dpi), "-png", "-singlefile", pdf, dir.filePath("pdf")});
        const QImage fromPdf(dir.filePath("pdf.png"));
        const QImage fromEps = ghostscriptPicture(eps, int(dpi), dir.filePath("eps.png"));
        // The pixel where the cross's two lines meet: dark, where the
        // pattern has red, blue or white.
        const int inset = int(7 / 25.4 * dpi);
        const auto dark = [](QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 80; };
        for (const auto& [name, image] : {std::pair{"pdf", fromPdf}, std::pair{"eps", fromEps}}) {
            SCOPED_TRACE(name);
            ASSERT_EQ(image.size(), QSize(320, 240));
            for (const QPoint mark : {QPoint(inset, inset), QPoint(319 - inset, inset), QPoint(inset, 239 - inset),
                                      QPoint(319 - inset, 239 - inset)}) {
                SCOPED_TRACE(testing::Message() << mark.x() << "," << mark.y());
                EXPECT_TRUE(dark(image.pixel(mark))) << std::hex << image.pixel(mark);
                EXPECT_FALSE(dark(unmarked.pixel(mark)));
            }
        }
    }
}

// A family whose members stop short of the page's edges, over no
// background, still fills its page: placed as the other family's sheet is,
// at the same size and place.
TEST(VectorFiles, EpsIsBoundedByItsPageNotItsInk)
{
    Scene scene = sized(Scene{}, 320, 240);
    scene.first.figure = Figure::Lines;
    scene.second.figure = Figure::Lines;
    scene.fineness = kFineness.min;
    scene.first.color = 0;
    scene.background = 0;
    scene.first.dx = 7;
    QTemporaryDir dir;
    const QString eps = dir.filePath("lines.eps");
    ASSERT_TRUE(writePicture({.raster = {}, .scene = scene}, eps).ok);
    const QImage rendered = ghostscriptPicture(eps, 96, dir.filePath("eps.png"));
    EXPECT_EQ(rendered.size(), QSize(320, 240));
    EXPECT_TRUE(contents(eps).contains("\n%%BoundingBox: 0 0 240 180\n%%HiResBoundingBox: 0 0 240.000 180.000\n"));
    EXPECT_LT(differenceBetween(rendered, drawn(patternOf(scene))).worstMean(), kSmall);
    // 323 × 241 pixels are 242.25 × 180.75 points: the whole-point box reaches
    // past the page's last fraction, or a program placing the file by it
    // cuts that off.
    const QString odd = dir.filePath("odd.eps");
    ASSERT_TRUE(writePicture({.raster = {}, .scene = sized(scene, 323, 241)}, odd).ok);
    EXPECT_TRUE(contents(odd).contains("\n%%BoundingBox: 0 0 243 181\n%%HiResBoundingBox: 0 0 242.250 180.750\n"));
    EXPECT_TRUE(contents(odd).contains("\n%%PageBoundingBox: 0 0 243 181\n"));
}

// The same scene always gives the same bytes: no time of writing.
TEST(VectorFiles, PdfAndEpsAreTheSameBytesEachTime)
{
    QTemporaryDir dir;
    const auto write = [&](const QString& name) {
        EXPECT_TRUE(writePicture({.raster = {}, .scene = Scene{}}, dir.filePath(name)).ok) << name.toStdString();
        return contents(dir.filePath(name));
    };
    const QByteArray pdf = write("1.pdf"), eps = write("1.eps");
    QThread::sleep(1); // a time stamp would differ now
    EXPECT_EQ(write("2.pdf"), pdf);
    EXPECT_EQ(write("2.eps"), eps);
    for (const QByteArray& file : {pdf, eps})
        EXPECT_FALSE(file.contains("CreationDate"));
}

// The scene goes into the PDF as an update appended to cairo's file: qpdf
// finds the file sound, and Poppler reads the metadata through the new
// catalog.
TEST(VectorFiles, PdfMetadataIsSoundForOtherReaders)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("scene.pdf");
    ASSERT_TRUE(writePicture({.raster = {}, .scene = Scene{}}, pdf).ok);
    const QByteArray check = outputOf("qpdf", {"--check", pdf});
    EXPECT_TRUE(check.contains("No syntax or stream encoding errors found")) << check.toStdString();
    const QByteArray meta = outputOf("pdfinfo", {"-meta", pdf});
    EXPECT_TRUE(meta.contains("<ondula:scene xmlns:ondula=\"urn:x-ondula:scene\">{")) << meta.toStdString();
}

// Each family starts with a ring of radius 0, which the screen shows as a
// dot as wide as the stroke: here a translucent blue one at the middle and
// an opaque red one 113 to its right. Their middles lie in gaps of the
// other family, and the pixels five out are still inside them; towards
// the other family those cross its outermost ring, under the dot. All of
// them must look as in the raster picture.
TEST(VectorFiles, CentreDotsShowWhenRendered)
{
    Scene s = sized(Scene{}, 320, 240);
    s.second.color = 0x800000FF;
    s.first.dx = 113;
    QTemporaryDir dir;
    const QString svg = dir.filePath("dots.svg"), pdf = dir.filePath("dots.pdf");
    for (const QString& file : {svg, pdf})
        ASSERT_TRUE(writePicture({.raster = {}, .scene = s}, file).ok) << file.toStdString();
    outputOf("rsvg-convert", {"-o", dir.filePath("svg.png"), svg});
    outputOf("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, dir.filePath("pdf")});
    const QImage raster = drawn(patternOf(s));

    for (const char* png : {"svg.png", "pdf.png"}) {
        const QImage rendered = QImage(dir.filePath(png)).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(rendered.size(), raster.size()) << png;
        for (const QPoint centre : {QPoint(160, 120), QPoint(273, 120)})
            for (const QPoint out : {QPoint(0, 0), QPoint(5, 0), QPoint(-5, 0), QPoint(0, 5), QPoint(0, -5)}) {
                const QPoint at = centre + out;
                const QRgb want = raster.pixel(at), got = rendered.pixel(at);
                SCOPED_TRACE(testing::Message() << png << " at " << at.x() << "," << at.y() << ": "
                                                << std::hex << got << " against " << want);
                ASSERT_NE(want, kWhite);
                EXPECT_LE(std::abs(qRed(got) - qRed(want)), 2);
                EXPECT_LE(std::abs(qGreen(got) - qGreen(want)), 2);
                EXPECT_LE(std::abs(qBlue(got) - qBlue(want)), 2);
            }
    }
}

struct Stroke {
    QString element;
    double a, b, c, d; // circle: cx, cy, r; line: x1, y1, x2, y2
    QString colour;
    double width;
};

std::vector<Stroke> strokesOf(const QByteArray& svg, QXmlStreamAttributes& root, QString& background)
{
    std::vector<Stroke> strokes;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes at = xml.attributes();
        const auto number = [&](const char* name) { return at.value(QLatin1String(name)).toDouble(); };
        if (xml.name() == u"svg")
            root = at;
        else if (xml.name() == u"rect" && at.hasAttribute("fill"))
            background = at.value("fill").toString();
        else if (xml.name() == u"circle")
            strokes.push_back({"circle", number("cx"), number("cy"), number("r"), 0, at.value("stroke").toString(),
                               number("stroke-width")});
        else if (xml.name() == u"line")
            strokes.push_back({"line", number("x1"), number("y1"), number("x2"), number("y2"),
                               at.value("stroke").toString(), number("stroke-width")});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return strokes;
}

TEST(Svg, StartPatternHasItsRingsInStrokeOrder)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("start.SVG");
    ASSERT_TRUE(writePicture({.raster = {}, .scene = Scene{}}, file).ok);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamAttributes root;
    QString background;
    const std::vector<Stroke> strokes = strokesOf(in.readAll(), root, background);

    // On paper at 96 logical pixels per inch.
    EXPECT_EQ(root.value("width"), u"169.333333mm");
    EXPECT_EQ(root.value("height"), u"158.75mm");
    EXPECT_EQ(root.value("viewBox"), u"0 0 640 600");
    EXPECT_EQ(background, u"#FFFFFF");
    ASSERT_GT(strokes.size(), 20u);
    // Blue rings about the centre, red ones 100 to the right, taking turns
    // (the outermost red ones alone: the blue ones of their size miss the
    // frame), 26 apart with strokes 13 wide, from the outside in; all of
    // them reach the frame.
    const std::size_t rings = strokes.size() - 2;
    for (std::size_t i = 0; i < rings; ++i) {
        const Stroke& s = strokes[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(s.element, u"circle");
        EXPECT_EQ(s.width, 13);
        const bool blue = s.colour == u"#0000FF";
        EXPECT_EQ(s.a, blue ? 320 : 420);
        EXPECT_EQ(s.b, 300);
        EXPECT_GT(s.c, 0);
        EXPECT_EQ(std::fmod(s.c, 26), 0);
        EXPECT_LE(s.c - 6.5, std::hypot(std::max(s.a, 640 - s.a), 300));
        if (i > 0) {
            EXPECT_GE(strokes[i - 1].c, s.c);
        }
        if (i > 0 && strokes[i - 1].c == s.c) {
            EXPECT_NE(strokes[i - 1].colour, s.colour);
        }
    }
    // Last the rings of radius 0, blue then red: each the dot 13 wide that
    // the screen shows, as a ring of radius 3.25 stroked 6.5 wide.
    for (std::size_t i = rings; i < strokes.size(); ++i) {
        const Stroke& s = strokes[i];
        SCOPED_TRACE(i);
        const bool blue = i == rings;
        EXPECT_EQ(s.element, u"circle");
        EXPECT_EQ(s.colour, blue ? u"#0000FF" : u"#FF0000");
        EXPECT_EQ(s.a, blue ? 320 : 420);
        EXPECT_EQ(s.b, 300);
        EXPECT_EQ(s.c, 3.25);
        EXPECT_EQ(s.width, 6.5);
    }
}

TEST(Svg, WorkedExampleTwoHasItsLinesCutToTheFrame)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("two.svg");
    ASSERT_TRUE(writePicture({.raster = {}, .scene = workedExampleTwoScene()}, file).ok);
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QXmlStreamAttributes root;
    QString background;
    const std::vector<Stroke> strokes = strokesOf(in.readAll(), root, background);
    int lines = 0, circles = 0;
    for (const Stroke& s : strokes) {
        if (s.element == u"line") {
            ++lines;
            EXPECT_EQ(s.colour, u"#FF0000");
            const double half = s.width / 2 + 0.001;
            for (const double x : {s.a, s.c})
                EXPECT_TRUE(x >= -half && x <= 640 + half) << x;
            for (const double y : {s.b, s.d})
                EXPECT_TRUE(y >= -half && y <= 600 + half) << y;
        } else {
            ++circles;
            EXPECT_EQ(s.colour, u"#0000FF");
        }
    }
    EXPECT_GT(lines, 10);
    EXPECT_GT(circles, 10);
}

// What an SVG of the start pattern holds, by element and colour: a layer
// alone holds only its family's members and no background; a family hidden
// by its colour's opacity 0 leaves no element; the marks are four crosses.
TEST(Svg, HoldsOnlyTheFamiliesThatShowAndTheMarks)
{
    Scene hidden;
    hidden.first.color = 0x00FF0000;
    struct Counted {
        int red, blue, black;
        bool background;
    };
    const struct {
        const char* name;
        Scene scene;
        Layer layer;
        bool marks;
        Counted counted;
    } cases[] = {
        {"both", Scene{}, Layer::Both, false, {21, 18, 0, true}},
        {"first alone", Scene{}, Layer::First, false, {21, 0, 0, false}},
        {"second alone", Scene{}, Layer::Second, false, {0, 18, 0, false}},
        {"first hidden", hidden, Layer::Both, false, {0, 18, 0, true}},
        {"hidden alone", hidden, Layer::First, true, {0, 0, 8, false}},
        {"both with marks", Scene{}, Layer::Both, true, {21, 18, 8, true}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath("sheet.svg");
        ASSERT_TRUE(writePicture({.raster = {}, .scene = c.scene, .layer = c.layer, .marks = c.marks}, file).ok);
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QXmlStreamAttributes root;
        QString background;
        Counted counted{0, 0, 0, false};
        for (const Stroke& stroke : strokesOf(in.readAll(), root, background)) {
            const bool mark = stroke.element == u"line" && stroke.colour == u"#000000";
            counted.red += stroke.colour == u"#FF0000";
            counted.blue += stroke.colour == u"#0000FF";
            counted.black += mark;
            // 6 mm across, 0.2 mm wide at 96 dpi.
            if (mark) {
                EXPECT_NEAR(std::hypot(stroke.c - stroke.a, stroke.d - stroke.b), 6 * kPixelsPerMmAt96Dpi, 0.01);
                EXPECT_NEAR(stroke.width, 0.2 * kPixelsPerMmAt96Dpi, 0.001);
            }
        }
        counted.background = !background.isEmpty();
        EXPECT_EQ(counted.red, c.counted.red);
        EXPECT_EQ(counted.blue, c.counted.blue);
        EXPECT_EQ(counted.black, c.counted.black);
        EXPECT_EQ(counted.background, c.counted.background);
    }
}

} // namespace
