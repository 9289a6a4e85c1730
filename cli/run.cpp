#include "run.h"

#include "bandpool.h"
#include "picture.h"
#include "fringes.h"
#include "frameseries.h"
#include "gifanimation.h"
#include "picturewriter.h"
#include "posterwriter.h"
#include "progress.h"
#include "scenepattern.h"
#include "systemreason.h"
#include "videowriter.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <memory>

namespace ondula::cli {

using render::BandPool;
using render::PatternSettings;
using render::drawBand;
using scene::Scene;
using scene::patternOf;
using output::WriteResult;
using output::exceptionReason;
using output::needsRaster;
using output::saveFailure;
using output::writePicture;
using output::writePoster;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Run", text); }

bool showsProgress(const Job& job) { return !job.quiet && Progress::isTerminal(stderr); }

// The fringes, where asked for, one device pixel wide.
float fringeLineOf(const Job& job) { return job.fringes ? static_cast<float>(1 / job.scale) : 0; }

PatternSettings patternFor(const Job& job, const Scene& scene)
{
    PatternSettings pattern = patternOf(scene);
    pattern.fringeLine = fringeLineOf(job);
    return pattern;
}

// The whole picture at the job's scale, or a null image when memory cannot hold it.
QImage drawPicture(BandPool& pool, const Scene& scene, const Job& job)
{
    QImage picture(job.deviceSize, QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull())
        drawBand(pool, patternFor(job, scene), job.scale, picture, 0);
    return picture;
}

bool writeStill(BandPool& pool, const Job& job, QString& error)
{
    const QImage pixels = needsRaster(job.fileName) ? drawPicture(pool, job.scene, job) : QImage();
    const WriteResult result =
        writePicture({.raster = pixels, .scene = job.scene, .fringeLine = fringeLineOf(job)}, job.fileName);
    error = result.error;
    return result.ok;
}

bool writeBands(BandPool& pool, const Job& job, QString& error)
{
    Progress progress(stderr, showsProgress(job), job.deviceSize.height(), tr("行"));
    const PatternSettings pattern = patternFor(job, job.scene);
    const WriteResult result = writePoster(
        job.deviceSize,
        [&](QImage& band, int top) {
            drawBand(pool, pattern, job.scale, band, top);
            progress.update(top + band.height());
            return true;
        },
        job.scene, job.fileName);
    error = result.error;
    return result.ok;
}

std::unique_ptr<FrameWriter> openFrames(const Job& job, QString& error)
{
    switch (job.output) {
    case Output::Video:
        return openVideo(job.fileName, job.deviceSize, job.animation.fps, error);
    case Output::GifAnimation:
        return openGifAnimation(job.fileName, job.deviceSize, job.animation.fps, error);
    default:
        return openFrameSeries(*job.names, fringeLineOf(job));
    }
}

bool writeFrames(BandPool& pool, const Job& job, QString& error)
{
    std::unique_ptr<FrameWriter> frames = openFrames(job, error);
    if (!frames)
        return false;
    // One image for every frame: each is drawn over the whole of it.
    QImage picture(job.deviceSize, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) {
        error = saveFailure(job.fileName, tr("フレームを描くためのメモリが足りません"));
        return false;
    }
    Progress progress(stderr, showsProgress(job), job.animation.frames, tr("フレーム"));
    for (int frame = 0; frame < job.animation.frames; ++frame) {
        const Scene scene = sceneAt(job.scene, job.animation, frame);
        drawBand(pool, patternFor(job, scene), job.scale, picture, 0);
        if (!frames->add(picture, scene, error))
            return false;
        progress.update(frame + 1);
    }
    return frames->finish(error);
}

// {"fringes": "lines", "spacing": 123.45, "angle": 12.3} and the like.
QByteArray analysisLine(const PatternSettings& pattern)
{
    const render::FringeAnalysis a = render::analyseFringes(pattern);
    QByteArray line = QByteArray("{\"fringes\": \"") + render::wordsOf(a.kind).word + '"';
    if (a.kind == render::FringeKind::Lines) {
        line += ", \"spacing\": " + QByteArray::number(a.spacing, 'f', 2) +
                ", \"angle\": " + QByteArray::number(render::shownAngle(a.angle, 1), 'f', 1);
    }
    return line + "}\n";
}

bool writeAnalysis(const Job& job)
{
    for (int frame = 0; frame < job.animation.frames; ++frame)
        std::fputs(analysisLine(patternOf(sceneAt(job.scene, job.animation, frame))).constData(), stdout);
    return true;
}

} // namespace

bool runJob(const Job& job, QString& error)
{
    BandPool pool;
    try {
        switch (job.output) {
        case Output::Picture:
            return writeStill(pool, job, error);
        case Output::Poster:
            return writeBands(pool, job, error);
        case Output::Analysis:
            return writeAnalysis(job);
        default:
            return writeFrames(pool, job, error);
        }
    } catch (const std::exception& failure) {
        // Drawing failed (memory, threads); an encoder's file is left uncommitted.
        error = saveFailure(job.fileName, exceptionReason(failure));
        return false;
    }
}

} // namespace ondula::cli
