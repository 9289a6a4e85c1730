// Files for pen plotters and cutters: the pen's passes, the cut at the
// drawing area's edge, the layers, and the refusals.
#include "carriedscene.h"
#include "patternexamples.h"
#include "penpaths.h"
#include "pentravel.h"
#include "resolution.h"
#include "vectorwriters.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using namespace ondula::render;
using namespace ondula::output;

namespace {

PenPath circle(double cx, double cy, double r, int n = 720)
{
    PenPath path{{}, true};
    for (int i = 0; i < n; ++i)
        path.points.push_back({cx + r * std::cos(2 * std::numbers::pi * i / n), cy + r * std::sin(2 * std::numbers::pi * i / n)});
    return path;
}

bool inside(const Point2& p, double width, double height, double slack)
{
    return p.x >= -slack && p.x <= width + slack && p.y >= -slack && p.y <= height + slack;
}

} // namespace

TEST(PenPasses, FewestPassesAPenApartHalfAPenInsideTheEdges)
{
    struct Case {
        double width, pen;
        std::size_t passes;
    };
    for (const Case c : {Case{0.2, 0.3, 1}, Case{0.3, 0.3, 1}, Case{0.6, 0.3, 2}, Case{0.9, 0.3, 3}, Case{1.0, 0.3, 4},
                         Case{13, 1.1338, 12}}) {
        SCOPED_TRACE(testing::Message() << c.width << " with a pen of " << c.pen);
        const std::vector<double> offsets = passOffsets(c.width, c.pen);
        ASSERT_EQ(offsets.size(), c.passes);
        if (c.passes == 1) {
            EXPECT_EQ(offsets[0], 0);
            continue;
        }
        EXPECT_NEAR(offsets.front(), -(c.width - c.pen) / 2, 1e-12);
        EXPECT_NEAR(offsets.back(), (c.width - c.pen) / 2, 1e-12);
        for (std::size_t i = 1; i < offsets.size(); ++i)
            EXPECT_LE(offsets[i] - offsets[i - 1], c.pen + 1e-12);
        // One pass fewer would leave a gap wider than the pen.
        EXPECT_GT((c.width - c.pen) / double(c.passes - 2), c.pen);
    }
}

TEST(PenClip, RingsBecomeTheArcsInsideTheArea)
{
    // Wholly inside: one closed path, as it was.
    const std::vector<PenPath> whole = clipToArea(circle(50, 50, 20), 100, 100);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0].closed);

    // Over the right edge, starting inside: one open arc, however the
    // polygon's first point fell.
    const std::vector<PenPath> right = clipToArea(circle(90, 50, 20), 100, 100);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_FALSE(right[0].closed);
    EXPECT_NEAR(right[0].points.front().x, 100, 1e-9);
    EXPECT_NEAR(right[0].points.back().x, 100, 1e-9);

    // Over two opposite edges: two arcs. Far outside: nothing.
    EXPECT_EQ(clipToArea(circle(50, 50, 55), 100, 40).size(), 2u);
    EXPECT_TRUE(clipToArea(circle(500, 50, 20), 100, 100).empty());

    for (const PenPath& piece : clipToArea(circle(0, 0, 70), 100, 60))
        for (const Point2& p : piece.points)
            EXPECT_TRUE(inside(p, 100, 60, 1e-9)) << p.x << ", " << p.y;
}

namespace {

// Closed kinds stroked, open ones offset, and bands of varying width filled.
PatternSettings kinds(Figure first, Figure second)
{
    PatternSettings s = startSettings();
    s.first.figure = first;
    s.second.figure = second;
    return s;
}

} // namespace

TEST(PenLayers, EveryFamilyAndTheMarksInsideTheArea)
{
    for (const PatternSettings& pattern : {startSettings(), workedExampleTwo(), kinds(Figure::Squares, Figure::Radial),
                                           kinds(Figure::Spiral, Figure::ZonePlate), kinds(Figure::Hexagons, Figure::Lines)}) {
        SCOPED_TRACE(int(pattern.first.figure));
        std::vector<PenLayer> layers;
        QString error;
        ASSERT_TRUE(penLayersOf(pattern, {kLogicalDpi, true, 0.3}, layers, error)) << error.toStdString();
        ASSERT_EQ(layers.size(), 3u);
        EXPECT_EQ(layers[0].label, QStringLiteral("1 曲線1"));
        EXPECT_EQ(layers[1].label, QStringLiteral("2 曲線2"));
        EXPECT_EQ(layers[2].label, QStringLiteral("3 トンボ"));
        EXPECT_EQ(layers[0].color, pattern.first.color);
        for (const PenLayer& layer : layers) {
            EXPECT_FALSE(layer.paths.empty()) << layer.label.toStdString();
            for (const PenPath& path : layer.paths)
                for (const Point2& p : path.points)
                    ASSERT_TRUE(inside(p, pattern.width, pattern.height, 1e-3)) << p.x << ", " << p.y;
        }
    }
    // A family alone is one layer.
    PatternSettings alone = startSettings();
    alone.layer = Layer::Second;
    std::vector<PenLayer> layers;
    QString error;
    ASSERT_TRUE(penLayersOf(alone, {kLogicalDpi, false, 0.3}, layers, error));
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].label, QStringLiteral("2 曲線2"));
}

