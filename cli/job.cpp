#include "job.h"

#include "fileformat.h"
#include "freespace.h"
#include "numbers.h"
#include "outputtarget.h"
#include "penpaths.h"
#include "picture.h"
#include "picturesize.h"
#include "posterwriter.h"
#include "scenefile.h"
#include "scenenumber.h"
#include "scenepattern.h"
#include "scenereader.h"
#include "sheet.h"
#include "frequencyview.h"
#include "videowriter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ondula::cli {

using render::deviceSize;
using scene::Motion;
using scene::Moved;
using scene::Scene;
using scene::SceneReading;
using scene::SceneSlider;
using scene::Slider;
using scene::ValueRange;
using scene::kFineness;
using scene::kMaxSceneSide;
using scene::kSceneSliders;
using scene::rangeIn;
using scene::valueOf;
using output::FileFormat;
using output::FormatKind;
using output::FormatRow;
using output::OutputTarget;
using output::PictureSize;
using output::drawnInBands;
using output::formatFor;
using output::formatRow;
using output::formats;
using output::isStandardOutput;
using output::layerFileName;
using output::outputTarget;
using output::kLogicalDpi;
using output::pictureLogicalDpi;
using output::picturePixels;
using output::pictureScale;
using output::printPixelsWide;
using output::readSceneFile;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Job", text); }

struct Refusal {
    QString message;
};

[[noreturn]] void refuse(const QString& option, const QString& fault)
{
    throw Refusal{option + QStringLiteral(": ") + fault};
}

QString optionOf(const Slider& slider) { return QStringLiteral("--") + QLatin1String(slider.option); }

Scene loadScene(const QString& fileName)
{
    if (fileName.isEmpty())
        return Scene{};
    SceneReading reading = readSceneFile(fileName);
    if (!reading.scene)
        refuse("--scene", reading.error);
    return *reading.scene;
}

// A number as the user would have typed it: all its digits, none more,
// and never in exponent form (1000000, not 1e+06).
QString numberText(double value) { return QString::number(value, 'f', QLocale::FloatingPointShortest); }
QString numberText(float value) { return numberText(scene::jsonNumberOf(value)); }

void checkRange(const QString& option, float value, ValueRange range)
{
    if (!(value >= range.min && value <= range.max))
        refuse(option, tr("%1 は %2 から %3 までの範囲の外です")
                           .arg(numberText(value), numberText(range.min), numberText(range.max)));
}

// Each slider option checked alone, so that the message names it; derived
// ranges last, once what they follow is known. A derived value that no
// option gives is held to its range, as the slider holds it.
void takeSliders(const Options& o, Scene& scene)
{
    for (const bool derived : {false, true})
        for (const SceneSlider& slider : kSceneSliders) {
            if (slider.slider.derivedRange != derived)
                continue;
            float& value = scene.*slider.value;
            const ValueRange range = rangeIn(scene, slider.slider);
            const auto given = std::find_if(o.sliders.begin(), o.sliders.end(),
                                            [&](const SliderValue& v) { return v.slider == &slider.slider; });
            if (given != o.sliders.end())
                checkRange(optionOf(slider.slider), value = given->value, range);
            else if (derived)
                value = std::clamp(value, range.min, range.max);
        }
}

Scene sceneOf(const Options& o)
{
    Scene scene = loadScene(o.sceneFile);
    if (o.size) {
        if (o.size->width() > kMaxSceneSide || o.size->height() > kMaxSceneSide)
            refuse("--size", tr("幅と高さは 1 から %1 までの整数です").arg(kMaxSceneSide));
        scene.width = o.size->width();
        scene.height = o.size->height();
    }
    if (o.figure1)
        scene.first.figure = *o.figure1;
    if (o.figure2)
        scene.second.figure = *o.figure2;
    if (o.wholeArea)
        scene.wholeArea = true;
    if (o.colour1)
        scene.first.color = *o.colour1;
    if (o.colour2)
        scene.second.color = *o.colour2;
    if (o.background)
        scene.background = *o.background;
    if (o.move) {
        scene.first.dx = o.move->dx;
        scene.first.dy = o.move->dy;
    }
    if (o.turn)
        scene.first.turn = *o.turn;
    if (o.paperMm) {
        // The area keeps its width and takes the paper's shape, to the
        // nearest logical pixel.
        const double height = std::round(scene.width * o.paperMm->height() / o.paperMm->width());
        if (height > kMaxSceneSide)
            refuse("--paper", tr("描画領域の高さが %1 を超えます").arg(kMaxSceneSide));
        scene.height = std::max(1, static_cast<int>(height));
    }
    if (o.spacing) {
        // The fineness slider runs the other way: its ends are the
        // spacing's ends swapped.
        const float widest = static_cast<float>(scene::spacingAt(kFineness.min));
        const float finest = static_cast<float>(scene::spacingAt(kFineness.max));
        checkRange("--spacing", *o.spacing, {finest, widest});
        scene.fineness = static_cast<float>(render::spacingOf(kFineness.min, kFineness.max, *o.spacing));
    }
    takeSliders(o, scene);
    return scene;
}

