// Files for pen plotters and cutters: the pen's passes, the cut at the
// drawing area's edge, the layers, and the refusals.
#include "carriedscene.h"
#include "patternexamples.h"
#include "penpaths.h"
#include "pentravel.h"
#include "resolution.h"
#include "vectorwriters.h"

#include <QImage>
#include <QPainter>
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
    // Posters: thick lines with a pen a thousandth of a millimetre wide,
    // a zone plate's or a radial grating's filled members with a fine pen:
    // millions of passes, refused before any is drawn; and a million
    // members, which no plotter's file takes.
    const struct {
        Figure figure;
        float spacing;
        double penMm;
        const char* says;
    } posters[] = {
        {Figure::Lines, 46, 0.001, "点を超え"},
        {Figure::ZonePlate, 46, 0.01, "点を超え"},
        {Figure::Radial, 46, 0.001, "点を超え"},
        {Figure::ZonePlate, 6, 0.3, "1000000 本を超えます"},
    };
    for (const auto& c : posters) {
        SCOPED_TRACE(c.says);
        PatternSettings poster = startSettings();
        poster.first.figure = poster.second.figure = c.figure;
        poster.spacing = c.spacing;
        poster.thickness = 0.9f;
        poster.width = poster.height = 20000;
        std::vector<PenLayer> layers{PenLayer{}};
        QString error;
        EXPECT_FALSE(penLayersOf(poster, {kLogicalDpi, false, c.penMm}, layers, error));
        EXPECT_TRUE(layers.empty());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
    }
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

namespace {

// The passes of the first family alone, drawn as the pen draws them.
QImage penPicture(const PatternSettings& pattern, double pen, const std::vector<PenLayer>& layers)
{
    QImage picture(int(pattern.width), int(pattern.height), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::black, pen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const PenPath& path : layers.at(0).paths) {
        QPolygonF polygon;
        for (const Point2& p : path.points)
            polygon << QPointF(p.x, p.y);
        if (path.closed)
            painter.drawPolygon(polygon);
        else
            painter.drawPolyline(polygon);
    }
    return picture;
}

// How far `p` lies from the nearest of the layer's passes.
double distanceToPasses(const PenLayer& layer, Point2 p)
{
    double nearest = HUGE_VAL;
    for (const PenPath& path : layer.paths) {
        const std::size_t n = path.points.size(), edges = path.closed ? n : n - 1;
        for (std::size_t i = 0; i < std::max<std::size_t>(edges, 1); ++i) {
            const Point2 a = path.points[i], b = path.points[(i + 1) % n];
            const double dx = b.x - a.x, dy = b.y - a.y, length = dx * dx + dy * dy;
            const double along = length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0;
            nearest = std::min(nearest, std::hypot(p.x - a.x - along * dx, p.y - a.y - along * dy));
        }
    }
    return nearest;
}

} // namespace

// A filled member wider than the pen (a radial grating's sector, a zone
// plate's ring, the middle square or hexagon) is covered by passes that lie
// inside it: every pixel well inside a member is inked, and no pass strays
// out of its member.
TEST(PenLayers, FilledMembersAreCoveredByPassesInsideThem)
{
    for (const Figure figure : {Figure::Radial, Figure::ZonePlate, Figure::Squares, Figure::Hexagons}) {
        SCOPED_TRACE(int(figure));
        PatternSettings pattern = startSettings();
        pattern.first.figure = figure;
        pattern.layer = Layer::First;
        pattern.spacing = figure == Figure::Squares || figure == Figure::Hexagons ? 120 : 26;
        pattern.thickness = 0.7f;
        const Paper paper{kLogicalDpi, false, 0.5};
        const double pen = 0.5 * paper.pixelsPerMm();
        std::vector<PenLayer> layers;
        QString error;
        ASSERT_TRUE(penLayersOf(pattern, paper, layers, error)) << error.toStdString();
        const Family family = familiesOf(pattern).first;
        const double t = family.fraction;
        for (const PenPath& path : layers[0].paths)
            for (const Point2& p : path.points) {
                const double phi = family.index(p.x, p.y);
                // the middle square and hexagon alone are filled
                if (figure == Figure::Squares || figure == Figure::Hexagons) {
                    if (phi < 0.5) {
                        ASSERT_LE(phi, t / 2 + 1e-6) << p.x << ", " << p.y;
                    }
                } else {
                    ASSERT_LE(std::abs(phi - std::nearbyint(phi)), t / 2 + 1e-6) << p.x << ", " << p.y;
                }
            }
        const QImage inked = penPicture(pattern, pen, layers);
        // Inside a corner of passes a pen apart (a polygon's, or where a
        // sector's V's meet its middle line) a sliver is left: beside a
        // square's, up to (√2/(1 + √2) − 1/2) ≈ 0.086 of the pen.
        const double reach = pen / 2 + 0.09 * pen;
        int inside = 0, bare = 0;
        // Passes are cut at the drawing area's edge: half a pen inside it,
        // one that lies just beyond would have inked.
        const int edge = int(std::ceil(pen / 2));
        for (int y = edge; y < inked.height() - edge; ++y)
            for (int x = edge; x < inked.width() - edge; ++x) {
                double gx, gy;
                const double phi = family.index(x + 0.5, y + 0.5, gx, gy);
                const double n = std::nearbyint(phi);
                if (figure != Figure::Radial && figure != Figure::ZonePlate && n != 0)
                    continue;
                // More than a pixel inside the member, and where its
                // family lies a pen apart.
                const double local = 1 / std::hypot(gx, gy);
                const double r = std::hypot(x + 0.5 - family.frame.x, y + 0.5 - family.frame.y);
                if ((t / 2 - std::abs(phi - n)) * local < 1.5 || local < pen || r < 2 * pen)
                    continue;
                ++inside;
                // Where the pen's edges only touch, the picture may leave a
                // pixel out: measured then.
                if (qGray(inked.pixel(x, y)) > 128 && distanceToPasses(layers[0], {x + 0.5, y + 0.5}) > reach)
                    ++bare;
            }
        EXPECT_GT(inside, 1000);
        EXPECT_EQ(bare, 0) << "of " << inside;
    }
}

