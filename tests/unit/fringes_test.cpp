#include "figurekinds.h"
#include "fringekinds.h"
#include "fringelines.h"
#include "fringekinds.h"
#include "fringes.h"
#include "picture.h"

#include "numbers.h"
#include "patternexamples.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <set>
#include <unordered_map>

using namespace ondula::render;

namespace {

constexpr double kTurn = 2 * M_PI;

// Each kind's index from the definition of its members, in the family's own
// frame (u, v), apart from the model under test.
double indexOf(Figure figure, double u, double v, double spacing)
{
    const double r = std::hypot(u, v);
    const double theta = std::atan2(v, u) < 0 ? std::atan2(v, u) + kTurn : std::atan2(v, u);
    switch (figure) {
    case Figure::Rings:
        return r / spacing;
    case Figure::Lines:
        return u / spacing;
    case Figure::Radial:
        return theta * std::max(4.0, std::nearbyint(kTurn * 160 / spacing)) / kTurn;
    case Figure::Spiral:
        return r / spacing - theta / kTurn;
    case Figure::ZonePlate:
        return r * r / (8 * spacing * spacing);
    case Figure::Squares:
        return std::max(std::abs(u), std::abs(v)) / spacing;
    case Figure::Hexagons: {
        double most = 0;
        for (double normal : {M_PI / 6, M_PI / 2, 5 * M_PI / 6})
            most = std::max(most, std::abs(u * std::cos(normal) + v * std::sin(normal)));
        return most / spacing;
    }
    case Figure::Waves:
        return v / spacing - std::sin(M_PI * u / (4 * spacing));
    }
    return NAN;
}

// The first family's centre, from where composePattern puts it.
TPointF firstCentreOf(const PatternSettings& s)
{
    const double turn = s.first.turn;
    return {static_cast<float>(s.width / 2 + s.first.dx * std::cos(turn) - s.first.dy * std::sin(turn)),
            static_cast<float>(s.height / 2 + s.first.dx * std::sin(turn) + s.first.dy * std::cos(turn))};
}

double orderAt(const PatternSettings& s, double x, double y)
{
    const double turn = s.first.turn;
    const double cx = s.width / 2 + s.first.dx * std::cos(turn) - s.first.dy * std::sin(turn);
    const double cy = s.height / 2 + s.first.dx * std::sin(turn) + s.first.dy * std::cos(turn);
    const double ex = x - cx, ey = y - cy;
    const double p1 = static_cast<float>(spacingFactorOf(s.ratio) * s.spacing);
    // Line families are numbered with their normals within a right angle.
    const double sign = s.first.figure == Figure::Lines && s.second.figure == Figure::Lines &&
                                std::cos(turn) < 0
                            ? -1
                            : 1;
    return sign * indexOf(s.first.figure, ex * std::cos(turn) + ey * std::sin(turn),
                          ey * std::cos(turn) - ex * std::sin(turn), p1) -
           indexOf(s.second.figure, x - s.width / 2, y - s.height / 2, s.spacing);
}

PatternSettings scene(Figure first, Figure second, float dx, float dy, float turn, float ratio,
                      float spacing)
{
    PatternSettings s = startSettings();
    s.first.figure = first;
    s.second.figure = second;
    s.first.dx = dx;
    s.first.dy = dy;
    s.first.turn = turn;
    s.ratio = ratio;
    s.spacing = spacing;
    return s;
}

constexpr Figure R = Figure::Rings;
constexpr Figure L = Figure::Lines;

} // namespace

