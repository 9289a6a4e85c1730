// Times one frame of the composition on each canvas and ends with one line
// per case of median milliseconds, then the ratios between them.
#include "cairocanvas.h"
#include "cairomembers.h"
#include "fieldpicture.h"
#include "pattern.h"
#include "patternexamples.h"
#include "qpaintercanvas.h"
#include "picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

using namespace ondula::render;

namespace {

struct Case {
    const char* name;
    PatternSettings settings;
    double scale = 1; // device pixels per logical pixel
    // Drawn as fields: the families straight to the field filler, and
    // cairo given their members as paths.
    bool fields = false;
};

// Both families black on white at the finest spacing.
PatternSettings sameColour(PatternSettings s)
{
    s.second.color = 0xFF000000;
    s.first.color = 0xFF000000;
    return s;
}

// Both families of `figure` over the whole drawing area at the finest
// spacing, the first moved as in the rings case and turned as in the lines
// case.
PatternSettings finestOf(Figure figure)
{
    PatternSettings s = finestLines(1920, 1080);
    s.first.figure = figure;
    s.second.figure = figure;
    s.wholeArea = true;
    return s;
}

// Counted from its rows, so that a new case is one more row.
const auto kCases = std::to_array<Case>({
    {"start-640x600", startSettings()},
    {"start-1920x1080", [] {
         PatternSettings s = startSettings();
         s.width = 1920;
         s.height = 1080;
         return s;
     }()},
    {"fine-1920x1080-circles", finestRings(1920, 1080)},
    {"fine-1920x1080-lines", finestLines(1920, 1080)},
    {"fine-3840x2160-circles", finestRings(3840, 2160)},
    {"fine-1920x1080-same-colour-lines", [] {
         PatternSettings s = sameColour(finestLines(1920, 1080));
         s.first.turn = 0;
         return s;
     }()},
    {"fine-1920x1080-same-colour-centred-rings", [] {
         PatternSettings s = sameColour(finestRings(1920, 1080));
         s.first.dx = 0;
         return s;
     }()},
    {"scale2-3840x2160", finestRings(1920, 1080), 2},
    // The finest rings with the predicted fringes over them.
    {"fringes-1920x1080", [] {
         PatternSettings s = finestRings(1920, 1080);
         s.fringeLine = 1;
         return s;
     }()},
    {"fine-1920x1080-radial", finestOf(Figure::Radial), 1, true},
    {"fine-1920x1080-spiral", finestOf(Figure::Spiral), 1, true},
    {"fine-1920x1080-zoneplate", finestOf(Figure::ZonePlate), 1, true},
    {"fine-1920x1080-squares", finestOf(Figure::Squares), 1, true},
    {"fine-1920x1080-hexagons", finestOf(Figure::Hexagons), 1, true},
    {"fine-1920x1080-waves", finestOf(Figure::Waves), 1, true},
    {"fine-1920x1080-whole-circles", finestOf(Figure::Rings), 1, true},
    {"fine-1920x1080-whole-lines", finestOf(Figure::Lines), 1, true},
    // The dearest setting the controls reach: lines this thick and
    // translucent, where a pixel takes from two members of each family.
    {"fine-1920x1080-thick-translucent-lines", [] {
         PatternSettings s = finestLines(1920, 1080);
         s.thickness = 0.8f;
         s.first.color = 0x80FF0000;
         s.second.color = 0x800000FF;
         return s;
     }()},
    // Dearer still: rings as thick at the finest spacing with the first
    // family's spacing the narrowest the ratio gives, its centre moved
    // off both of the drawing area's axes of symmetry, where no row or
    // column of its shares is a copy of another.
    {"fine-1920x1080-thick-moved-rings", [] {
         PatternSettings s = finestRings(1920, 1080);
         s.thickness = 0.9f;
         s.ratio = -1;
         s.crossing = 166;
         s.first.dx = 700;
         s.first.dy = -300;
         s.first.turn = 0.785f;
         return s;
     }()},
    // Turned lines at their reach, whose ends lie inside the area, over a
    // zone plate: composed as the window draws it, so that the engine is
    // chosen as for a frame.
    {"fine-1920x1080-lines-over-zoneplate", [] {
         PatternSettings s = finestLines(1920, 1080);
         s.second.figure = Figure::ZonePlate;
         return s;
     }()},
});

using Draw = std::function<void(QImage&, const Case&)>;

struct Renderer {
    const char* name;
    int iterations; // per case at full HD; the slow peers get few
    int warmUp;     // frames drawn untimed before each round's
    Draw draw;
    bool drawsFields; // whether it draws the cases drawn as fields
};

void drawQPainter(QImage& image, const Case& c)
{
    QPainter painter(&image);
    painter.scale(c.scale, c.scale);
    QPainterCanvas canvas(painter);
    composePattern(canvas, c.settings);
}

void drawCairo(QImage& image, const Case& c)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
        int(image.bytesPerLine()));
    if (c.fields) {
        cairo_t* cr = cairo_create(surface);
        drawMembersWithCairo(cr, familiesOf(c.settings), c.scale);
        cairo_destroy(cr);
    } else {
        ondula::output::CairoCanvas canvas(surface, c.scale);
        composePattern(canvas, c.settings);
    }
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

