/*
 * Encodes a clip as one endlessly looping animated GIF through giflib. openGifAnimation builds a
 * GifAnimation and opens it in order: the SaveStream, then an encoder whose bytes flow through
 * writeBytes into that stream, then the screen descriptor and the loop extension. Each add turns
 * the frame into a palette picture and puts it, with the scene comment before the first frame
 * only. finish closes the encoder and only then commits the stream.
 */
#include "gifanimation.h"

#include "gifwriter.h"
#include "picturewriter.h"
#include "savestream.h"
#include "scenewriter.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <gif_lib.h>

#include <cmath>
#include <memory>

namespace ondula::cli {

using scene::Scene;
using scene::writeScene;
using output::IndexedPicture;
using output::SaveStream;
using output::gifFailure;
using output::indexPicture;
using output::putSceneComment;
using output::saveFailure;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("GifAnimation", text); }

class GifAnimation final : public FrameWriter {
public:
    GifAnimation(const QString& fileName, QSize size, double fps)
        : fileName_(fileName), file_(fileName), size_(size), fps_(fps)
    {
    }
    // Frees an encoder that finish never closed, as after a failed add; finish nulls gif_ so it is
    // not closed twice.
    ~GifAnimation() override
    {
        if (gif_)
            EGifCloseFile(gif_, nullptr);
    }

    bool open(QString& error);
    bool add(const QImage& frame, const Scene& scene, QString& error) override;
    bool finish(QString& error) override;

private:
    bool putLoop();
    bool putFrame(const IndexedPicture& picture);
    int delayOf(int frame) const;
    bool fail(const QString& fault, QString& error) const;
    // A stream fault caught by writeBytes is reported in preference to giflib's own error code.
    QString gifFault() const { return fileError_.isEmpty() ? gifFailure(gif_->Error) : fileError_; }

    // The output callback given to EGifOpen, whose UserData is this object. Returning 0 reports
    // the failed write to giflib, and only the first stream fault is kept.
    static int writeBytes(GifFileType* gif, const GifByteType* data, int size)
    {
        auto* animation = static_cast<GifAnimation*>(gif->UserData);
        if (animation->file_.write(reinterpret_cast<const char*>(data), size))
            return size;
        if (animation->fileError_.isEmpty())
            animation->fileError_ = animation->file_.fault();
        return 0;
    }

    QString fileName_;
    SaveStream file_;
    QString fileError_;
    QSize size_;
    double fps_;
    GifFileType* gif_ = nullptr;
    int frames_ = 0;
};

bool GifAnimation::fail(const QString& fault, QString& error) const
{
    error = saveFailure(fileName_, fault);
    return false;
}

bool GifAnimation::open(QString& error)
{
    if (!file_.open())
        return fail(file_.fault(), error);
    int code = E_GIF_SUCCEEDED;
    gif_ = EGifOpen(this, writeBytes, &code);
    if (!gif_)
        return fail(gifFailure(code), error);
    // Passing true selects GIF89a, which the loop, delay and comment extensions need.
    EGifSetGifVersion(gif_, true);
    // Uses 8 bits of colour resolution and background index 0, with no global colour map, since
    // each frame brings its own palette.
    if (EGifPutScreenDesc(gif_, size_.width(), size_.height(), 8, 0, nullptr) != GIF_OK || !putLoop())
        return fail(gifFault(), error);
    return true;
}

// The browsers' extension that makes the clip loop for ever (count 0).
bool GifAnimation::putLoop()
{
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
    // Sub-block id 1, then the loop count 0 in two little-endian bytes.
    static const GifByteType kForever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif_, 11, kNetscape) == GIF_OK &&
           EGifPutExtensionBlock(gif_, 3, kForever) == GIF_OK &&
           EGifPutExtensionTrailer(gif_) == GIF_OK;
}

// Hundredths of a second from the clip's start to each frame, rounded, so
// that the delays add up to the clip's length.
int GifAnimation::delayOf(int frame) const
{
    // At 30 fps the times are 0, 3, 7 and 10 hundredths, so the delays are 3, 4 and 3, and three
    // frames last exactly 0.1 s.
    const auto at = [this](int f) { return static_cast<int>(std::lround(100.0 * f / fps_)); };
    return at(frame + 1) - at(frame);
}

bool GifAnimation::add(const QImage& frame, const Scene& scene, QString& error)
{
    IndexedPicture picture;
    if (!indexPicture(frame, picture))
        return fail(tr("画像を GIF の色に変えるためのメモリが足りません"), error);
    // The scene comment goes in only once, ahead of the first frame.
    if ((frames_ == 0 && !putSceneComment(gif_, writeScene(scene))) || !putFrame(picture))
        return fail(gifFault(), error);
    // frames_ also feeds delayOf for the next frame.
    ++frames_;
    return true;
}

bool GifAnimation::putFrame(const IndexedPicture& picture)
{
    // Each frame covers the whole picture; its transparent pixels must show
    // the background, not the frame before.
    const int transparent = picture.transparentIndex >= 0 ? picture.transparentIndex : NO_TRANSPARENT_COLOR;
    const GraphicsControlBlock control{DISPOSE_BACKGROUND, false, delayOf(frames_), transparent};
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    const std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> palette(
        GifMakeMapObject(static_cast<int>(picture.palette.size()), picture.palette.data()), GifFreeMapObject);
    if (!palette) {
        // Sets the encoder's error so that gifFault reports the shortage of memory.
        gif_->Error = E_GIF_ERR_NOT_ENOUGH_MEM;
        return false;
    }
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, length, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, 0, 0, size_.width(), size_.height(), false, palette.get()) != GIF_OK)
        return false;
    // giflib takes the indices as non-const but only reads them.
    return EGifPutLine(gif_, const_cast<GifPixelType*>(picture.indices.data()), size_.width() * size_.height()) ==
           GIF_OK;
}

bool GifAnimation::finish(QString& error)
{
    // Closing writes the trailer and frees the encoder, whatever happens.
    int code = E_GIF_SUCCEEDED;
    // gif_ is cleared even when closing fails, because the encoder is freed either way.
    const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
    gif_ = nullptr;
    if (!closed)
        return fail(fileError_.isEmpty() ? gifFailure(code) : fileError_, error);
    if (!file_.commit())
        return fail(file_.fault(), error);
    return true;
}

} // namespace

std::unique_ptr<FrameWriter> openGifAnimation(const QString& fileName, QSize size, double fps,
                                              QString& error)
{
    auto animation = std::make_unique<GifAnimation>(fileName, size, fps);
    // On failure the object is destroyed here, and its destructor closes any encoder it opened.
    if (!animation->open(error))
        return nullptr;
    return animation;
}

} // namespace ondula::cli