TEST(FringeTracer, EveryVertexLiesOnAWholeOrderAndEveryOrderThatShowsIsTraced)
{
    const PatternSettings cases[] = {
        startSettings(),
        scene(R, R, 100, 0, 0, 0.4f, 26),
        scene(R, R, -37.5f, 81, 1.1f, -0.7f, 6),
        scene(L, L, 40, 0, 0.3f, 0, 12),
        scene(L, L, 13, -9, 0.05f, 0.9f, 46),
        scene(L, L, 40, 7, static_cast<float>(M_PI) + 0.3f, -0.2f, 12),
        scene(R, L, 60, 30, 0.5f, 0, 20),
        scene(R, L, -120, 200, 2.0f, -1, 9),
        scene(L, R, 25, -40, 0.8f, 0.5f, 30),
        scene(L, R, 0, 0, 0.2f, 0, 6),
    };
    for (const PatternSettings& s : cases) {
        SCOPED_TRACE(::testing::Message() << "figures " << int(s.first.figure) << int(s.second.figure)
                                          << " move " << s.first.dx << "," << s.first.dy << " turn "
                                          << s.first.turn << " ratio " << s.ratio);
        const auto lines = traceFringes(s);
        std::set<long> traced;
        for (const Polyline& line : lines) {
            ASSERT_GE(line.size(), 2u);
            for (const TPointF& p : line) {
                ASSERT_GE(p.X, 0);
                ASSERT_LE(p.X, s.width);
                ASSERT_GE(p.Y, 0);
                ASSERT_LE(p.Y, s.height);
                const double order = orderAt(s, p.X, p.Y);
                ASSERT_NEAR(order, std::nearbyint(order), 0.05) << "at " << p.X << "," << p.Y;
                traced.insert(std::lround(order));
            }
        }
        double low = HUGE_VAL, high = -HUGE_VAL;
        for (double y = 0; y <= s.height; y += 3)
            for (double x = 0; x <= s.width; x += 3) {
                low = std::min(low, orderAt(s, x, y));
                high = std::max(high, orderAt(s, x, y));
            }
        ASSERT_LT(low + 2, high);
        for (double k = std::ceil(low) + 1; k < high - 1; ++k)
            EXPECT_TRUE(traced.count(std::lround(k))) << "fringe " << k << " not traced";
    }
}

TEST(FringeTracer, ClosedFringesComeBackToTheirStart)
{
    // Concentric rings of different spacings: every fringe is a whole circle.
    const auto lines = traceFringes(scene(R, R, 0, 0, 0, 0.6f, 20));
    ASSERT_FALSE(lines.empty());
    for (const Polyline& line : lines) {
        const TPointF a = line.front(), b = line.back();
        const double r = std::hypot(a.X - 320.0, a.Y - 300.0);
        if (r + 4 < 300) { // wholly inside the area
            EXPECT_LT(std::hypot(a.X - b.X, a.Y - b.Y), 1e-3) << "radius " << r;
        }
    }
}

TEST(FringeTracer, DifferencesFollowedInAnyOrderGiveTheSameCurves)
{
    for (const PatternSettings& s : {startSettings(), scene(R, R, 0, 0, 0, 0.6f, 20), scene(L, R, 25, -40, 0.8f, 0.5f, 30)}) {
        const std::vector<Polyline> expected = traceFringes(s);
        FringeTracing tracing(s);
        ASSERT_GT(tracing.differences(), 2);
        for (int n = tracing.differences(); n-- > 0;)
            tracing.follow(n);
        const std::vector<Polyline> lines = tracing.lines();
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t n = 0; n < lines.size(); ++n) {
            ASSERT_EQ(lines[n].size(), expected[n].size());
            for (std::size_t v = 0; v < lines[n].size(); ++v)
                ASSERT_TRUE(lines[n][v].X == expected[n][v].X && lines[n][v].Y == expected[n][v].Y);
        }
    }
}

TEST(FringeTracer, EqualFrequenciesHaveNoFringes)
{
    EXPECT_TRUE(traceFringes(scene(R, R, 0, 0, 0, 0, 26)).empty());
    EXPECT_TRUE(traceFringes(scene(L, L, 0, 50, 0, 0, 26)).empty());
}

