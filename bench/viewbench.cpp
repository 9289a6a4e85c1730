// Times the views beside the plain picture, frame by frame as the window
// draws them while the user drags: the plain frame and the far view drawn by
// turns, so that a load that comes and goes weighs on both alike; and the
// spectrum's updates, each the picture drawn at the drawing area's size,
// transformed and marked. One line per case of median milliseconds and
// their ratio or rate, from one run.
#include "farview.h"
#include "milliseconds.h"
#include "patternexamples.h"
#include "picture.h"
#include "frequencyview.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ondula::render;

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

PatternSettings at1920x1080(PatternSettings s)
{
    s.width = 1920;
    s.height = 1080;
    return s;
}

void farViewCase(BandPool& pool, const char* name, const PatternSettings& pattern, int frames)
{
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> plain, far;
    for (int n = 0; n < frames; ++n) {
        plain.push_back(milliseconds([&] { drawBand(pool, pattern, 1, frame, 0); }));
        far.push_back(milliseconds([&] {
            drawBand(pool, pattern, 1, frame, 0);
            applyFarView(frame, pool, farViewWidth(pattern));
        }));
    }
    std::printf("case %s: plain=%.3f ms far=%.3f ms far/plain=%.2fx\n", name, median(plain), median(far),
                median(far) / median(plain));
}

// The drawing area of a full HD window, beside the control column.
void spectrumCase(BandPool& pool, const char* name, PatternSettings pattern, int updates)
{
    pattern.width = 1760;
    pattern.height = 1080;
    QImage picture(1760, 1080, QImage::Format_ARGB32_Premultiplied);
    Spectrum spectrum;
    std::vector<double> ms;
    for (int n = 0; n < updates; ++n)
        ms.push_back(milliseconds([&] {
            drawBand(pool, pattern, 1, picture, 0);
            Spectrum::Result result = spectrum.of(picture);
            drawSpectrumMarks(result.image, predictedImpulses(pattern), 1);
        }));
    std::printf("case %s: update=%.3f ms updates_per_second=%.1f\n", name, median(ms), 1000 / median(ms));
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    BandPool pool;
    // The start pattern, and the finest lines, whose far view is the dearest.
    farViewCase(pool, "far-view-start-1920x1080", at1920x1080(startSettings()), 60);
    farViewCase(pool, "far-view-fine-1920x1080-lines", finestLines(1920, 1080), 60);
    spectrumCase(pool, "spectrum-1760x1080-start", startSettings(), 20);
    spectrumCase(pool, "spectrum-1760x1080-lines", finestLines(1760, 1080), 20);
    return 0;
}
