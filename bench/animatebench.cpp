// The animation benchmark: a 120-frame MP4 of the finest rings at full HD,
// the first family turning once. Prints the milliseconds spent drawing the
// frames and encoding them one after the other, and the whole as
// ondula-render makes it (drawing the next frame while the last is
// encoded), in the summary style of the render benchmark, then the frames
// per second. Then the window's playback: the same rings drawn as the
// drawing area draws them, at the time each frame would show.
#include "animation.h"
#include "bandpool.h"
#include "job.h"
#include "options.h"
#include "pattern.h"
#include "picture.h"
#include "run.h"
#include "scenepattern.h"
#include "videowriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <numbers>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::cli;

namespace {

constexpr int kFrames = 120;

Scene finestRings()
{
    Scene scene;
    scene.fineness = 46;
    scene.width = 1920;
    scene.height = 1080;
    return scene;
}

bool fail(const QString& error)
{
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
}

// Drawing and encoding taken in turn, each timed on its own.
bool inTurn(const QString& fileName, const Scene& scene, const Animation& animation, double& renderMs,
            double& encodeMs)
{
    QString error;
    auto video = openVideo(fileName, QSize(1920, 1080), animation.fps, error);
    if (!video)
        return fail(error);
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    BandPool pool;
    qint64 renderNs = 0;
    qint64 encodeNs = 0;
    QElapsedTimer clock;
    for (int i = 0; i < animation.frames; ++i) {
        const Scene at = sceneAt(scene, animation, i);
        clock.start();
        drawBand(pool, patternOf(at), 1, frame, 0);
        renderNs += clock.nsecsElapsed();
        clock.start();
        const bool added = video->add(frame, at, error);
        encodeNs += clock.nsecsElapsed();
        if (!added)
            return fail(error);
    }
    clock.start();
    const bool finished = video->finish(error);
    encodeNs += clock.nsecsElapsed();
    renderMs = static_cast<double>(renderNs) / 1e6;
    encodeMs = static_cast<double>(encodeNs) / 1e6;
    return finished || fail(error);
}

// The run ondula-render makes of the same options.
bool asTheCommandLineRuns(const QString& fileName, double& wholeMs)
{
    Options options;
    options.output = fileName;
    options.size = QSize(1920, 1080);
    options.sliders = {{&kFineness, 46}};
    options.frames = kFrames;
    options.turnBy = static_cast<float>(2 * std::numbers::pi);
    options.quiet = true;
    const PlannedJob planned = planJob(options);
    if (!planned.job)
        return fail(planned.error);
    QElapsedTimer clock;
    clock.start();
    QString error;
    const bool ran = runJob(*planned.job, error);
    wholeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    return ran || fail(error);
}

// As the drawing area paints while playing: the picture at each frame's
// time rendered into its frame, then laid on the window's pixels.
double playbackMs(const Scene& scene, const Animation& animation)
{
    BandPool pool;
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    QImage window(1920, 1080, QImage::Format_RGB32);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < animation.frames; ++i) {
        const PatternSettings pattern = patternOf(sceneAt(scene, animation, i));
        renderPicture(frame, pool, [&](Canvas& canvas) { composePattern(canvas, pattern); });
        QPainter painter(&window);
        painter.drawImage(QPointF(0, 0), frame);
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Animation animation;
    animation.frames = kFrames;
    Scene scene = finestRings();
    scene.motion = {steadyMotion(Moved::Turn, 0, static_cast<float>(2 * std::numbers::pi),
                                 animation.frames / animation.fps)};

    QTemporaryDir dir;
    const QString name = dir.filePath("animate.mp4");
    double renderMs = 0;
    double encodeMs = 0;
    double wholeMs = 0;
    if (!inTurn(name, scene, animation, renderMs, encodeMs) || !asTheCommandLineRuns(name, wholeMs))
        return 1;
    const VideoEncoding encoding = videoEncodingFor(name);
    std::printf("case animate-1920x1080-120: render=%.1f ms encode=%.1f ms pipelined=%.1f ms preset=%s "
                "encoder_threads=%d\n",
                renderMs, encodeMs, wholeMs, encoding.preset, encoding.threads);
    std::printf("ratios animate-1920x1080-120: frames_per_second=%.1f encode/render=%.1fx in_turn_frames_per_second=%.1f\n",
                animation.frames / (wholeMs / 1000), encodeMs / renderMs,
                animation.frames / ((renderMs + encodeMs) / 1000));

    const double playMs = playbackMs(scene, animation);
    std::printf("case playback-1920x1080-120: render=%.1f ms\n", playMs);
    std::printf("ratios playback-1920x1080-120: frames_per_second=%.1f\n", animation.frames / (playMs / 1000));
    return 0;
}