TEST(FringeAnalysis, LinesOverLinesHaveTheirSpacingAndDirection)
{
    struct Case {
        float turn, ratio, spacing;
        double wantSpacing, wantAngle;
    };
    const double p = 20, q = static_cast<float>(std::pow(2.0L, 0.25L) * 20);
    const Case cases[] = {
        // equal spacings turned by t: p / (2 sin(t / 2)), along half the turn
        {0.3f, 0, 20, p / (2 * std::sin(0.15)), 0.15 * 180 / M_PI},
        {1.0f, 0, 20, p / (2 * std::sin(0.5)), 0.5 * 180 / M_PI},
        // unturned, different spacings: beats p q / |q − p|, upright
        {0, 0.5f, 20, p * q / (q - p), 90},
        // lines turned by half a turn and a little are the same lines
        {static_cast<float>(M_PI) + 0.3f, 0, 20, p / (2 * std::sin(0.15)), 0.15 * 180 / M_PI},
        // turned the other way: the direction stays within [0, 180)
        {-0.3f, 0, 20, p / (2 * std::sin(0.15)), 180 - 0.15 * 180 / M_PI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        const FringeAnalysis a = analyseFringes(scene(L, L, 17, 5, c.turn, c.ratio, c.spacing));
        EXPECT_EQ(a.kind, FringeKind::Lines);
        EXPECT_NEAR(a.spacing, c.wantSpacing, 1e-4 * c.wantSpacing);
        EXPECT_NEAR(a.angle, c.wantAngle, 1e-3);
    }
}

TEST(FringeAnalysis, TheKindOfCurves)
{
    struct Case {
        PatternSettings s;
        FringeKind want;
    };
    const Case cases[] = {
        {startSettings(), FringeKind::Hyperbolas},
        {scene(R, R, 0, 0, 0.4f, 0, 26), FringeKind::None},
        {scene(R, R, 0, 0, 0, 0.5f, 26), FringeKind::Circles},
        {scene(R, R, 10, 0, 0, 0.5f, 26), FringeKind::Curves},
        {scene(R, L, 10, 3, 0.2f, 0, 26), FringeKind::Parabolas},
        {scene(L, R, 10, 3, 0.2f, 0, 26), FringeKind::Parabolas},
        {scene(R, L, 10, 3, 0.2f, 0.5f, 26), FringeKind::Hyperbolas}, // rings the wider
        {scene(R, L, 10, 3, 0.2f, -0.5f, 26), FringeKind::Ellipses},
        {scene(L, R, 10, 3, 0.2f, 0.5f, 26), FringeKind::Ellipses},    // lines the wider
        {scene(L, L, 0, 9, 0, 0, 26), FringeKind::None},
        {scene(L, L, 0, 9, static_cast<float>(M_PI), 0, 26), FringeKind::Lines},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n)
        EXPECT_STREQ(wordsOf(analyseFringes(cases[n].s).kind).word, wordsOf(cases[n].want).word)
            << "case " << n;
}

// Rings over rings: the centres' distance in the second family's spacings
// and the whole differences strictly between −d / p₂ and d / p₁.
TEST(FringeAnalysis, RingsOverRingsCountTheFringesBetweenTheCentres)
{
    struct Case {
        PatternSettings s;
        double spacings;
        double between;
    };
    const Case cases[] = {
        {startSettings(), 100.0 / 26, 7},                     // −3 … 3
        {scene(R, R, 52, 0, 0, 0, 26), 2, 3},                 // the ones through the centres left out
        {scene(R, R, 30, 40, 0.7f, 0, 10), 5, 9},             // the move is a distance, whatever the turn
        {scene(R, R, 100, 0, 0, 0.5f, 26), 100.0 / 26, 7},    // 100 / 30.92: −3 … 3 as well
        {scene(R, R, 100, 0, 0, -1, 26), 100.0 / 26, 9},      // 100 / 18.38: −3 … 5
        {scene(R, R, 0, 0, 0, 0.5f, 26), 0, 0},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const FringeAnalysis a = analyseFringes(cases[n].s);
        EXPECT_NEAR(a.centreSpacings, cases[n].spacings, 1e-6) << "case " << n;
        EXPECT_EQ(a.fringesBetween, cases[n].between) << "case " << n;
    }
}

// Rings over lines: the nearest fringe's distance from the ring centre,
// held against a search of ever larger circles about the centre for the
// first that reaches a whole difference.
TEST(FringeAnalysis, RingsOverLinesFindTheFringeNearestTheRingCentre)
{
    const PatternSettings cases[] = {
        scene(R, L, 10, 3, 0.2f, 0, 26),     // parabolas
        scene(R, L, 10, 3, 0.2f, 0.5f, 26),  // rings the wider: hyperbolas
        scene(R, L, 10, 3, 0.2f, -0.5f, 26), // ellipses
        scene(L, R, 37, 0, 0.9f, 0, 20),
        scene(L, R, 37, 0, 0.9f, 0.8f, 20),  // lines the wider: ellipses
        scene(L, R, 37, 0, 0.9f, -0.8f, 20), // rings the wider: hyperbolas
        scene(R, L, 0, 0, 0, 0, 26),         // a fringe through the centre
    };
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const PatternSettings& s = cases[n];
        const double turn = s.first.turn;
        const bool ringsFirst = s.first.figure == R;
        const double cx = s.width / 2 + (ringsFirst ? s.first.dx * std::cos(turn) - s.first.dy * std::sin(turn) : 0);
        const double cy = s.height / 2 + (ringsFirst ? s.first.dx * std::sin(turn) + s.first.dy * std::cos(turn) : 0);
        double found = -1;
        for (double r = 0; r < 100 && found < 0; r += 0.01) {
            double low = HUGE_VAL, high = -HUGE_VAL;
            for (int k = 0; k < 3600; ++k) {
                const double order = orderAt(s, cx + r * std::cos(k * M_PI / 1800), cy + r * std::sin(k * M_PI / 1800));
                low = std::min(low, order);
                high = std::max(high, order);
            }
            if (std::floor(high) >= low)
                found = r;
        }
        EXPECT_NEAR(analyseFringes(s).nearestFringe.value_or(NAN), found, 0.011) << "case " << n;
    }
}