// Close to an hour at 30 frames a second; more is a slip of the keyboard,
// and a derived range is checked frame by frame before the first is drawn.
constexpr int kMaxFrames = 100'000;

// The motions --turn-by, --move-by and --vary make, each over the clip's
// whole length once, in place of any the scene had for the same value.
void addOptionMotions(const Options& o, double seconds, Scene& scene)
{
    std::vector<Motion> made;
    const auto by = [&](Moved what, float amount) {
        const float from = scene::valueOf(scene, what);
        made.push_back(steadyMotion(what, from, static_cast<float>(double(from) + amount), seconds));
    };
    if (o.turnBy)
        by(Moved::Turn, *o.turnBy);
    if (o.moveBy) {
        by(Moved::Dx, o.moveBy->dx);
        by(Moved::Dy, o.moveBy->dy);
    }
    for (size_t i = 0; i < o.vary.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (o.vary[i].slider == o.vary[j].slider)
                refuse("--vary", tr("同じ値を二度変えることはできません"));
        for (const scene::MovedRow& row : scene::kMovedRows)
            if (row.slider == o.vary[i].slider)
                made.push_back(steadyMotion(row.what, o.vary[i].from, o.vary[i].to, seconds));
    }
    for (const Motion& motion : made) {
        std::erase_if(scene.motion, [&](const Motion& m) { return m.what == motion.what; });
        scene.motion.push_back(motion);
    }
}

bool optionsMove(const Options& o) { return o.turnBy || o.moveBy || !o.vary.empty(); }

// The frames: as many as --frames says, or the scene's loop, one frame
// short of its start coming round again.
Animation animationOf(const Options& o, const Scene& scene)
{
    Animation animation;
    animation.fps = o.fps.value_or(30);
    // GIF counts delays in hundredths of a second; a video's time base
    // must stay a sensible fraction.
    if (animation.fps > 100)
        refuse("--fps", tr("%1 は 100 を超えています").arg(numberText(animation.fps)));
    if (o.frames) {
        animation.frames = *o.frames;
        if (animation.frames > kMaxFrames)
            refuse("--frames", tr("%1 は %2 を超えています").arg(animation.frames).arg(kMaxFrames));
        return animation;
    }
    const double limit = kMaxFrames / animation.fps;
    const std::optional<double> loop = scene::loopSeconds(scene.motion, limit);
    if (!loop)
        refuse("--scene", tr("シーンの動きが継ぎ目なく繰り返すまでの長さが %1 秒（%2 フレーム）を超えます。"
                             "--frames で長さを指定してください")
                              .arg(numberText(limit))
                              .arg(kMaxFrames));
    animation.frames = std::clamp(static_cast<int>(std::lround(*loop * animation.fps)), 1, kMaxFrames);
    return animation;
}

// Options that need a clip, refused where there is none.
void checkClipOptions(const Options& o, bool animated)
{
    if (o.time && (o.frames || optionsMove(o)))
        refuse("--time", tr("--frames、--turn-by、--move-by、--vary とは一緒に使えません"));
    if (animated || o.frames)
        return;
    if (o.fps)
        refuse("--fps", tr("--frames と一緒に使います"));
    if (o.turnBy)
        refuse("--turn-by", tr("--frames と一緒に使います"));
    if (o.moveBy)
        refuse("--move-by", tr("--frames と一緒に使います"));
    if (!o.vary.empty())
        refuse("--vary", tr("--frames と一緒に使います"));
}

// A varied slider goes in a straight line from FROM towards TO, so both
// ends within its designed range put every frame there; a derived range
// follows each frame's other values, so each frame is checked.
void checkVary(const Options& o, const Scene& first, const Animation& animation)
{
    bool derived = false;
    for (const Vary& vary : o.vary) {
        if (!vary.slider->derivedRange)
            for (const float value : {vary.from, vary.to})
                checkRange("--vary", value, rangeIn(first, *vary.slider));
        derived = derived || vary.slider->derivedRange;
    }
    for (int frame = 0; derived && frame < animation.frames; ++frame) {
        const Scene scene = sceneAt(first, animation, frame);
        for (const Motion& motion : first.motion) {
            const scene::MovedRow& row = scene::movedRow(motion.what);
            if (row.slider && row.slider->derivedRange)
                checkRange("--vary", scene::valueAt(motion, 0, secondsOf(animation, frame)),
                           rangeIn(scene, *row.slider));
        }
    }
}