BandPool pool;

// The families by the engines, and any fringes over them, as drawBand
// draws a picture.
void drawRaster(QImage& image, const Case& c, int threads, bool general)
{
    if (c.fields)
        return drawFields(pool, familiesOf(c.settings), image, c.scale, threads);
    drawPattern(pool, c.settings, image, {.map = {c.scale, 0}, .threads = threads, .figureStrokerOnly = general});
}

void fillFrame(QImage& image, const Case& /*c*/)
{
    std::memset(image.bits(), 0xFF, std::size_t(image.sizeInBytes()));
    benchmark::ClobberMemory();
}

const std::array<Renderer, 6> kRenderers{{
    {"qpainter", 4, 0, drawQPainter, false},
    {"cairo", 8, 0, drawCairo, true},
    {"raster", 60, 1, [](QImage& i, const Case& c) { drawRaster(i, c, 0, false); }, true},
    {"raster_1thread", 30, 1, [](QImage& i, const Case& c) { drawRaster(i, c, 1, false); }, true},
    {"memset", 200, 1, fillFrame, true},
    // The figure stroker alone, as if no family were found.
    {"raster_general", 4, 0, [](QImage& i, const Case& c) { drawRaster(i, c, 0, true); }, false},
}};

// Milliseconds of every timed frame, by case and renderer.
std::array<std::array<std::vector<double>, kRenderers.size()>, kCases.size()> samples;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void timeFrames(benchmark::State& state, std::size_t c, std::size_t r)
{
    const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    const PatternSettings& s = kCases[c].settings;
    QImage image(deviceSize({s.width, s.height}, kCases[c].scale), format);
    image.fill(0);
    // Untimed: what the round before, of another case, left the threads
    // and caches in.
    for (int n = 0; n < kRenderers[r].warmUp; ++n)
        kRenderers[r].draw(image, kCases[c]);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kRenderers[r].draw(image, kCases[c]);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        samples[c][r].push_back(took.count() * 1000);
    }
    benchmark::DoNotOptimize(image.constBits());
}

// Each case's frames are timed in rounds, and main() has the rounds of all
// the cases run in a random order, so that a machine that is slower for a
// while weighs on every case alike and the ratios between cases hold.
constexpr int kRounds = 6;