// Where a family's spacing changes across the picture, the pen is judged
// by the spacing where its members lie: refused only where it is wider
// than the spacing everywhere in the drawing area, and the part it leaves
// out is said in the file's note.
TEST(PenLayers, APenIsJudgedByTheSpacingWhereTheMembersLie)
{
    const struct {
        Figure figure;
        double penMm;
        bool drawn;
        const char* says; // in the note, or in the refusal
    } cases[] = {
        // Sectors 6.9 mm apart 160 px from the hub and 19 mm at the far corner.
        {Figure::Radial, 8, true, "曲線1 は中心から"},
        {Figure::Radial, 25, false, "ペン幅 25 mm が曲線1の間隔"},
        // Rings 1.6 mm apart at the far corner, wider towards the middle.
        {Figure::ZonePlate, 2, true, "より外側を描いていません"},
        {Figure::ZonePlate, 0.3, true, ""},
        // An evenly spaced family: its spacing, 6.9 mm.
        {Figure::Rings, 7, false, "ペン幅 7 mm が曲線1の間隔 6.88 mm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        PatternSettings pattern = startSettings();
        pattern.first.figure = c.figure;
        pattern.layer = Layer::First;
        const Paper paper{kLogicalDpi, false, c.penMm};
        std::vector<PenLayer> layers;
        QString error;
        ASSERT_EQ(penLayersOf(pattern, paper, layers, error), c.drawn) << error.toStdString();
        if (!c.drawn) {
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
            continue;
        }
        EXPECT_FALSE(layers.at(0).paths.empty());
        QByteArray svg;
        ASSERT_TRUE(encodePlotterSvg(pattern, {}, svg, error, paper));
        const QString note = penOmissions(pattern, paper);
        EXPECT_EQ(note.isEmpty(), !*c.says);
        EXPECT_TRUE(note.contains(QString::fromUtf8(c.says))) << note.toStdString();
        EXPECT_EQ(svg.contains(note.toUtf8()), true);
    }
}

// Every figure kind, in both files, at a pen far wider than the start's:
// no coordinate lies outside the drawing area by more than half the pen.
TEST(PlotterFiles, NothingLiesOutsideTheAreaByMoreThanHalfAPen)
{
    const Paper paper{kLogicalDpi, true, 1.0};
    const double widthMm = 640 / paper.pixelsPerMm(), heightMm = 600 / paper.pixelsPerMm(), half = 0.5;
    for (const auto& [first, second] : {std::pair{Figure::Radial, Figure::ZonePlate}, {Figure::Squares, Figure::Hexagons},
                                        {Figure::Spiral, Figure::Waves}, {Figure::Lines, Figure::Rings}}) {
        SCOPED_TRACE(int(first));
        PatternSettings pattern = kinds(first, second);
        pattern.first.turn = 0.4f;
        pattern.wholeArea = true;
        QByteArray svg, hpgl;
        QString error;
        ASSERT_TRUE(encodePlotterSvg(pattern, {}, svg, error, paper)) << error.toStdString();
        ASSERT_TRUE(encodeHpgl(pattern, {}, hpgl, error, paper)) << error.toStdString();
        static const QRegularExpression data(QStringLiteral(" d=\"([^\"]*)\""));
        static const QRegularExpression number(QStringLiteral("-?[0-9.]+"));
        std::size_t coordinates = 0;
        for (const QRegularExpressionMatch& d : data.globalMatch(QString::fromUtf8(svg))) {
            QList<double> xy;
            for (const QRegularExpressionMatch& m : number.globalMatch(d.captured(1)))
                xy << m.captured().toDouble();
            for (qsizetype i = 0; i + 1 < xy.size(); i += 2, ++coordinates)
                ASSERT_TRUE(inside({xy[i], xy[i + 1]}, widthMm, heightMm, half)) << xy[i] << ", " << xy[i + 1];
        }
        EXPECT_GT(coordinates, 200u);
        static const QRegularExpression move(QStringLiteral("P[UD]([0-9,-]*);"));
        for (const QRegularExpressionMatch& m : move.globalMatch(QString::fromLatin1(hpgl))) {
            const QStringList numbers = m.captured(1).split(u',', Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
                ASSERT_TRUE(inside({numbers[i].toDouble() / 40, numbers[i + 1].toDouble() / 40}, widthMm, heightMm, half))
                    << numbers[i].toStdString() << ", " << numbers[i + 1].toStdString();
        }
    }
}
