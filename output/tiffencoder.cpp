/*
 * Streams a picture into a TIFF file on a QIODevice through libtiff. The constructor opens libtiff
 * with callbacks that map its I/O onto the device and sets the tags; addRows turns each band into
 * RGBA bytes through StraightColours and writes them as scanlines; finish checks the row count,
 * writes the directory, flushes and closes. Failures are kept in error_, and once it is set every
 * later call returns false; tiffFailed catches faults that libtiff reports only through its
 * handler. encodeTiff runs all three steps for one image into a memory buffer.
 */
#include "tiffencoder.h"

#include "savestream.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>
#include <vector>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("TiffEncoder", text); }

// libtiff's messages, in English, go to the handler below instead of
// stderr, which notes only that something failed: the sink's own fault says
// why in the user's words. An encoder works on one thread from open to close.
thread_local bool tiffFailed = false;

// The message is dropped, and only the fact that it came is kept.
void tiffError(const char*, const char*, va_list) { tiffFailed = true; }

QIODevice& deviceOf(thandle_t handle) { return *static_cast<QIODevice*>(handle); }

// Reading is refused, since the file is only opened for writing.
tsize_t tiffRead(thandle_t, tdata_t, tsize_t) { return -1; }

tsize_t tiffWrite(thandle_t handle, tdata_t data, tsize_t size)
{
    // A short write also sets tiffFailed, so finish fails even where libtiff carries on.
    if (writeAll(deviceOf(handle), static_cast<const char*>(data), size))
        return size;
    tiffFailed = true;
    return -1;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
    QIODevice& device = deviceOf(handle);
    // With SEEK_SET the offset is used as it stands.
    qint64 to = static_cast<qint64>(offset);
    if (whence == SEEK_CUR)
        to += device.pos();
    else if (whence == SEEK_END)
        to += device.size();
    // A failed seek is reported as all bits set, libtiff's error value.
    if (!device.seek(to))
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(to);
}

// Closing does nothing, since the sink belongs to the caller.
int tiffClose(thandle_t) { return 0; }

toff_t tiffSize(thandle_t handle) { return static_cast<toff_t>(deviceOf(handle).size()); }

// Returning 0 tells libtiff that the file cannot be mapped.
int tiffMap(thandle_t, tdata_t*, toff_t*) { return 0; }

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

// Classic TIFF counts bytes in 32 bits. Deflate can grow data that does not
// compress by a little, so pictures near the limit go to BigTIFF as well.
bool needsBigTiff(QSize size, const QByteArray& scene)
{
    // 32768 × 32768 pixels make 2^32 bytes, which goes to BigTIFF; at 30000 × 30000, 3.6e9 bytes
    // plus a sixty-fourth, the scene and 1 MiB stay under 2^32.
    const qint64 pixelBytes = qint64(size.width()) * size.height() * 4;
    // A sixty-fourth covers deflate's growth, and 1 MiB covers the headers and strip tables.
    const qint64 worstCase = pixelBytes + pixelBytes / 64 + scene.size() + (qint64(1) << 20);
    return worstCase >= (qint64(1) << 32);
}

} // namespace

struct TiffEncoder::File {
    // TIFFClose is the deleter, so an encoder destroyed before finish still releases libtiff's
    // handle.
    std::unique_ptr<TIFF, void (*)(TIFF*)> tiff{nullptr, TIFFClose};
    QSize size;
};

TiffEncoder::TiffEncoder(QIODevice& sink, QSize size, const QByteArray& scene, double pixelsPerInch,
                         const StraightColours& colours)
    : colours_(colours), file_(std::make_unique<File>())
{
    // The flag is per thread, so each encoder clears it; libtiff's handlers are process-wide and
    // are set again here.
    tiffFailed = false;
    TIFFSetErrorHandler(tiffError);
    TIFFSetWarningHandler(nullptr);
    file_->size = size;
    // "w8" asks libtiff for BigTIFF.
    file_->tiff.reset(TIFFClientOpen("picture", needsBigTiff(size, scene) ? "w8" : "w", &sink, tiffRead,
                                     tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap, tiffUnmap));
    TIFF* tiff = file_->tiff.get();
    if (!tiff) {
        fail();
        return;
    }
    // Unassociated alpha is the straight colour that StraightColours produces.
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(size.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(size.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    // A ZIP quality of 1 is deflate's fastest level.
    TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 1);
    // Passing 0 lets libtiff choose the number of rows per strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(pixelsPerInch));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(pixelsPerInch));
    if (!scene.isEmpty())
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, scene.constData());
}

TiffEncoder::~TiffEncoder() = default;

// Row by row, so that a whole picture costs no more than one row's copy.
bool TiffEncoder::addRows(const QImage& band)
{
    if (!ok())
        return false;
    const bool premultiplied = band.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage rows = premultiplied || band.format() == QImage::Format_ARGB32
                            ? band
                            : band.convertToFormat(QImage::Format_ARGB32);
    // A failed conversion is taken as lack of memory, which exceptionReason reports as such.
    if (rows.isNull())
        throw std::bad_alloc();
    std::vector<QRgb> straight;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(rows.width()) * 4);
    // row_ carries on across calls, so successive bands become successive rows of the file.
    for (int y = 0; y < rows.height(); ++y, ++row_) {
        colours_.rowBytes(rows, y, 4, straight, rgba.data());
        // TIFFWriteScanline returns 1 on success; the RGBA bytes are contiguous, so sample 0 is
        // the only one.
        if (TIFFWriteScanline(file_->tiff.get(), rgba.data(), row_, 0) != 1)
            return fail();
    }
    return true;
}

bool TiffEncoder::finish()
{
    if (!ok())
        return false;
    // A picture 1000 rows tall that got only 900 fails here with a message of its own.
    if (row_ != file_->size.height()) {
        error_ = tr("TIFF の行が足りません");
        return false;
    }
    TIFF* tiff = file_->tiff.get();
    // tiffFailed catches write faults that libtiff did not return from these calls.
    if (TIFFWriteDirectory(tiff) != 1 || TIFFFlush(tiff) != 1 || tiffFailed)
        return fail();
    // Closed here, so that the file is whole when finish() returns.
    file_->tiff.reset();
    return true;
}

bool TiffEncoder::fail()
{
    error_ = tr("TIFF を書けませんでした");
    return false;
}

bool encodeTiff(const QImage& image, const QByteArray& scene, double pixelsPerInch, const StraightColours& colours,
                QByteArray& out, QString& error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The encoder writes into a seekable memory buffer, and the bytes join out only after success,
    // so out is untouched on failure.
    buffer.open(QIODevice::WriteOnly);
    TiffEncoder encoder(buffer, image.size(), scene, pixelsPerInch, colours);
    if (encoder.addRows(image) && encoder.finish()) {
        buffer.close();
        out += bytes;
        return true;
    }
    error = encoder.error();
    return false;
}

} // namespace ondula::output
