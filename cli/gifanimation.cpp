#include "gifanimation.h"

#include "gifwriter.h"
#include "picturewriter.h"
#include "savestream.h"
#include "scenewriter.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <gif_lib.h>

#include <cmath>
#include <cstring>

namespace {

QString gifError(int code) { return QString::fromLatin1(GifErrorString(code)); }

// A still GIF in memory, read back: the frame's indices, palette and
// transparent entry, as the still writer chose them.
class StillGif {
public:
    bool read(const QByteArray& bytes, QString& error)
    {
        bytes_ = bytes;
        int code = D_GIF_SUCCEEDED;
        gif_ = DGifOpen(this, readBytes, &code);
        if (!gif_ || DGifSlurp(gif_) != GIF_OK || gif_->ImageCount < 1) {
            error = gifError(gif_ ? gif_->Error : code);
            return false;
        }
        return true;
    }
    ~StillGif()
    {
        if (gif_)
            DGifCloseFile(gif_, nullptr);
    }

    const SavedImage& image() const { return gif_->SavedImages[0]; }
    const ColorMapObject* palette() const
    {
        return image().ImageDesc.ColorMap ? image().ImageDesc.ColorMap : gif_->SColorMap;
    }
    int transparentIndex() const
    {
        GraphicsControlBlock control{};
        if (DGifSavedExtensionToGCB(gif_, 0, &control) != GIF_OK)
            return NO_TRANSPARENT_COLOR;
        return control.TransparentColor;
    }

private:
    static int readBytes(GifFileType* gif, GifByteType* to, int size)
    {
        auto* still = static_cast<StillGif*>(gif->UserData);
        const auto n = static_cast<int>(std::min<qsizetype>(size, still->bytes_.size() - still->read_));
        std::memcpy(to, still->bytes_.constData() + still->read_, n);
        still->read_ += n;
        return n;
    }

    QByteArray bytes_;
    qsizetype read_ = 0;
    GifFileType* gif_ = nullptr;
};

class GifAnimation final : public FrameWriter {
public:
    GifAnimation(const QString& fileName, QSize size, double fps)
        : fileName_(fileName), file_(fileName), size_(size), fps_(fps)
    {
    }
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
    bool putFrame(const StillGif& still);
    int delayOf(int frame) const;
    bool fail(const QString& fault, QString& error) const;
    QString gifFault() const { return fileError_.isEmpty() ? gifError(gif_->Error) : fileError_; }

    static int writeBytes(GifFileType* gif, const GifByteType* data, int size)
    {
        auto* animation = static_cast<GifAnimation*>(gif->UserData);
        if (animation->file_.write(reinterpret_cast<const char*>(data), size))
            return size;
        if (animation->fileError_.isEmpty())
            animation->fileError_ = animation->file_.errorString();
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
        return fail(file_.errorString(), error);
    int code = E_GIF_SUCCEEDED;
    gif_ = EGifOpen(this, writeBytes, &code);
    if (!gif_)
        return fail(gifError(code), error);
    EGifSetGifVersion(gif_, true);
    if (EGifPutScreenDesc(gif_, size_.width(), size_.height(), 8, 0, nullptr) != GIF_OK || !putLoop())
        return fail(gifFault(), error);
    return true;
}

// The browsers' extension that makes the clip loop for ever (count 0).
bool GifAnimation::putLoop()
{
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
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
    const auto at = [this](int f) { return static_cast<int>(std::lround(100.0 * f / fps_)); };
    return at(frame + 1) - at(frame);
}

bool GifAnimation::add(const QImage& frame, const Scene& scene, QString& error)
{
    QByteArray bytes;
    QString fault;
    StillGif still;
    if (!encodeGif(frame, {}, bytes, fault) || !still.read(bytes, fault))
        return fail(fault, error);
    if ((frames_ == 0 && !putSceneComment(gif_, writeScene(scene))) || !putFrame(still))
        return fail(gifFault(), error);
    ++frames_;
    return true;
}

bool GifAnimation::putFrame(const StillGif& still)
{
    // Each frame covers the whole picture; its transparent pixels must show
    // the background, not the frame before.
    const GraphicsControlBlock control{DISPOSE_BACKGROUND, false, delayOf(frames_),
                                       still.transparentIndex()};
    GifByteType extension[4];
    const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
    const SavedImage& image = still.image();
    if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, length, extension) != GIF_OK ||
        EGifPutImageDesc(gif_, 0, 0, size_.width(), size_.height(), false, still.palette()) != GIF_OK)
        return false;
    return EGifPutLine(gif_, image.RasterBits, size_.width() * size_.height()) == GIF_OK;
}

bool GifAnimation::finish(QString& error)
{
    // Closing writes the trailer and frees the encoder, whatever happens.
    int code = E_GIF_SUCCEEDED;
    const bool closed = EGifCloseFile(gif_, &code) == GIF_OK;
    gif_ = nullptr;
    if (!closed)
        return fail(fileError_.isEmpty() ? gifError(code) : fileError_, error);
    if (!file_.commit())
        return fail(file_.errorString(), error);
    return true;
}

} // namespace

std::unique_ptr<FrameWriter> openGifAnimation(const QString& fileName, QSize size, double fps,
                                              QString& error)
{
    auto animation = std::make_unique<GifAnimation>(fileName, size, fps);
    if (!animation->open(error))
        return nullptr;
    return animation;
}