TEST(PenLayers, ThePassesFillTheMembersWidth)
{
    // Start rings are 13 px wide; a 1 mm pen (3.78 px) needs four passes:
    // every ring that shows whole is four concentric circles.
    PatternSettings pattern = startSettings();
    pattern.layer = Layer::Second;
    std::vector<PenLayer> layers;
    QString error;
    ASSERT_TRUE(penLayersOf(pattern, {kLogicalDpi, false, 1.0}, layers, error));
    const double pen = 96 / 25.4;
    std::vector<double> radii; // of the ring of radius 26
    for (const PenPath& path : layers[0].paths) {
        const double r = std::hypot(path.points[0].x - 320, path.points[0].y - 300);
        if (path.closed && std::abs(r - 26) < 6.5)
            radii.push_back(r);
    }
    std::sort(radii.begin(), radii.end());
    ASSERT_EQ(radii.size(), 4u);
    EXPECT_NEAR(radii.front(), 26 - (13 - pen) / 2, 0.01);
    EXPECT_NEAR(radii.back(), 26 + (13 - pen) / 2, 0.01);
    for (std::size_t i = 1; i < radii.size(); ++i)
        EXPECT_LE(radii[i] - radii[i - 1], pen + 0.01);
}

TEST(PenLayers, RefusesPensThatCannotDrawIt)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const double pen : {0.0, -0.3, nan, inf, 7.0}) { // the start scene's spacing is 6.9 mm
        SCOPED_TRACE(pen);
        std::vector<PenLayer> layers;
        QString error;
        EXPECT_FALSE(penLayersOf(startSettings(), {kLogicalDpi, false, pen}, layers, error));
        EXPECT_TRUE(error.contains(QStringLiteral("ペン幅"))) << error.toStdString();
    }
    // Thick lines over a poster with a pen a thousandth of a millimetre
    // wide: millions of passes, refused before any is drawn.
    PatternSettings poster = startSettings();
    poster.first.figure = poster.second.figure = Figure::Lines;
    poster.spacing = 46;
    poster.thickness = 0.9f;
    poster.width = poster.height = 20000;
    std::vector<PenLayer> layers;
    QString error;
    EXPECT_FALSE(penLayersOf(poster, {kLogicalDpi, false, 0.001}, layers, error));
    EXPECT_TRUE(layers.empty());
    EXPECT_TRUE(error.contains(QStringLiteral("点を超え"))) << error.toStdString();
}

TEST(PlotterSvg, LayersOfUnfilledPathsInMillimetresWithNoClip)
{
    PatternSettings pattern = startSettings();
    const Paper paper{192, true, 0.3}; // half the size: 84.666 mm across
    QByteArray svg;
    QString error;
    ASSERT_TRUE(encodePlotterSvg(pattern, "{}", svg, error, paper)) << error.toStdString();
    EXPECT_FALSE(svg.contains("clip"));
    QXmlStreamReader xml(svg);
    QStringList labels;
    int paths = 0;
    double widthMm = 0, heightMm = 0;
    const double slack = 0.15; // half the pen
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"svg") {
            EXPECT_TRUE(a.value("width").endsWith(u"mm"));
            widthMm = a.value("width").chopped(2).toDouble();
            heightMm = a.value("height").chopped(2).toDouble();
            const QStringList box = a.value("viewBox").toString().split(u' ');
            ASSERT_EQ(box.size(), 4);
            EXPECT_EQ(box[2].toDouble(), widthMm);
            EXPECT_EQ(box[3].toDouble(), heightMm);
        } else if (xml.name() == u"g") {
            EXPECT_EQ(a.value("inkscape:groupmode"), u"layer");
            EXPECT_EQ(a.value("stroke-width"), u"0.3");
            labels << a.value("inkscape:label").toString();
        } else if (xml.name() == u"path") {
            ++paths;
            EXPECT_EQ(a.value("fill"), u"none");
            static const QRegularExpression number(QStringLiteral("-?[0-9.]+"));
            QList<double> xy;
            for (const QRegularExpressionMatch& m : number.globalMatch(a.value("d").toString()))
                xy << m.captured().toDouble();
            for (qsizetype i = 0; i + 1 < xy.size(); i += 2)
                ASSERT_TRUE(xy[i] >= -slack && xy[i] <= widthMm + slack && xy[i + 1] >= -slack
                            && xy[i + 1] <= heightMm + slack)
                    << xy[i] << ", " << xy[i + 1];
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_NEAR(widthMm, 640 / 192.0 * 25.4, 1e-5);
    EXPECT_EQ(labels, (QStringList{"1 曲線1", "2 曲線2", "3 トンボ"}));
    EXPECT_GT(paths, 100);
}

