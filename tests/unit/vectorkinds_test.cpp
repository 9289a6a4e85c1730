// Every figure kind in SVG, PDF and EPS: one element per member, in the
// drawing order, and what independent renderers make of each file at twice
// its size against our own pictures of the same pattern.
#include "family.h"
#include "imagedifference.h"
#include "outsideprogram.h"
#include "patternexamples.h"
#include "picture.h"
#include "qpaintercanvas.h"
#include "testpool.h"
#include "vectorwriters.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

using namespace ondula::render;
using namespace ondula::output;

namespace {

struct KindFile {
    const char* name;
    PatternSettings pattern;
};

void PrintTo(const KindFile& c, std::ostream* os) { *os << c.name; }

// Both families of one kind in 160 × 120, the first moved and turned, at
// a spacing coarse enough that every renderer's edges fall alike.
PatternSettings bothOf(Figure figure, float thickness = 0.5f)
{
    PatternSettings s = startSettings();
    s.width = 160;
    s.height = 120;
    s.spacing = 16;
    s.ratio = 0.4f;
    s.thickness = thickness;
    s.first.figure = s.second.figure = figure;
    s.first.dx = 23;
    s.first.dy = -11;
    s.first.turn = 0.35f;
    s.crossing = 2;
    return s;
}

const KindFile kKindFiles[] = {
    {"radial", bothOf(Figure::Radial)},
    {"spiral", bothOf(Figure::Spiral)},
    {"zoneplate", bothOf(Figure::ZonePlate, 0.9f)},
    {"squares", bothOf(Figure::Squares)},
    {"hexagons", bothOf(Figure::Hexagons, 0.1f)},
    {"squares over a zone plate, translucent", [] {
         PatternSettings s = bothOf(Figure::Squares, 0.7f);
         s.second.figure = Figure::ZonePlate;
         s.first.color = 0xA0FF0000;
         s.second.color = 0x800000FF;
         return s;
     }()},
    {"rings and turned lines over the whole area", [] {
         PatternSettings s = bothOf(Figure::Lines);
         s.second.figure = Figure::Rings;
         s.wholeArea = true;
         return s;
     }()},
};

// A picture at twice the pattern's size through the painter, whose paths
// are Qt's own: nothing of our file writers or of cairo in it.
QImage painted(const PatternSettings& s)
{
    QImage image(int(s.width) * 2, int(s.height) * 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter painter(&image);
    painter.scale(2, 2);
    QPainterCanvas canvas(painter);
    composePattern(canvas, s);
    return image;
}

QImage onWhite(const QImage& picture)
{
    QImage flat(picture.size(), QImage::Format_ARGB32_Premultiplied);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, picture);
    return flat;
}

QImage read(const QString& png) { return QImage(png).convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// Mean absolute error under 0.01 of the full scale, on the worst channel.
constexpr double kExact = 0.01 * 255;

class KindInFiles : public testing::TestWithParam<KindFile> {
protected:
    QString write(const char* name, bool (*encode)(const PatternSettings&, const QByteArray&, QByteArray&, QString&,
                                                   const Paper&))
    {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(encode(GetParam().pattern, {}, bytes, error, {})) << error.toStdString();
        const QString path = dir.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // The file's picture against the painter's, and against the program's
    // own raster picture where its engine draws this kind.
    void expectLikeOurPictures(const QImage& rendered, bool onPaper)
    {
        const PatternSettings& s = GetParam().pattern;
        ASSERT_EQ(rendered.size(), QSize(int(s.width) * 2, int(s.height) * 2));
        const auto reference = [onPaper](const QImage& image) { return onPaper ? onWhite(image) : image; };
        EXPECT_LT(differenceBetween(rendered, reference(painted(s))).worstMean(), kExact);
        QImage raster(rendered.size(), QImage::Format_ARGB32_Premultiplied);
        try {
            drawBand(testPool(), s, 2, raster, 0);
        } catch (const std::logic_error& notYet) {
            std::cout << GetParam().name << ": no raster picture to hold the file against (" << notYet.what() << ")\n";
            return;
        }
        EXPECT_LT(differenceBetween(rendered, reference(raster)).worstMean(), kExact);
    }

    QTemporaryDir dir;
};

TEST_P(KindInFiles, SvgRenderedByLibrsvgAtTwiceItsSize)
{
    const QString svg = write("kind.svg", encodeSvg), png = dir.filePath("svg.png");
    outputOf("rsvg-convert", {"-z", "2", "-o", png, svg});
    expectLikeOurPictures(read(png), false);
}

TEST_P(KindInFiles, PdfRenderedByPopplerAtTwiceItsSize)
{
    const QString pdf = write("kind.pdf", encodePdf), stem = dir.filePath("pdf");
    outputOf("pdftocairo", {"-r", "192", "-png", "-singlefile", pdf, stem});
    expectLikeOurPictures(read(stem + ".png"), true);
}

// Ghostscript makes the EPS a PDF of the same paths, which Poppler draws.
TEST_P(KindInFiles, EpsThroughGhostscriptAtTwiceItsSize)
{
    const QString eps = write("kind.eps", encodeEps), pdf = dir.filePath("eps.pdf"), stem = dir.filePath("eps");
    outputOf("ps2pdf", {"-dEPSCrop", eps, pdf});
    outputOf("pdftocairo", {"-r", "192", "-png", "-singlefile", pdf, stem});
    expectLikeOurPictures(read(stem + ".png"), true);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindInFiles, testing::ValuesIn(kKindFiles));

} // namespace

namespace {

// One element per member: the zone plates' members are exactly those whose
// bands cross the area, each one filled <path>.
TEST(VectorKinds, SvgHoldsAPathPerMember)
{
    const PatternSettings s = bothOf(Figure::ZonePlate);
    QByteArray svg;
    QString error;
    ASSERT_TRUE(encodeSvg(s, {}, svg, error));
    const FamilyPair pair = familiesOf(s);
    EXPECT_EQ(svg.count("<path "), pair.first.members().count() + pair.second.members().count());
    EXPECT_EQ(svg.count("fill-rule=\"evenodd\""), svg.count("<path "));
}

// A zone plate at the finest spacing over a poster's drawing area has
// millions of members: every vector format says so before drawing any.
TEST(VectorKinds, AFileOfMillionsOfMembersIsRefusedBeforeItIsDrawn)
{
    PatternSettings s = bothOf(Figure::ZonePlate);
    s.width = s.height = 32768;
    s.spacing = 6;
    for (const auto encode : {encodeSvg, encodePdf, encodeEps}) {
        QByteArray bytes;
        QString error;
        EXPECT_FALSE(encode(s, {}, bytes, error, {}));
        EXPECT_TRUE(bytes.isEmpty());
        EXPECT_TRUE(error.contains(QStringLiteral("ベクター形式"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::number(kMostVectorMembers))) << error.toStdString();
    }
}

} // namespace
