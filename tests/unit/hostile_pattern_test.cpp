// Hostile settings: whatever the sliders, the drawing area's size and the
// offsets and turns of long drags hold, composing the pattern stays bounded
// and every canvas keeps its strokes inside the drawing area.
#include "pattern.h"
#include "qpaintercanvas.h"
#include "picture.h"
#include "testpool.h"
#include "recordingcanvas.h"
#include "patternexamples.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

using namespace ondula::render;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The sliders' designed ranges: the spacing from the fineness slider's
// coarse end to its fine one.
constexpr float kCoarsestSpacing = 46;
constexpr float kFinestSpacing = 6;
constexpr float kRatioEnd = 1;
constexpr float kThicknessMin = 0.1f;
constexpr float kThicknessMax = 0.9f;
constexpr float kCrossingEnd = 153;

std::string describe(const PatternSettings& s)
{
    return "area " + std::to_string(s.width) + " x " + std::to_string(s.height) + ", figures " +
           std::to_string(int(s.first.figure)) + "/" + std::to_string(int(s.second.figure)) + ", spacing " +
           std::to_string(s.spacing) + ", ratio " + std::to_string(s.ratio) +
           ", thickness " + std::to_string(s.thickness) + ", crossing " + std::to_string(s.crossing) +
           ", dx2 " + std::to_string(s.first.dx) + ", dy2 " + std::to_string(s.first.dy) + ", rt2 " +
           std::to_string(s.first.turn) + ", colours " + std::to_string(s.second.color) + " " +
           std::to_string(s.first.color) + " " + std::to_string(s.background);
}

// The composition hands over 4 x count + 1 steps of two members each, with
// count set by the larger half-size at the second family's spacing; each
// drawn member costs three calls, and the clear and the dash two more.
void expectBoundedComposition(const PatternSettings& s)
{
    RecordingCanvas canvas;
    composePattern(canvas, s);
    const double spacing = s.spacing;
    const double count = std::floor(1.4 * std::max(s.width, s.height) / 2 / spacing + 1);
    const double members = 2 * (4 * count + 1);
    EXPECT_LE(static_cast<double>(canvas.draws().size()), members);
    EXPECT_LE(static_cast<double>(canvas.calls().size()), 3 * members + 2);
}

// A canvas drawing into an image: it gets the whole buffer and the drawing
// area within it, and must touch no pixel outside that area.
struct PixelCanvas {
    const char* name;
    void (*paint)(QImage& buffer, const QRect& area, const PatternSettings& s);
};

// The drawing area as an image of its own, sharing the buffer's pixels: a
// canvas that overruns its image's rows or ends writes into the margin.
QImage areaOf(QImage& buffer, const QRect& area)
{
    return {buffer.scanLine(area.top()) + area.left() * 4, area.width(), area.height(),
            buffer.bytesPerLine(), buffer.format()};
}

// Every canvas that draws pixels belongs in this list.
const PixelCanvas kPixelCanvases[] = {
    // As on the widget: a painter over a larger surface, moved to the area
    // and clipped to it.
    {"QPainterCanvas clipped",
     [](QImage& buffer, const QRect& area, const PatternSettings& s) {
         QPainter painter(&buffer);
         painter.translate(area.topLeft());
         painter.setClipRect(QRect(QPoint(0, 0), area.size()));
         QPainterCanvas canvas(painter);
         composePattern(canvas, s);
     }},
    // As in the export: a painter on an image of the area's size, no clip.
    {"QPainterCanvas on the area's image",
     [](QImage& buffer, const QRect& area, const PatternSettings& s) {
         QImage image = areaOf(buffer, area);
         if (image.isNull())
             return; // a painter cannot open on an empty image
         QPainter painter(&image);
         QPainterCanvas canvas(painter);
         composePattern(canvas, s);
     }},
    // As on the widget and in the export: the raster canvas on the area's
    // image, on two threads.
    {"RasterCanvas on the area's image",
     [](QImage& buffer, const QRect& area, const PatternSettings& s) {
         QImage image = areaOf(buffer, area);
         renderPicture(image, testPool(), [&](Canvas& canvas) { composePattern(canvas, s); },
                       {.threads = 2});
     }},
};