// Standard output has no name to take the format from; --format gives it
// there, and only there.
QString formatNameOf(const Options& o)
{
    if (!isStandardOutput(o.output)) {
        if (o.format)
            refuse("--format", tr("出力が「-」（標準出力）のときだけ使えます"));
        return o.output;
    }
    if (!o.format)
        refuse("--format", tr("出力「-」（標準出力）には --format で形式を指定します（例 --format png）"));
    if (o.layers)
        refuse("--layers", tr("標準出力（-）には一つのファイルしか書けません"));
    return QStringLiteral("-.") + *o.format;
}

Output outputOf(const Options& o, const QString& formatName, bool animated, std::optional<FrameNames>& names)
{
    const QString& name = o.output;
    if (FrameNames::isSeries(name)) {
        QString fault;
        names = FrameNames::parse(name, fault);
        if (!names)
            throw Refusal{tr("出力ファイル「%1」: %2").arg(name, fault)};
    }
    if (!animated) {
        if (names || isVideoName(name))
            throw Refusal{tr("出力ファイル「%1」: 動画や連番には --frames か動きのあるシーンが要ります").arg(name)};
        return Output::Picture;
    }
    if (names)
        return Output::Series;
    if (isVideoName(formatName))
        return Output::Video;
    if (formatFor(formatName) == FileFormat::Gif)
        return Output::GifAnimation;
    // A scene file keeps the motion; another picture shows its start.
    if (formatRow(formatFor(formatName)).kind == FormatKind::Scene || !o.frames)
        return Output::Picture;
    refuse("--frames", tr("「%1」には書けません（.gif, .mp4, .webm か %d を含む名前に書きます）").arg(name));
}

// The widest and tallest picture a format holds; for those with no limit of
// their own, libpng's default limit, a million.
int maxSide(const FormatRow& format) { return format.largestSide ? format.largestSide : 1000000; }

// The formats that take a picture of any size band by band, as the
// refusal of a picture too large to hold names them.
QString bandedFormats()
{
    QStringList names;
    for (const FormatRow& row : formats())
        if (row.bands)
            names << QString::fromUtf8(row.name);
    return names.join(QStringLiteral(" と "));
}

// The device size at the scale, checked against what the output can hold;
// the option blamed is the one that set the size.
// A print width is the save dialog's print size; a resolution alone
// draws each logical pixel, 1/96 inch, at that many dots per inch.
PictureSize printSizeOf(const Options& o)
{
    return {.kind = PictureSize::Kind::Print, .widthMm = o.printWidthMm.value_or(0), .dpi = o.dpi.value_or(300)};
}

double logicalDpiOf(const Options& o, const Scene& scene)
{
    return o.printWidthMm ? pictureLogicalDpi(printSizeOf(o), QSize(scene.width, scene.height)) : kLogicalDpi;
}