TEST(FringeTracer, HostileScenesDrawNothingWrongAndEnd)
{
    const float nan = std::nanf("");
    const float inf = HUGE_VALF;
    struct Case {
        const char* name;
        PatternSettings s;
    };
    auto with = [](PatternSettings s, auto change) {
        change(s);
        return s;
    };
    const Case cases[] = {
        {"NaN move", scene(R, R, nan, 0, 0, 0, 26)},
        {"NaN turn", scene(L, L, 0, 0, nan, 0, 26)},
        {"infinite move", scene(R, L, inf, 0, 0, 0, 26)},
        {"huge move", scene(R, R, 3e30f, -2e30f, 0, 0, 26)},
        {"centre far away", scene(R, R, 1e7f, 1e7f, 0.3f, 0, 6)},
        {"ratio far up", scene(R, L, 10, 0, 0, 300, 26)},
        {"ratio far down", scene(L, L, 10, 0, 0.2f, -300, 26)},
        {"spacing tiny", scene(R, R, 100, 0, 0, 0, 1e-20f)},
        {"spacing huge", scene(R, R, 100, 0, 0, 0, 3e38f)},
        {"spacing NaN", scene(L, R, 100, 0, 0, 0, nan)},
        {"area huge", with(startSettings(), [](PatternSettings& s) { s.width = s.height = 1e30f; })},
        {"area long and thin", with(startSettings(), [](PatternSettings& s) { s.width = 1e12f; s.height = 1; })},
        {"area NaN", with(startSettings(), [nan](PatternSettings& s) { s.height = nan; })},
        {"zone plates of millions of members in a poster",
         with(scene(Figure::ZonePlate, Figure::ZonePlate, 300, -50, 0.3f, 0.1f, 6),
              [](PatternSettings& s) { s.width = s.height = 20000; })},
        {"radial gratings finer than a million sectors", scene(Figure::Radial, Figure::Radial, 40, 0, 0.3f, 0.5f, 1e-4f)},
        {"spirals far away", scene(Figure::Spiral, Figure::Squares, 1e7f, -1e7f, 0.3f, 0, 6)},
        {"squares of huge spacing", scene(Figure::Squares, Figure::Hexagons, 10, 0, 0.3f, 0, 3e38f)},
        {"hexagons of NaN spacing", scene(Figure::Hexagons, Figure::Spiral, 10, 0, 0.3f, 0, nan)},
        {"area empty", with(startSettings(), [](PatternSettings& s) { s.width = 0; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Polyline& line : traceFringes(c.s))
            for (const TPointF& p : line) {
                ASSERT_TRUE(p.X >= 0 && p.X <= c.s.width && p.Y >= 0 && p.Y <= c.s.height);
                const double order = orderAt(c.s, p.X, p.Y);
                ASSERT_NEAR(order, std::nearbyint(order), 0.05);
            }
        const FringeAnalysis a = analyseFringes(c.s);
        EXPECT_TRUE(std::isfinite(a.spacing) && std::isfinite(a.angle) && std::isfinite(a.nearestFringe.value_or(0)));
    }
}

TEST(FringeLines, WhiteUnderBlackDashesThatRunOnAcrossSegments)
{
    // Lines over turned lines: straight fringes, each traced as many short
    // segments.
    const PatternSettings s = scene(L, L, 40, 0, 0.3f, 0, 12);
    const float width = 0.5f;
    RecordingCanvas canvas;
    drawFringes(canvas, s, width);
    double white = 0, black = 0;
    bool blackBegun = false;
    for (const RecordingCanvas::Call& call : canvas.draws()) {
        ASSERT_EQ(call.op, RecordingCanvas::Op::DrawLine);
        ASSERT_EQ(call.thickness, width);
        const double length = std::hypot(call.p2.X - call.p1.X, call.p2.Y - call.p1.Y);
        if (call.color == 0xFF000000) {
            blackBegun = true;
            black += length;
            // no piece longer than one dash, 4 line widths
            ASSERT_LE(length, 4 * width + 1e-3);
        } else {
            ASSERT_EQ(call.color, 0xFFFFFFFFu);
            ASSERT_FALSE(blackBegun) << "white over black";
            white += length;
        }
        for (const TPointF& p : {call.p1, call.p2}) {
            const double order = orderAt(s, p.X, p.Y);
            ASSERT_NEAR(order, std::nearbyint(order), 0.05);
        }
    }
    ASSERT_GT(white, 1000);
    // Dashes and gaps of equal length, carried on from segment to segment.
    EXPECT_NEAR(black / white, 0.5, 0.02);

    // Nothing to draw with no width.
    RecordingCanvas none;
    drawFringes(none, s, 0);
    EXPECT_TRUE(none.calls().empty());
}

TEST(FringeLines, PlottedBandByBandWithThePictureAsInOnePlotOverIt)
{
    struct Case {
        const char* name;
        PatternSettings s;
        double scale;
        int top, rows; // the band of the picture's device rows drawn
    };
    auto sized = [](PatternSettings s, float width, float height) {
        s.width = width;
        s.height = height;
        s.fringeLine = 1;
        return s;
    };
    const Case cases[] = {
        {"start pattern", sized(startSettings(), 640, 600), 1, 0, 600},
        {"lines over lines, odd height", sized(scene(L, L, 40, 0, 0.3f, 0, 12), 500, 301), 1, 0, 301},
        {"rings over lines, lower band", sized(scene(R, L, 60, 30, 0.5f, 0, 20), 300, 200), 1.5, 101, 199},
        {"lines over rings, thick, middle band", sized(scene(L, R, 25, -40, 0.8f, 0.5f, 30), 300, 250), 3, 400, 173},
    };
    BandPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int columns = deviceSize({c.s.width, c.s.height}, c.scale).width();
        PatternSettings families = c.s;
        families.fringeLine = 0;
        // The reference: the whole plot over the finished band.
        QImage expected(columns, c.rows, QImage::Format_ARGB32_Premultiplied);
        drawBand(pool, families, c.scale, expected, c.top);
        const QImage plain = expected.copy();
        plotFringes(expected, c.s, c.s.fringeLine, c.scale, c.top);
        int changed = 0;
        for (int y = 0; y < c.rows; ++y)
            for (int x = 0; x < columns; ++x)
                changed += expected.pixel(x, y) != plain.pixel(x, y);
        ASSERT_GT(changed, columns);

        for (int threads : {1, 3, 0}) {
            // An image of another format is drawn in the rasteriser's.
            QImage drawn(columns, c.rows, threads == 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
            drawPattern(pool, c.s, drawn, {.map = {c.scale, double(c.top)}, .threads = threads});
            EXPECT_TRUE(drawn == expected) << threads << " threads";
        }
    }
}

namespace {

// Marks the 2-pixel cells that the traced chords pass, to ask whether a
// fringe found in the field was traced near a point.
class TracedCells {
public:
    TracedCells(const std::vector<Polyline>& lines, double width, double height)
        : columns_(static_cast<int>(width / kCell) + 1), rows_(static_cast<int>(height / kCell) + 1),
          marked_(static_cast<std::size_t>(columns_) * rows_)
    {
        for (const Polyline& line : lines)
            for (std::size_t n = 1; n < line.size(); ++n) {
                const double length = std::hypot(line[n].X - line[n - 1].X, line[n].Y - line[n - 1].Y);
                for (double t = 0; t <= length; t += kCell / 2)
                    mark(line[n - 1].X + t / length * (line[n].X - line[n - 1].X),
                         line[n - 1].Y + t / length * (line[n].Y - line[n - 1].Y));
                mark(line[n].X, line[n].Y);
            }
    }
    // A chord within a cell or two of (x, y).
    bool near(double x, double y) const
    {
        const int cx = static_cast<int>(x / kCell), cy = static_cast<int>(y / kCell);
        for (int j = std::max(cy - 2, 0); j <= std::min(cy + 2, rows_ - 1); ++j)
            for (int i = std::max(cx - 2, 0); i <= std::min(cx + 2, columns_ - 1); ++i)
                if (marked_[static_cast<std::size_t>(j) * columns_ + i])
                    return true;
        return false;
    }

private:
    static constexpr double kCell = 2;
    void mark(double x, double y)
    {
        const int i = static_cast<int>(x / kCell), j = static_cast<int>(y / kCell);
        if (i >= 0 && i < columns_ && j >= 0 && j < rows_)
            marked_[static_cast<std::size_t>(j) * columns_ + i] = true;
    }
    int columns_, rows_;
    std::vector<bool> marked_;
};

// Where, on a grid two pixels apart, the difference passes a whole number
// between neighbours with fringes eight to two hundred pixels apart there, away
// from the border and from the families' centres, where fringes crowd: a
// fringe that shows, which the tracer must have found. Not where it only
// touches the whole number at a grid point, as along a ridge or at the edge
// of a plateau where two families' members coincide over an area: no curve
// shows there.
std::vector<TPointF> fringesThatShow(const PatternSettings& s)
{
    const TPointF centres[] = {firstCentreOf(s), {s.width / 2, s.height / 2}};
    std::vector<TPointF> found;
    constexpr double kGrid = 2, kMargin = 4, kAway = 12;
    for (double y = kMargin; y + kGrid <= s.height - kMargin; y += kGrid)
        for (double x = kMargin; x + kGrid <= s.width - kMargin; x += kGrid) {
            if (std::any_of(std::begin(centres), std::end(centres),
                            [&](TPointF c) { return std::hypot(x - c.X, y - c.Y) < kAway; }))
                continue;
            const double here = orderAt(s, x, y);
            const double right = orderAt(s, x + kGrid, y), below = orderAt(s, x, y + kGrid);
            // At most a quarter of a member apart either way: fringes eight
            // pixels apart or more, and no jump between; at least a
            // hundredth: not where the difference only touches a whole number.
            const double slope = std::hypot(right - here, below - here);
            if (!(slope <= 0.25 && slope >= 0.01))
                continue;
            for (const auto& [nx, ny, there] : {std::tuple{x + kGrid, y, right}, std::tuple{x, y + kGrid, below}}) {
                if (std::floor(here) == std::floor(there))
                    continue;
                const double k = std::floor(std::max(here, there));
                if (std::min(k - std::min(here, there), std::max(here, there) - k) < 1e-3)
                    continue;
                const double t = (k - here) / (there - here);
                found.push_back({static_cast<float>(x + t * (nx - x)), static_cast<float>(y + t * (ny - y))});
            }
        }
    return found;
}

// The longest stretch, in pixels, along which one traced curve runs
// within a pixel of another curve of the same difference: a fringe drawn
// twice. Curves of one difference meet only at a point (a saddle, a
// centre), or where one walk ends on another at the next line of seeds it
// crosses, a few cells of the tracer's eight-pixel grid away.
double longestTracedTwice(const PatternSettings& s, const std::vector<Polyline>& lines)
{
    constexpr double kStep = 0.5;
    const auto cellOf = [&](double x, double y) {
        return (static_cast<std::int64_t>(y) * 4096 + static_cast<std::int64_t>(x)) * 4096 +
               (std::lround(orderAt(s, x, y)) & 4095);
    };
    const auto along = [&](const Polyline& line, auto&& visit) {
        for (std::size_t n = 1; n < line.size(); ++n) {
            const double length = std::hypot(line[n].X - line[n - 1].X, line[n].Y - line[n - 1].Y);
            for (double t = 0; t < length; t += kStep)
                visit(line[n - 1].X + t / length * (line[n].X - line[n - 1].X),
                      line[n - 1].Y + t / length * (line[n].Y - line[n - 1].Y));
        }
    };
    // The first curve through a cell of a difference, and whether another passes.
    std::unordered_map<std::int64_t, std::pair<std::size_t, bool>> owners;
    for (std::size_t n = 0; n < lines.size(); ++n)
        along(lines[n], [&](double x, double y) {
            for (double dy : {-0.5, 0.5})
                for (double dx : {-0.5, 0.5}) {
                    const auto [cell, first] = owners.try_emplace(cellOf(x + dx, y + dy), n, false);
                    if (!first && cell->second.first != n)
                        cell->second.second = true;
                }
        });
    double longest = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        double run = 0;
        along(lines[n], [&](double x, double y) {
            const auto cell = owners.find(cellOf(x, y));
            run = cell != owners.end() && cell->second.second ? run + kStep : 0;
            longest = std::max(longest, run);
        });
    }
    return longest;
}

struct Placement {
    float dx, dy, turn, ratio, spacing;
};

// Moved, moved and turned, concentric and turned, and far off the area.
constexpr Placement kPlacements[] = {
    {100, 0, 0, 0, 26},
    {-37.5f, 81, 1.1f, -0.7f, 12},
    {0, 0, 0.3f, 0.5f, 16},
    {60, -30, 2.5f, 0.4f, 20},
    {900, -700, 0.2f, 0.2f, 30},
};

} // namespace

TEST(FringeTracer, EveryPairOfKindsIsTracedOnWholeDifferencesWhereverItShowsAndOnce)
{
    for (const FigureKindRow& a : kFigureRows)
        for (const FigureKindRow& b : kFigureRows)
            for (const Placement& p : kPlacements) {
                const PatternSettings s = scene(a.figure, b.figure, p.dx, p.dy, p.turn, p.ratio, p.spacing);
                SCOPED_TRACE(::testing::Message() << a.sceneWord << " over " << b.sceneWord << " move " << p.dx
                                                  << "," << p.dy << " turn " << p.turn << " ratio " << p.ratio);
                const std::vector<Polyline> lines = traceFringes(s);
                for (const Polyline& line : lines)
                    for (const TPointF& v : line) {
                        ASSERT_TRUE(v.X >= 0 && v.X <= s.width && v.Y >= 0 && v.Y <= s.height);
                        const double order = orderAt(s, v.X, v.Y);
                        ASSERT_NEAR(order, std::nearbyint(order), 0.05) << "at " << v.X << "," << v.Y;
                    }
                const TracedCells traced(lines, s.width, s.height);
                int missed = 0;
                TPointF first{};
                const std::vector<TPointF> shown = fringesThatShow(s);
                for (const TPointF& f : shown)
                    if (!traced.near(f.X, f.Y) && missed++ == 0)
                        first = f;
                EXPECT_EQ(missed, 0) << "of " << shown.size() << ", first at " << first.X << "," << first.Y;
                EXPECT_LE(longestTracedTwice(s, lines), 40);
            }
}

TEST(FringeAnalysis, TwoZonePlatesOfOneSpacingGiveStraightFringesFourSSquaredOverDApart)
{
    // (|p − c₁|² − |p − c₂|²) / 8s² is linear in p: straight fringes across
    // c₁c₂, 4s² / d apart for centres d apart, whatever the first's turn.
    struct Case {
        float dx, dy, turn, spacing;
    };
    const Case cases[] = {{100, 0, 0, 26}, {30, 40, 0.7f, 12}, {-8, 250, 2.0f, 20}, {0, -61, 0, 9}};
    for (const Case& c : cases) {
        const PatternSettings s = scene(Figure::ZonePlate, Figure::ZonePlate, c.dx, c.dy, c.turn, 0, c.spacing);
        SCOPED_TRACE(::testing::Message() << "move " << c.dx << "," << c.dy << " turn " << c.turn);
        const double d = std::hypot(c.dx, c.dy);
        const double want = 4.0 * c.spacing * c.spacing / d;
        const FringeAnalysis a = analyseFringes(s);
        ASSERT_EQ(a.kind, FringeKind::Lines);
        EXPECT_NEAR(a.spacing, want, 1e-6 * want); // the move and turn are given in single precision
        // Across c₁c₂: the fringes run at right angles to it.
        const TPointF c1 = firstCentreOf(s);
        const double ux = (c1.X - s.width / 2) / d, uy = (c1.Y - s.height / 2) / d;
        const double along = std::atan2(-ux, uy) * 180 / M_PI;
        EXPECT_NEAR(std::remainder(a.angle - along, 180), 0, 1e-3);

        // Measured on the traced curves: each fringe at one distance along
        // c₁c₂, the distances of neighbours one spacing apart.
        std::vector<double> positions;
        for (const Polyline& line : traceFringes(s)) {
            const double at = line.front().X * ux + line.front().Y * uy;
            for (const TPointF& v : line)
                ASSERT_NEAR(v.X * ux + v.Y * uy, at, 1e-3 * want);
            positions.push_back(at);
        }
        std::sort(positions.begin(), positions.end());
        // (a fringe may be traced twice, from both its ends)
        positions.erase(std::unique(positions.begin(), positions.end(),
                                    [want](double p, double q) { return std::abs(p - q) < 1e-3 * want; }),
                        positions.end());
        ASSERT_GE(positions.size(), 2u);
        for (std::size_t n = 1; n < positions.size(); ++n)
            EXPECT_NEAR(positions[n] - positions[n - 1], want, 1e-3 * want);
    }
}

TEST(FringeAnalysis, ExactKindsWhereTheTheoryHasThemAndCurvesElsewhere)
{
    constexpr Figure Z = Figure::ZonePlate, Q = Figure::Squares, H = Figure::Hexagons, A = Figure::Radial,
                     S = Figure::Spiral;
    const float quarter = static_cast<float>(M_PI / 2), sixth = static_cast<float>(M_PI / 3);
    struct Case {
        PatternSettings s;
        FringeKind want;
    };
    const Case cases[] = {
        {scene(Z, Z, 0, 0, 0.4f, 0.5f, 26), FringeKind::Circles},  // one centre, two spacings
        {scene(Z, Z, 70, 20, 0.4f, 0.5f, 26), FringeKind::Circles}, // two: still circles, about another
        {scene(Z, Z, 0, 0, 0.4f, 0, 26), FringeKind::None},
        {scene(Z, Z, 70, 20, 0.4f, 0, 26), FringeKind::Lines},
        {scene(Z, L, 70, 20, 0.4f, 0.3f, 26), FringeKind::Circles},
        {scene(L, Z, 70, 20, 0.4f, 0.3f, 26), FringeKind::Circles},
        {scene(Q, Q, 0, 0, 0, 0.5f, 20), FringeKind::Squares},
        {scene(Q, Q, 0, 0, quarter, 0.5f, 20), FringeKind::Squares}, // a quarter turn is the same squares
        {scene(Q, Q, 0, 0, quarter, 0, 20), FringeKind::None},
        {scene(Q, Q, 0, 0, 0.3f, 0.5f, 20), FringeKind::Curves},
        {scene(Q, Q, 10, 0, 0, 0.5f, 20), FringeKind::Curves},
        {scene(H, H, 0, 0, sixth, 0.5f, 20), FringeKind::Hexagons},
        {scene(H, H, 0, 0, quarter, 0.5f, 20), FringeKind::Curves},
        {scene(A, A, 0, 0, 0.3f, 0.5f, 20), FringeKind::Rays},
        {scene(A, A, 0, 0, 0.3f, 0, 20), FringeKind::None},
        {scene(A, A, 40, 0, 0.3f, 0, 20), FringeKind::Circles}, // as many sectors: circles through both hubs
        {scene(A, A, 40, 0, 0.3f, 0.5f, 20), FringeKind::Curves},
        {scene(S, S, 0, 0, 0.3f, 0.5f, 20), FringeKind::Circles},
        {scene(S, S, 0, 0, 0.3f, 0, 20), FringeKind::None},
        {scene(S, S, 30, 0, 0, 0.5f, 20), FringeKind::Curves},
        {scene(R, Q, 0, 0, 0, 0.5f, 20), FringeKind::Curves},
        {scene(A, R, 0, 0, 0, 0, 20), FringeKind::Curves},
        {scene(Z, R, 0, 0, 0, 0, 20), FringeKind::Curves},
    };
    for (std::size_t n = 0; n < std::size(cases); ++n)
        EXPECT_STREQ(wordsOf(analyseFringes(cases[n].s).kind).word, wordsOf(cases[n].want).word)
            << "case " << n;
}
