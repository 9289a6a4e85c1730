#include "run.h"

#include "bandpool.h"
#include "commandline.h"
#include "farview.h"
#include "framepipe.h"
#include "frameseries.h"
#include "fringekinds.h"
#include "gifanimation.h"
#include "picturewriter.h"
#include "posterwriter.h"
#include "pentravel.h"
#include "progress.h"
#include "scenepattern.h"
#include "sheet.h"
#include "frequencyview.h"
#include "systemreason.h"
#include "videowriter.h"

#include <QCoreApplication>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

namespace ondula::cli {

using render::BandPool;
using render::Layer;
using render::PatternSettings;
using scene::Scene;
using scene::patternOf;
using output::Picture;
using output::Sheet;
using output::WriteResult;
using output::drawSheetBand;
using output::exceptionReason;
using output::formatFor;
using output::formatRow;
using output::layerFileName;
using output::needsRaster;
using output::saveFailure;
using output::sheetFor;
using output::sheetOf;
using output::writePicture;
using output::writePoster;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Run", text); }

bool showsProgress(const Job& job) { return !job.quiet && Progress::isTerminal(stderr); }

// The fringes, where asked for, one device pixel wide.
float fringeLineOf(const Job& job) { return job.fringes ? static_cast<float>(1 / job.scale) : 0; }

// `scene` as the job's files show it, with `raster` as its pixels.
Picture pictureOf(const Job& job, const Scene& scene, QImage raster = {})
{
    return {std::move(raster), scene, job.logicalDpi, job.layer, job.marks, fringeLineOf(job), job.penMm};
}

// The whole picture at the job's scale, or a null image when memory cannot hold it.
QImage drawPicture(BandPool& pool, const Sheet& sheet, const Job& job)
{
    QImage picture(job.deviceSize, QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull())
        drawSheetBand(pool, sheet, job.scale, picture, 0);
    return picture;
}

bool writeStill(BandPool& pool, const Job& job, QString& error)
{
    Picture picture = pictureOf(job, job.scene);
    if (needsRaster(job.formatName))
        picture.raster = drawPicture(pool, sheetFor(picture, job.formatName), job);
    if (job.far && !picture.raster.isNull())
        render::applyFarView(picture.raster, pool,
                             render::farViewWidth(patternOf(job.scene, job.layer)) * job.scale);
    if (job.spectrum && !picture.raster.isNull()) {
        render::Spectrum spectrum;
        render::Spectrum::Result taken = spectrum.of(picture.raster);
        if (taken.image.isNull()) {
            error = saveFailure(job.fileName, taken.error);
            return false;
        }
        // Without a GUI application there are no fonts: the marks go unnamed.
        render::drawSpectrumMarks(taken.image, render::predictedImpulses(patternOf(job.scene, job.layer)), job.scale,
                                  false);
        picture.raster = taken.image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    const WriteResult result = writePicture(picture, job.fileName, formatFor(job.formatName));
    error = result.error;
    // What a plotter's pen leaves out is said, as the file's note says it.
    if (const QString left = output::penOmissionsOf(picture); result.ok && !left.isEmpty())
        printLine(stderr, QStringLiteral("ondula-render: ") + left);
    return result.ok;
}

bool writeBands(BandPool& pool, const Job& job, QString& error)
{
    Progress progress(stderr, showsProgress(job), job.deviceSize.height(), tr("行"));
    const Picture picture = pictureOf(job, job.scene);
    const Sheet sheet = sheetFor(picture, job.formatName);
    const WriteResult result = writePoster(
        job.deviceSize,
        [&](QImage& band, int top) {
            drawSheetBand(pool, sheet, job.scale, band, top);
            progress.update(top + band.height());
            return true;
        },
        picture, job.fileName, formatFor(job.formatName));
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
        return openFrameSeries(*job.names, pictureOf(job, job.scene));
    }
}

// A video holds no transparency: a family alone lies over the background.
bool framesHoldAlpha(const Job& job)
{
    return job.output != Output::Video && formatRow(formatFor(job.names ? job.names->nameOf(0) : job.formatName)).alpha;
}

bool writeFrames(BandPool& pool, const Job& job, QString& error)
{
    std::unique_ptr<FrameWriter> frames = openFrames(job, error);
    if (!frames)
        return false;
    // Two images taken in turn: one is drawn while the writer encodes the
    // other. Each frame is drawn over the whole of its image.
    QImage pictures[] = {QImage(job.deviceSize, QImage::Format_ARGB32_Premultiplied),
                         QImage(job.deviceSize, QImage::Format_ARGB32_Premultiplied)};
    if (pictures[0].isNull() || pictures[1].isNull()) {
        error = saveFailure(job.fileName, tr("フレームを描くためのメモリが足りません"));
        return false;
    }
    Progress progress(stderr, showsProgress(job), job.animation.frames, tr("フレーム"));
    const bool alpha = framesHoldAlpha(job);
    FramePipe pipe(*frames);
    for (int frame = 0; frame < job.animation.frames; ++frame) {
        Scene scene = sceneAt(job.scene, job.animation, frame);
        QImage& picture = pictures[frame % 2];
        drawSheetBand(pool, sheetOf(pictureOf(job, scene), alpha), job.scale, picture, 0);
        // The first frame carries the motion too, so that its file plays again.
        if (frame == 0)
            scene.motion = job.scene.motion;
        if (!pipe.add(picture, scene, error))
            return false;
        // The frame before this one is written.
        if (frame > 0)
            progress.update(frame);
    }
    const bool finished = pipe.finish(error);
    if (finished)
        progress.update(job.animation.frames);
    return finished;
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

// The pen's lengths in millimetres for a plotter's file: ", \"penDown\":
// 93688.3, \"penUp\": 1676.4".
bool penLengthsText(const Job& job, const PatternSettings& pattern, QByteArray& text, QString& error)
{
    const output::Paper paper{job.logicalDpi, job.marks, job.penMm};
    std::vector<output::PenLayer> layers;
    if (!output::plotterLayersOf(pattern, paper, layers, error))
        return false;
    const output::PenLengths lengths = output::penLengths(layers);
    text = ", \"penDown\": " + QByteArray::number(lengths.down / paper.pixelsPerMm(), 'f', 1) + ", \"penUp\": "
           + QByteArray::number(lengths.up / paper.pixelsPerMm(), 'f', 1);
    return true;
}

// Standard output is the analysis's file: a line that does not reach it
// (a full disk, a file size limit) fails the run, as a picture's would.
bool writeAnalysis(const Job& job, QString& error)
{
    errno = 0;
    bool written = true;
    for (int frame = 0; written && frame < job.animation.frames; ++frame) {
        const Scene scene = sceneAt(job.scene, job.animation, frame);
        QByteArray line = analysisLine(patternOf(scene)), pen;
        // The pen draws the families the file would show.
        if (job.penMm > 0) {
            if (!penLengthsText(job, patternOf(scene, job.layer), pen, error))
                return false;
            line.insert(line.size() - 2, pen);
        }
        written = std::fputs(line.constData(), stdout) >= 0;
    }
    if (written && std::fflush(stdout) == 0)
        return true;
    error = saveFailure(QStringLiteral("-"), tr("書き込みが途中で止まりました（%1）").arg(output::systemReason(errno)));
    return false;
}

bool runOne(const Job& job, QString& error)
{
    BandPool pool;
    try {
        switch (job.output) {
        case Output::Picture:
            return writeStill(pool, job, error);
        case Output::Poster:
            return writeBands(pool, job, error);
        case Output::Analysis:
            return writeAnalysis(job, error);
        default:
            return writeFrames(pool, job, error);
        }
    } catch (const std::exception& failure) {
        // Drawing failed (memory, threads); an encoder's file is left uncommitted.
        error = saveFailure(job.fileName, exceptionReason(failure));
        return false;
    }
}

} // namespace

bool runJob(const Job& job, QString& error)
{
    // The numbers are the whole pattern's, whatever files the layers would make.
    if (!job.separateLayers || job.output == Output::Analysis)
        return runOne(job, error);
    // The first family's file, then the second's; a failure stops there.
    for (const Layer layer : {Layer::First, Layer::Second}) {
        Job alone = job;
        alone.separateLayers = false;
        alone.layer = layer;
        alone.fileName = layerFileName(job.fileName, layer);
        alone.formatName = alone.fileName;
        // The number added holds no %, so the name reads as the one given did.
        if (job.names) {
            QString fault;
            alone.names = FrameNames::parse(alone.fileName, fault);
        }
        if (!runOne(alone, error))
            return false;
    }
    return true;
}

} // namespace ondula::cli
