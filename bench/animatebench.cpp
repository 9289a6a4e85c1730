// The animation benchmark: a 120-frame MP4 of the finest rings at full HD,
// the first family turning once. Prints the milliseconds spent drawing the
// frames and encoding them, in the summary style of the render benchmark,
// then the frames per second of the whole.
#include "animation.h"
#include "bandpool.h"
#include "picture.h"
#include "scenepattern.h"
#include "videowriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <numbers>

using namespace ondula::render;
using namespace ondula::scene;
using namespace ondula::cli;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Scene scene;
    scene.fineness = 46;
    scene.width = 1920;
    scene.height = 1080;
    Animation animation;
    animation.frames = 120;
    scene.motion = {steadyMotion(Moved::Turn, 0, static_cast<float>(2 * std::numbers::pi),
                                 animation.frames / animation.fps)};

    QTemporaryDir dir;
    QString error;
    auto video = openVideo(dir.filePath("animate.mp4"), QSize(1920, 1080), animation.fps, error);
    if (!video) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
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
        if (!added) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    clock.start();
    const bool finished = video->finish(error);
    encodeNs += clock.nsecsElapsed();
    if (!finished) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double renderMs = static_cast<double>(renderNs) / 1e6;
    const double encodeMs = static_cast<double>(encodeNs) / 1e6;
    std::printf("case animate-1920x1080-120: render=%.1f ms encode=%.1f ms\n", renderMs, encodeMs);
    std::printf("ratios animate-1920x1080-120: frames_per_second=%.1f encode/render=%.1fx\n",
                animation.frames / ((renderMs + encodeMs) / 1000), encodeMs / renderMs);
    return 0;
}