void sizeJob(const Options& o, Job& job)
{
    const char* option = o.scale          ? "--scale"
                         : o.width        ? "--width"
                         : o.paperMm      ? "--paper"
                         : o.printWidthMm ? "--print-width"
                         : o.dpi          ? "--dpi"
                         : o.size         ? "--size"
                                          : "--scene";
    const QSize area(job.scene.width, job.scene.height);
    const PictureSize print = printSizeOf(o);
    if (o.printWidthMm && printPixelsWide(print.widthMm, print.dpi) < 1)
        refuse(option, tr("出力の大きさが 1 ピクセルに満たなくなります"));
    job.scale = o.scale          ? *o.scale
                : o.width        ? double(*o.width) / job.scene.width
                : o.printWidthMm ? pictureScale(print, area)
                : o.dpi          ? *o.dpi / kLogicalDpi
                                 : 1.0;
    job.logicalDpi = logicalDpiOf(o, job.scene);
    const QString first = job.names ? job.names->nameOf(0) : job.formatName;
    const FormatRow& format = formatRow(formatFor(first));
    // The pixels the program's export and its screen give at that scale; a
    // width asked for is that width with the height following the area's
    // shape, as the save dialog's width has it.
    job.deviceSize = o.width          ? picturePixels({PictureSize::Kind::Width, *o.width}, area)
                     : o.printWidthMm ? picturePixels(print, area)
                                      : deviceSize(QSizeF(area), job.scale);
    const int limit = maxSide(format);
    if (std::max(job.deviceSize.width(), job.deviceSize.height()) > limit) {
        // Said from the product, which may lie beyond an int.
        const double reach = std::max(job.scene.width, job.scene.height) * job.scale;
        refuse(option, tr("出力の幅か高さが %1 ピクセルになり、この形式の上限 %2 を超えます")
                           .arg(std::round(reach), 0, 'f', 0)
                           .arg(limit));
    }
    if (job.deviceSize.isEmpty())
        refuse(option, tr("出力の大きさが 1 ピクセルに満たなくなります"));
    const qint64 width = job.deviceSize.width();
    const qint64 height = job.deviceSize.height();
    const qint64 bytes = width * height * 4;
    if (job.output == Output::Picture && format.kind == FormatKind::Raster) {
        if (drawnInBands(format.id, job.deviceSize))
            job.output = Output::Poster;
        else if (bytes > (qint64(1) << 31))
            refuse(option, tr("出力 %1x%2 はメモリに置くには大きすぎます（%3 なら書けます）")
                               .arg(width)
                               .arg(height)
                               .arg(bandedFormats()));
    }
    if (job.output != Output::Picture && job.output != Output::Poster && bytes > (qint64(1) << 31))
        refuse(option, tr("出力 %1x%2 はフレームとしてメモリに置くには大きすぎます").arg(width).arg(height));
    if (job.output == Output::Video && needsEvenSides(first) &&
        (job.deviceSize.width() % 2 || job.deviceSize.height() % 2))
        refuse(option, tr("H.264 の動画の幅と高さは偶数でなければなりません（いまは %1x%2）").arg(width).arg(height));
}

// The names of the files the job writes, as far as they are known before
// drawing: a series' first frame stands for the rest.
QStringList fileNamesOf(const Job& job)
{
    const QString first = job.names ? job.names->nameOf(0) : job.fileName;
    if (!job.separateLayers)
        return {first};
    return {layerFileName(first, render::Layer::First), layerFileName(first, render::Layer::Second)};
}

// Refused before drawing, so that a long job does not end in a message it
// could have given at once.
void checkDestination(const Job& job)
{
    const std::optional<qint64> fileBytes =
        job.output == Output::Picture || job.output == Output::Poster
            ? uncompressedFileBytes(formatFor(job.formatName), job.deviceSize)
            : std::nullopt;
    for (const QString& name : fileNamesOf(job)) {
        const OutputTarget target = outputTarget(name);
        if (target.kind == OutputTarget::Kind::Refused)
            throw Refusal{target.refusal};
        // A device, a pipe or standard output has no space to count.
        if (!fileBytes || target.kind != OutputTarget::Kind::Replaced)
            continue;
        // The old file's space comes back only once the new one replaces it.
        const std::optional<qint64> free = freeBytesIn(QFileInfo(target.path).absolutePath());
        const qint64 needed = *fileBytes * (job.separateLayers ? 2 : 1);
        if (const QString shortfall = free ? spaceShortfall(needed, *free) : QString(); !shortfall.isEmpty())
            throw Refusal{tr("出力ファイル「%1」: %2").arg(name, shortfall)};
    }
}

// A plotter's file is one still picture in a format that has a plotter's
// form, drawn by a pen that fits its members.
void checkPlotter(const Options& o, const Job& job)
{
    if (!o.plotter)
        return;
    if (o.frames)
        refuse("--plotter", tr("--frames と一緒には使えません"));
    if (job.output != Output::Analysis && (job.fileName == QLatin1String("-") || !output::plotterFormatFor(job.fileName)))
        refuse("--plotter", tr("「%1」には書けません（プロッタ向けは .svg、.hpgl か .plt の名前に書きます）").arg(job.fileName));
    QString fault;
    const render::PatternSettings pattern = scene::patternOf(job.scene, job.layer);
    if (!output::penDraws(pattern, {job.logicalDpi, job.marks, job.penMm}, fault))
        refuse(o.penMm ? "--pen" : "--plotter", fault);
}

// What a still draws: the moment --time asks for, with no motion of its
// own; otherwise the start, keeping the motion for the file to carry (a
// scene file keeps the scene as it was given).
Scene stillOf(const Job& job, const Options& o)
{
    if (o.time)
        return scene::sceneAt(job.scene, *o.time);
    if (job.scene.motion.empty() || job.output != Output::Picture ||
        formatRow(formatFor(job.formatName)).kind == FormatKind::Scene)
        return job.scene;
    Scene start = scene::sceneAt(job.scene, 0);
    start.motion = job.scene.motion;
    return start;
}

