#include "posterwriter.h"

#include "fileformat.h"
#include "picturewriter.h"
#include "pngencoder.h"
#include "resolution.h"
#include "savestream.h"
#include "scenewriter.h"
#include "sheet.h"
#include "straightcolours.h"
#include "systemreason.h"
#include "tiffencoder.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <new>

namespace ondula::output {

using scene::writeScene;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PosterWriter", text); }

// About this many bytes of pixels are drawn at a time: few enough bands that
// setting up each costs little, small enough that memory stays modest.
constexpr qint64 kBandBytes = qint64(32) << 20;

// The bands of the picture, premultiplied as drawn, one after the other.
class Bands {
public:
    Bands(QSize size, const BandPainter& paint) : size_(size), paint_(paint)
    {
        rows_ = static_cast<int>(std::clamp<qint64>(kBandBytes / (qint64(size.width()) * 4), 1, size.height()));
    }

    // The next band, or a null image after the last or when the painter
    // stops.
    const QImage* next()
    {
        if (top_ >= size_.height() || stopped_)
            return nullptr;
        const int rows = std::min(rows_, size_.height() - top_);
        if (band_.height() != rows)
            band_ = QImage(size_.width(), rows, QImage::Format_ARGB32_Premultiplied);
        if (band_.isNull())
            throw std::bad_alloc();
        stopped_ = !paint_(band_, top_);
        if (stopped_)
            return nullptr;
        top_ += rows;
        return &band_;
    }

    bool stopped() const { return stopped_; }

private:
    QSize size_;
    const BandPainter& paint_;
    int rows_;
    int top_ = 0;
    bool stopped_ = false;
    QImage band_;
};

// Each band straight into the encoder. False when the painter stopped
// (with no fault) or the encoder failed.
template <typename Encoder>
bool encodeBands(Encoder& encoder, Bands& bands, QString& fault)
{
    for (const QImage* band = encoder.ok() ? bands.next() : nullptr; band; band = bands.next())
        if (!encoder.addRows(*band))
            break;
    if (bands.stopped())
        return false;
    if (encoder.ok() && encoder.finish())
        return true;
    fault = encoder.error();
    return false;
}

bool writeBands(QSize size, Bands& bands, const Picture& picture, FileFormat format, SaveStream& file, QString& fault)
{
    const render::PatternSettings pattern = sheetOf(picture, formatRow(format).alpha).pattern;
    const StraightColours colours = patternColours(pattern);
    const QByteArray text = writeScene(picture.scene);
    const double pixelsPerInch = rasterPixelsPerInch(picture.logicalDpi, size.width(), picture.scene.width);
    if (format == FileFormat::Tiff) {
        TiffEncoder encoder(file.device(), size, text, pixelsPerInch, colours);
        return encodeBands(encoder, bands, fault);
    }
    // The pixels are not all at hand to look at, as a whole picture's are;
    // but strokes laid over an opaque background leave every pixel opaque,
    // while a translucent background (or none, a family alone) shows
    // through between the members.
    const bool alpha = qAlpha(pattern.background) != 255;
    PngEncoder encoder(file.device(), size.width(), size.height(), alpha, text, pixelsPerInch, colours);
    return encodeBands(encoder, bands, fault);
}

} // namespace

bool drawnInBands(FileFormat format, QSize pixels)
{
    return formatRow(format).bands && qint64(pixels.width()) * pixels.height() * 4 > kWholePictureBytes;
}

WriteResult writePoster(QSize size, const BandPainter& paint, const Picture& picture, const QString& fileName,
                        const std::function<bool()>& mayStore)
{
    return writePoster(size, paint, picture, fileName, formatFor(fileName), mayStore);
}

WriteResult writePoster(QSize size, const BandPainter& paint, const Picture& picture, const QString& fileName,
                        FileFormat format, const std::function<bool()>& mayStore)
{
    QString fault;
    if (size.isEmpty()) {
        fault = tr("画像が空です（幅か高さがありません）");
    } else {
        try {
            SaveStream file(fileName);
            Bands bands(size, paint);
            if (!file.open()) {
                fault = file.fault();
            } else if (format == FileFormat::Tiff && file.device().isSequential()) {
                // libtiff goes back over what it wrote; a pipe or a device cannot.
                fault = tr("この大きさの TIFF はパイプや装置には書けません（PNG なら書けます）");
            } else if (writeBands(size, bands, picture, format, file, fault)) {
                if (mayStore && !mayStore())
                    return {false, {}};
                if (file.commit())
                    return {true, {}};
            }
            if (bands.stopped())
                return {false, {}};
            // The file's own fault (a full disk, a folder gone) says more
            // than the encoder's.
            if (fault.isEmpty() || file.failed())
                fault = file.fault();
        } catch (const std::bad_alloc&) {
            fault = tr("画像を描くためのメモリが足りません");
        } catch (const std::exception& e) {
            fault = exceptionReason(e);
        }
    }
    return {false, saveFailure(fileName, fault)};
}

} // namespace ondula::output