void registerAll()
{
    for (std::size_t c = 0; c < kCases.size(); ++c) {
        const double scale = kCases[c].scale;
        const double pixels = scale * kCases[c].settings.width * scale * kCases[c].settings.height;
        for (std::size_t r = 0; r < kRenderers.size(); ++r) {
            if (kCases[c].fields && !kRenderers[r].drawsFields)
                continue;
            // Fewer frames for larger pictures, at least three for a median.
            const auto frames = std::clamp<benchmark::IterationCount>(
                benchmark::IterationCount(kRenderers[r].iterations * 1920.0 * 1080 / pixels), 3, 200);
            const std::string name = std::string(kCases[c].name) + "/" + kRenderers[r].name;
            benchmark::RegisterBenchmark(name.c_str(), timeFrames, c, r)
                ->UseManualTime()
                ->Iterations((frames + kRounds - 1) / kRounds)
                ->Repetitions(kRounds)
                ->DisplayAggregatesOnly()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// The median of `frames` frames of case `over` against as many of case
// `under`, drawn by turns on the raster canvas, so that a load that comes and
// goes on the machine weighs on both alike.
double pairedRatio(std::size_t over, std::size_t under, int frames)
{
    std::array<std::vector<double>, 2> ms;
    std::array<QImage, 2> images;
    const std::array<std::size_t, 2> cases{over, under};
    for (std::size_t n = 0; n < 2; ++n) {
        const Case& c = kCases[cases[n]];
        images[n] = QImage(deviceSize({c.settings.width, c.settings.height}, c.scale),
                           QImage::Format_ARGB32_Premultiplied);
    }
    for (int frame = 0; frame < frames; ++frame)
        for (std::size_t n = 0; n < 2; ++n) {
            const auto start = std::chrono::steady_clock::now();
            drawRaster(images[n], kCases[cases[n]], 0, false);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            ms[n].push_back(took.count() * 1000);
        }
    return median(ms[0]) / median(ms[1]);
}

// The row of the case called `name`: the ratios name their cases, so that
// a case added among the rows leaves them as they are.
std::size_t named(const char* name)
{
    for (std::size_t c = 0; c < kCases.size(); ++c)
        if (std::strcmp(kCases[c].name, name) == 0)
            return c;
    std::fprintf(stderr, "no case %s\n", name);
    std::abort();
}

void printSummary()
{
    std::array<std::array<double, kRenderers.size()>, kCases.size()> ms{};
    for (std::size_t c = 0; c < kCases.size(); ++c) {
        std::printf("case %s:", kCases[c].name);
        for (std::size_t r = 0; r < kRenderers.size(); ++r) {
            ms[c][r] = median(samples[c][r]);
            if (!kCases[c].fields || kRenderers[r].drawsFields)
                std::printf(" %s=%.3f ms", kRenderers[r].name, ms[c][r]);
        }
        std::printf("\n");
    }
    enum { QPainter, Cairo, Raster, Raster1, Memset, General };
    for (std::size_t c = 0; c < kCases.size(); ++c) {
        const auto& m = ms[c];
        std::printf("ratios %s:", kCases[c].name);
        if (!kCases[c].fields)
            std::printf(" qpainter/raster=%.1fx", m[QPainter] / m[Raster]);
        std::printf(" cairo/raster=%.1fx raster/memset=%.1fx raster_1thread/raster=%.2fx\n",
                    m[Cairo] / m[Raster], m[Raster] / m[Memset], m[Raster1] / m[Raster]);
    }
    const auto ratio = [&ms](const char* over, const char* under) {
        std::printf("ratio %s/%s: raster=%.2fx\n", over, under, ms[named(over)][Raster] / ms[named(under)][Raster]);
    };
    ratio("fine-3840x2160-circles", "fine-1920x1080-circles");
    ratio("fine-1920x1080-same-colour-lines", "fine-1920x1080-lines");
    ratio("fine-1920x1080-same-colour-centred-rings", "fine-1920x1080-circles");
    ratio("scale2-3840x2160", "fine-3840x2160-circles");
    ratio("fringes-1920x1080", "fine-1920x1080-circles");
    std::printf("ratio fringes-1920x1080/fine-1920x1080-circles drawn by turns: raster=%.2fx\n",
                pairedRatio(named("fringes-1920x1080"), named("fine-1920x1080-circles"), 200));
    ratio("fine-1920x1080-thick-translucent-lines", "start-1920x1080");
    ratio("fine-1920x1080-thick-moved-rings", "start-1920x1080");
    ratio("fine-1920x1080-lines-over-zoneplate", "fine-1920x1080-circles");
    for (std::size_t c = 0; c < kCases.size(); ++c)
        if (kCases[c].fields)
            ratio(kCases[c].name, "fine-1920x1080-circles");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The rounds interleaved, unless the command line says otherwise.
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    arguments.insert(arguments.begin() + 1, interleaved);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