TEST(PenTravel, TheOrderKeepsThePenUpTravelShort)
{
    for (const PatternSettings& pattern : {startSettings(), workedExampleTwo()}) {
        std::vector<PenLayer> drawn;
        QString error;
        ASSERT_TRUE(penLayersOf(pattern, {kLogicalDpi, true, 0.3}, drawn, error));
        std::vector<PenLayer> ordered = drawn, again = drawn;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            orderForLittleTravel(ordered[i].paths);
            orderForLittleTravel(again[i].paths);
            ASSERT_EQ(ordered[i].paths.size(), drawn[i].paths.size());
            for (std::size_t k = 0; k < ordered[i].paths.size(); ++k) // the same every run
                ASSERT_EQ(ordered[i].paths[k].points.front().x, again[i].paths[k].points.front().x);
        }
        const PenLengths before = penLengths(drawn), after = penLengths(ordered);
        EXPECT_NEAR(after.down, before.down, 1e-6 * before.down); // the same paths, only reordered
        EXPECT_LE(after.up, before.up);
        if (pattern.first.figure == Figure::Rings) {
            EXPECT_LE(after.up, 0.7 * before.up) << before.up << " → " << after.up;
        }
    }
}

TEST(PenTravel, TheFileSaysItsLengths)
{
    QByteArray svg;
    QString error;
    const Paper paper{kLogicalDpi, false, 0.3};
    ASSERT_TRUE(encodePlotterSvg(startSettings(), {}, svg, error, paper));
    static const QRegularExpression note(QStringLiteral("<desc>ペンを下ろして描く長さ ([0-9.]+) mm、ペンを上げて動く長さ ([0-9.]+) mm</desc>"));
    const QRegularExpressionMatch m = note.match(QString::fromUtf8(svg));
    ASSERT_TRUE(m.hasMatch()) << svg.left(600).toStdString();
    std::vector<PenLayer> layers;
    ASSERT_TRUE(plotterLayersOf(startSettings(), paper, layers, error));
    const PenLengths lengths = penLengths(layers);
    EXPECT_NEAR(m.captured(1).toDouble(), lengths.down / paper.pixelsPerMm(), 0.05);
    EXPECT_NEAR(m.captured(2).toDouble(), lengths.up / paper.pixelsPerMm(), 0.05);
    EXPECT_GT(m.captured(2).toDouble(), 0);
}

TEST(Hpgl, PlotterUnitsAPenPerFamilyAndTheSceneInAComment)
{
    const QByteArray scene = "{\"ondula\": 1, \"note\": \"a quote \\\" and a semicolon ; é\"}";
    QByteArray hpgl;
    QString error;
    const Paper paper{kLogicalDpi, false, 0.3};
    ASSERT_TRUE(encodeHpgl(startSettings(), scene, hpgl, error, paper)) << error.toStdString();
    // 640 × 600 logical pixels at 96 dpi: 169.33 × 158.75 mm, 40 units each.
    EXPECT_TRUE(hpgl.startsWith("IN;\nIP0,0,6773,6350;\nCO\"ondula-scene "));
    const CarriedReading carried = readCarriedScene(hpgl);
    EXPECT_EQ(carried.found, Carried::Scene);
    EXPECT_EQ(carried.text, scene);
    // The comment is one instruction: nothing in it ends a string or an instruction.
    const qsizetype commentEnd = hpgl.indexOf("\";\n");
    EXPECT_EQ(hpgl.lastIndexOf('"', commentEnd - 1), hpgl.indexOf("CO\"") + 2);
    EXPECT_LT(hpgl.indexOf("SP1;"), hpgl.indexOf("SP2;"));
    EXPECT_TRUE(hpgl.endsWith("PU;SP0;\n"));
    static const QRegularExpression move(QStringLiteral("P[UD]([0-9,-]*);"));
    int instructions = 0;
    for (const QRegularExpressionMatch& m : move.globalMatch(QString::fromLatin1(hpgl))) {
        const QStringList numbers = m.captured(1).split(u',', Qt::SkipEmptyParts);
        ASSERT_EQ(numbers.size() % 2, 0);
        for (qsizetype i = 0; i < numbers.size(); i += 2) {
            // Within half the pen (6 units) of the page.
            EXPECT_GE(numbers[i].toInt(), -6);
            EXPECT_LE(numbers[i].toInt(), 6773 + 6);
            EXPECT_GE(numbers[i + 1].toInt(), -6);
            EXPECT_LE(numbers[i + 1].toInt(), 6350 + 6);
        }
        ++instructions;
    }
    EXPECT_GT(instructions, 1000);
}
