// Times one frame of the composition on each canvas and ends with one line
// per case of median milliseconds, then the ratios between them.
#include "cairocanvas.h"
#include "pattern.h"
#include "patternexamples.h"
#include "qpaintercanvas.h"
#include "rastercanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    PatternSettings settings;
};

const std::array<Case, 5> kCases{{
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
}};

using Draw = std::function<void(QImage&, const PatternSettings&)>;

struct Renderer {
    const char* name;
    int iterations; // per case at full HD; the slow peers get few
    Draw draw;
};

void drawQPainter(QImage& image, const PatternSettings& s)
{
    QPainter painter(&image);
    QPainterCanvas canvas(painter);
    composePattern(canvas, s);
}

void drawCairo(QImage& image, const PatternSettings& s)
{
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(),
        int(image.bytesPerLine()));
    {
        CairoCanvas canvas(surface);
        composePattern(canvas, s);
    }
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

void drawRaster(QImage& image, const PatternSettings& s, int threads)
{
    RasterCanvas canvas(image, threads);
    composePattern(canvas, s);
    canvas.finish();
}

void fillFrame(QImage& image, const PatternSettings& /*s*/)
{
    std::memset(image.bits(), 0xFF, std::size_t(image.sizeInBytes()));
    benchmark::ClobberMemory();
}

const std::array<Renderer, 5> kRenderers{{
    {"qpainter", 4, drawQPainter},
    {"cairo", 8, drawCairo},
    {"raster", 60, [](QImage& i, const PatternSettings& s) { drawRaster(i, s, 0); }},
    {"raster_1thread", 30, [](QImage& i, const PatternSettings& s) { drawRaster(i, s, 1); }},
    {"memset", 200, fillFrame},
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
    const PatternSettings& s = kCases[c].settings;
    QImage image(int(s.width), int(s.height), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        kRenderers[r].draw(image, s);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        samples[c][r].push_back(took.count() * 1000);
    }
    benchmark::DoNotOptimize(image.constBits());
}

void registerAll()
{
    for (std::size_t c = 0; c < kCases.size(); ++c) {
        const double pixels = double(kCases[c].settings.width) * kCases[c].settings.height;
        for (std::size_t r = 0; r < kRenderers.size(); ++r) {
            // Fewer frames for larger pictures, at least three for a median.
            const auto iterations = std::max<benchmark::IterationCount>(
                3, benchmark::IterationCount(kRenderers[r].iterations * 1920.0 * 1080 / pixels));
            const std::string name = std::string(kCases[c].name) + "/" + kRenderers[r].name;
            benchmark::RegisterBenchmark(name.c_str(), timeFrames, c, r)
                ->UseManualTime()
                ->Iterations(std::min<benchmark::IterationCount>(iterations, 200))
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void printSummary()
{
    std::array<std::array<double, kRenderers.size()>, kCases.size()> ms{};
    for (std::size_t c = 0; c < kCases.size(); ++c) {
        std::printf("case %s:", kCases[c].name);
        for (std::size_t r = 0; r < kRenderers.size(); ++r) {
            ms[c][r] = median(samples[c][r]);
            std::printf(" %s=%.3f ms", kRenderers[r].name, ms[c][r]);
        }
        std::printf("\n");
    }
    enum { QPainter, Cairo, Raster, Raster1, Memset };
    for (std::size_t c = 0; c < kCases.size(); ++c) {
        const auto& m = ms[c];
        std::printf("ratios %s: qpainter/raster=%.1fx cairo/raster=%.1fx raster/memset=%.1fx "
                    "raster_1thread/raster=%.2fx\n",
                    kCases[c].name, m[QPainter] / m[Raster], m[Cairo] / m[Raster],
                    m[Raster] / m[Memset], m[Raster1] / m[Raster]);
    }
    std::printf("ratio fine-3840x2160-circles/fine-1920x1080-circles: raster=%.2fx\n",
                ms[4][Raster] / ms[2][Raster]);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