// Collects what Qt warns of meanwhile: Qt calls the results of some
// hostile input (NaN geometry, for one) undefined.
class QtWarnings {
public:
    QtWarnings()
    {
        messages_.clear();
        previous_ = qInstallMessageHandler(&QtWarnings::collect);
    }
    ~QtWarnings() { qInstallMessageHandler(previous_); }
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    const QStringList& messages() const { return messages_; }

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtDebugMsg && type != QtInfoMsg)
            messages_.append(message);
    }

    static inline QStringList messages_;
    QtMessageHandler previous_;
};

constexpr int kMargin = 8;
constexpr QRgb kSentinel = 0xFF13579B;

// Draws into a buffer that holds the drawing area inside a margin of
// sentinel pixels; every margin pixel must keep the sentinel.
void expectMarginUntouched(const PixelCanvas& canvas, const PatternSettings& s)
{
    const QRect area(kMargin, kMargin, static_cast<int>(s.width), static_cast<int>(s.height));
    QImage buffer(area.size() + QSize(2 * kMargin, 2 * kMargin),
                  QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(buffer.isNull());
    buffer.fill(kSentinel);
    {
        QtWarnings warnings;
        canvas.paint(buffer, area, s);
        EXPECT_TRUE(warnings.messages().isEmpty())
            << canvas.name << ": " << warnings.messages().first().toStdString();
    }
    long touched = 0;
    for (int y = 0; y < buffer.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(buffer.constScanLine(y));
        const bool inside = y >= area.top() && y <= area.bottom();
        for (int x = 0; x < buffer.width(); ++x) {
            if (inside && x == area.left())
                x = area.right() + 1; // skip the area itself
            if (x < buffer.width() && row[x] != kSentinel)
                ++touched;
        }
    }
    EXPECT_EQ(touched, 0) << canvas.name << " drew outside the area";
}

void expectSafeEverywhere(const PatternSettings& s, bool pixels = true)
{
    SCOPED_TRACE(describe(s));
    expectBoundedComposition(s);
    if (!pixels)
        return;
    for (const PixelCanvas& canvas : kPixelCanvases)
        expectMarginUntouched(canvas, s);
}

struct Extreme {
    const char* name;
    void (*apply)(PatternSettings& s);
    // Costly rows choose their own figure kinds (once, not every pairing),
    // or draw on the recording canvas only.
    bool everyKind = true;
    bool pixels = true;
};

const Extreme kExtremes[] = {
    {"area 0 x 0", [](PatternSettings& s) { s.width = s.height = 0; }},
    {"area 1 x 1", [](PatternSettings& s) { s.width = s.height = 1; }},
    {"area 0 x 600", [](PatternSettings& s) { s.width = 0; s.height = 600; }},
    {"area 600 x 0", [](PatternSettings& s) { s.width = 600; s.height = 0; }},
    {"area 8192 x 8192, finest and thickest", [](PatternSettings& s) {
         s.width = s.height = 8192;
         s.spacing = kFinestSpacing;
         s.thickness = kThicknessMax;
     }, true, false},
    {"area 8192 x 8192, coarsest thinnest lines, one family 1e9 away", [](PatternSettings& s) {
         s.width = s.height = 8192;
         s.first.figure = s.second.figure = Figure::Lines;
         s.spacing = kCoarsestSpacing;
         s.thickness = kThicknessMin;
         s.first.dx = 1e9f;
     }, false},
    {"fineness at the coarse end", [](PatternSettings& s) { s.spacing = kCoarsestSpacing; }},
    {"fineness at the fine end", [](PatternSettings& s) { s.spacing = kFinestSpacing; }},
    {"ratio at -1", [](PatternSettings& s) { s.ratio = -kRatioEnd; }},
    {"ratio at 1", [](PatternSettings& s) { s.ratio = kRatioEnd; }},
    {"thinnest strokes", [](PatternSettings& s) { s.thickness = kThicknessMin; }},
    {"thickest strokes", [](PatternSettings& s) { s.thickness = kThicknessMax; }},
    {"crossing at -153", [](PatternSettings& s) { s.crossing = -kCrossingEnd; }},
    {"crossing at 153", [](PatternSettings& s) { s.crossing = kCrossingEnd; }},
    {"every slider at its fine end", [](PatternSettings& s) {
         s.spacing = kFinestSpacing;
         s.ratio = kRatioEnd;
         s.thickness = kThicknessMax;
         s.crossing = kCrossingEnd;
     }},
    {"offset 1e9 right", [](PatternSettings& s) { s.first.dx = 1e9f; }},
    {"offset 1e9 left and up", [](PatternSettings& s) { s.first.dx = -1e9f; s.first.dy = -1e9f; }},
    {"offset 1e9 down, turned 1e7", [](PatternSettings& s) { s.first.dy = 1e9f; s.first.turn = 1e7f; }},
    {"turned 1e7", [](PatternSettings& s) { s.first.turn = 1e7f; }},
    {"turned -1e7", [](PatternSettings& s) { s.first.turn = -1e7f; }},
    {"offset NaN", [](PatternSettings& s) { s.first.dx = kNaN; }},
    {"offset infinite", [](PatternSettings& s) { s.first.dy = kInf; }},
    {"offset both infinities", [](PatternSettings& s) { s.first.dx = -kInf; s.first.dy = kInf; }},
    {"turn NaN", [](PatternSettings& s) { s.first.turn = kNaN; }},
    {"turn infinite", [](PatternSettings& s) { s.first.turn = -kInf; }},
    {"every colour transparent", [](PatternSettings& s) {
         s.second.color = 0x000000FF;
         s.first.color = 0x00FF0000;
         s.background = 0x00FFFFFF;
     }},
    {"transparent strokes on opaque ground", [](PatternSettings& s) {
         s.second.color = s.first.color = 0x00000000;
     }},
};

TEST(HostileSettings, NamedExtremesOnEveryCanvasAndFigureKind)
{
    for (const Extreme& e : kExtremes) {
        SCOPED_TRACE(e.name);
        for (int pairing = 0; pairing < (e.everyKind ? 4 : 1); ++pairing) {
            PatternSettings s = startSettings();
            s.width = 240;
            s.height = 180;
            s.first.figure = pairing / 2 ? Figure::Lines : Figure::Rings;
            s.second.figure = pairing % 2 ? Figure::Lines : Figure::Rings;
            e.apply(s);
            expectSafeEverywhere(s, e.pixels);
        }
    }
}

// Mostly ordinary values, often an end of the range, sometimes something
// no control can hold but a long drag (or a fault) might.
class HostileValues {
public:
    float between(float low, float high)
    {
        switch (pick(4)) {
        case 0: return low;
        case 1: return high;
        default: return std::uniform_real_distribution<float>(low, high)(rng_);
        }
    }

    // What a long drag may leave in an offset or a turn: an ordinary
    // value, a huge one up to 10 to the `hugest`, or none at all.
    float dragged(float ordinary, float hugest)
    {
        switch (pick(8)) {
        case 0: return kNaN;
        case 1: return pick(2) ? kInf : -kInf;
        case 2: return sign() * std::pow(10.0f, between(std::log10(ordinary), hugest));
        default: return between(-ordinary, ordinary);
        }
    }

    float side() { return pick(4) == 0 ? static_cast<float>(pick(3)) : std::floor(between(0, 320)); }

    TAlphaColor colour()
    {
        const auto c = static_cast<TAlphaColor>(rng_());
        return pick(3) == 0 ? c & 0x00FFFFFF : c;
    }

    Figure figure() { return pick(2) ? Figure::Lines : Figure::Rings; }

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

private:
    float sign() { return pick(2) ? 1.0f : -1.0f; }

    std::mt19937 rng_{20240607};
};

TEST(HostileSettings, RandomSettingsOnEveryCanvas)
{
    HostileValues v;
    for (int n = 0; n < 300; ++n) {
        PatternSettings s = startSettings();
        s.width = v.side();
        s.height = v.side();
        s.second.color = v.colour();
        s.first.color = v.colour();
        s.background = v.colour();
        s.first.figure = v.figure();
        s.second.figure = v.figure();
        s.spacing = v.between(kFinestSpacing, kCoarsestSpacing);
        s.ratio = v.between(-kRatioEnd, kRatioEnd);
        s.thickness = v.between(kThicknessMin, kThicknessMax);
        s.crossing = std::round(v.between(-kCrossingEnd, kCrossingEnd));
        s.first.dx = v.dragged(2000, 9);
        s.first.dy = v.dragged(2000, 9);
        s.first.turn = v.dragged(20, 7);
        expectSafeEverywhere(s);
    }
}

} // namespace
