#include "posterwriter.h"

#include "fileformat.h"
#include "picturewriter.h"
#include "pngencoder.h"
#include "savestream.h"

#include <QCoreApplication>
#include <QImage>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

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

    // The next band, or a null image after the last.
    const QImage* next()
    {
        if (top_ >= size_.height())
            return nullptr;
        const int rows = std::min(rows_, size_.height() - top_);
        if (band_.height() != rows)
            band_ = QImage(size_.width(), rows, QImage::Format_ARGB32_Premultiplied);
        if (band_.isNull())
            throw std::bad_alloc();
        paint_(band_, top_);
        top_ += rows;
        return &band_;
    }

private:
    QSize size_;
    const BandPainter& paint_;
    int rows_;
    int top_ = 0;
    QImage band_;
};

// Alpha is kept: whether every pixel is opaque is known only at the end.
bool writePng(QSize size, Bands& bands, const StraightColours& colours, const QByteArray& scene,
              SaveStream& file, QString& fault)
{
    PngEncoder encoder(file.device(), size.width(), size.height(), true, scene, colours);
    for (const QImage* band = encoder.ok() ? bands.next() : nullptr; band; band = bands.next())
        if (!encoder.addRows(*band))
            break;
    if (encoder.ok() && encoder.finish())
        return true;
    fault = encoder.error();
    return false;
}

// ---- TIFF through libtiff, deflated strip by strip, over the same stream;
// its messages go to the handler below instead of stderr.

thread_local QString tiffFault;

void tiffError(const char*, const char* format, va_list args)
{
    char message[512];
    std::vsnprintf(message, sizeof message, format, args);
    if (tiffFault.isEmpty())
        tiffFault = QString::fromLocal8Bit(message);
}

tsize_t tiffRead(thandle_t, tdata_t, tsize_t) { return -1; }

tsize_t tiffWrite(thandle_t handle, tdata_t data, tsize_t size)
{
    auto* file = static_cast<SaveStream*>(handle);
    if (file->write(static_cast<const char*>(data), size))
        return size;
    if (tiffFault.isEmpty())
        tiffFault = file->errorString();
    return -1;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    auto* file = static_cast<SaveStream*>(handle);
    qint64 to = static_cast<qint64>(offset);
    if (whence == SEEK_CUR)
        to += file->position();
    else if (whence == SEEK_END)
        to += file->size();
    if (!file->seek(to))
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(to);
}

int tiffClose(thandle_t) { return 0; }

toff_t tiffSize(thandle_t handle) { return static_cast<toff_t>(static_cast<SaveStream*>(handle)->size()); }

int tiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

// RGBA with unassociated alpha and the scene as ImageDescription, as the
// whole-picture TIFF encoder writes them.
bool writeTiff(QSize size, Bands& bands, const StraightColours& colours, const QByteArray& scene,
               SaveStream& file, QString& fault)
{
    tiffFault.clear();
    TIFFSetErrorHandler(tiffError);
    TIFFSetWarningHandler(nullptr);
    // Classic TIFF counts bytes in 32 bits; BigTIFF beyond that.
    const bool big = qint64(size.width()) * size.height() * 4 >= (qint64(1) << 32);
    const std::unique_ptr<TIFF, void (*)(TIFF*)> owner(
        TIFFClientOpen("poster", big ? "w8" : "w", &file, tiffRead, tiffWrite, tiffSeek, tiffClose,
                       tiffSize, tiffMap, tiffUnmap),
        TIFFClose);
    TIFF* tiff = owner.get();
    if (!tiff) {
        fault = tiffFault;
        return false;
    }
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(size.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (!scene.isEmpty())
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, scene.constData());
    bool ok = true;
    uint32_t row = 0;
    for (const QImage* band = bands.next(); ok && band; band = bands.next()) {
        const QImage rgba = colours.convert(*band).convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; ok && y < rgba.height(); ++y, ++row)
            ok = TIFFWriteScanline(tiff, const_cast<uchar*>(rgba.constScanLine(y)), row, 0) == 1;
    }
    ok = ok && TIFFWriteDirectory(tiff) == 1 && TIFFFlush(tiff) == 1 && tiffFault.isEmpty();
    if (!ok)
        fault = tiffFault.isEmpty() ? tr("TIFF を書けませんでした") : tiffFault;
    return ok;
}

} // namespace

WriteResult writePoster(QSize size, const BandPainter& paint, const StraightColours& colours,
                        const QByteArray& scene, const QString& fileName)
{
    QString fault;
    if (size.isEmpty()) {
        fault = tr("画像が空です（幅か高さがありません）");
    } else {
        try {
            SaveStream file(fileName);
            Bands bands(size, paint);
            const auto write = formatFor(fileName) == FileFormat::Tiff ? writeTiff : writePng;
            if (!file.open())
                fault = file.errorString();
            else if (write(size, bands, colours, scene, file, fault) && file.commit())
                return {true, {}};
            else if (fault.isEmpty())
                fault = file.errorString();
        } catch (const std::bad_alloc&) {
            fault = tr("画像を描くためのメモリが足りません");
        } catch (const std::exception& e) {
            fault = QString::fromLocal8Bit(e.what());
        }
    }
    return {false, saveFailure(fileName, fault)};
}