// A clip: the frames of a moving scene or of --frames.
bool isClip(Output output)
{
    return output == Output::GifAnimation || output == Output::Video || output == Output::Series;
}

// The far view filters one whole raster picture, held in memory.
void checkFar(const Options& o, const Job& job)
{
    if (!job.far)
        return;
    if (o.frames || isClip(job.output))
        refuse("--far", tr("--frames と一緒には使えません"));
    if (o.fringes || o.marks)
        refuse("--far", tr("--fringes とも --marks とも一緒には使えません"));
    if (formatRow(formatFor(job.formatName)).kind != FormatKind::Raster)
        refuse("--far", tr("「%1」には書けません（遠目は PNG などの画像の形式だけです）").arg(job.fileName));
    if (job.output == Output::Poster)
        refuse("--far", tr("出力 %1x%2 は遠目にはメモリに置けない大きさです（帯ごとに描く大きさです）")
                            .arg(job.deviceSize.width())
                            .arg(job.deviceSize.height()));
}

// The spectrum of one raster picture, no larger than a spectrum is taken of.
void checkSpectrum(const Options& o, const Job& job)
{
    if (!job.spectrum)
        return;
    if (o.frames || isClip(job.output))
        refuse("--spectrum", tr("--frames と一緒には使えません"));
    if (o.far || o.fringes || o.marks || o.layers)
        refuse("--spectrum", tr("--far とも --fringes とも --marks とも --layers とも一緒には使えません"));
    if (formatRow(formatFor(job.formatName)).kind != FormatKind::Raster)
        refuse("--spectrum", tr("「%1」には書けません（スペクトルは PNG などの画像の形式だけです）").arg(job.fileName));
    const int side = render::kMaxSpectrumSide;
    if (job.deviceSize.width() > side || job.deviceSize.height() > side)
        refuse("--spectrum", tr("出力 %1x%2 はスペクトルには大きすぎます（幅も高さも %3 ピクセルまで）")
                                 .arg(job.deviceSize.width())
                                 .arg(job.deviceSize.height())
                                 .arg(side));
}

} // namespace

PlannedJob planJob(const Options& options)
{
    try {
        Job job;
        job.fileName = options.output;
        job.formatName = options.analyse ? options.output : formatNameOf(options);
        job.quiet = options.quiet;
        job.layer = options.layer.value_or(render::Layer::Both);
        job.separateLayers = options.layers;
        job.marks = options.marks;
        // A pen a plotter commonly holds.
        job.penMm = options.plotter ? options.penMm.value_or(0.3) : 0;
        job.fringes = options.fringes;
        job.far = options.far;
        job.spectrum = options.spectrum;
        job.scene = sceneOf(options);
        // A moving scene plays unless one moment of it is asked for.
        const bool animated = options.frames || (!options.time && !job.scene.motion.empty());
        checkClipOptions(options, animated);
        job.output = options.analyse ? Output::Analysis : outputOf(options, job.formatName, animated, job.names);
        // A still of a moving scene needs no clip, unless options make motions for it.
        if (animated && (job.output != Output::Picture || options.frames || optionsMove(options))) {
            job.animation = animationOf(options, job.scene);
            if (optionsMove(options)) {
                const double seconds = job.animation.frames / job.animation.fps;
                if (seconds > scene::kMaxPeriod)
                    refuse("--frames", tr("クリップの長さ %1 秒が %2 秒を超えます")
                                           .arg(numberText(seconds), numberText(scene::kMaxPeriod)));
                addOptionMotions(options, seconds, job.scene);
            }
            checkVary(options, job.scene, job.animation);
        }
        job.scene = stillOf(job, options);
        // The file's scene says what it shows, whatever the scene read said.
        job.scene.farView = job.far;
        if (job.output != Output::Analysis) {
            sizeJob(options, job);
            checkPlotter(options, job);
            checkFar(options, job);
            checkSpectrum(options, job);
            checkDestination(job);
        } else {
            // The pen's lengths are millimetres at the print size.
            job.logicalDpi = logicalDpiOf(options, job.scene);
            checkPlotter(options, job);
        }
        return {job, {}};
    } catch (const Refusal& refusal) {
        return {std::nullopt, refusal.message};
    }
}

} // namespace ondula::cli
