#include "posterwriter.h"

#include "fileformat.h"
#include "savestream.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <png.h>
#include <zlib.h>
#include <tiffio.h>

#include <algorithm>
#include <csetjmp>
#include <cstdarg>
#include <memory>
#include <new>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PosterWriter", text); }

// About this many bytes of pixels are drawn at a time: few enough bands that
// setting up each costs little, small enough that memory stays modest.
constexpr qint64 kBandBytes = qint64(32) << 20;

// The bands of the picture one after the other, as straight (not
// premultiplied) R, G, B, A bytes, which is what both files hold.
class Bands {
public:
    Bands(QSize size, const BandPainter& paint) : size_(size), paint_(paint)
    {
        rows_ = static_cast<int>(std::clamp<qint64>(kBandBytes / (qint64(size.width()) * 4), 1, size.height()));
    }

    // The next band, or a null image after the last.
    QImage next()
    {
        if (top_ >= size_.height())
            return {};
        const int rows = std::min(rows_, size_.height() - top_);
        if (band_.height() != rows)
            band_ = QImage(size_.width(), rows, QImage::Format_ARGB32_Premultiplied);
        if (band_.isNull())
            throw std::bad_alloc();
        paint_(band_, top_);
        top_ += rows;
        return band_.convertToFormat(QImage::Format_RGBA8888);
    }

private:
    QSize size_;
    const BandPainter& paint_;
    int rows_;
    int top_ = 0;
    QImage band_;
};

// ---- PNG through libpng, whose errors jump back to the setjmp of the call
// that raised them; those calls are kept in small functions with nothing to
// unwind.

struct PngTarget {
    SaveStream* file;
    QString fault;
};

void pngWrite(png_structp png, png_bytep data, png_size_t size)
{
    auto* target = static_cast<PngTarget*>(png_get_io_ptr(png));
    if (!target->file->write(reinterpret_cast<const char*>(data), static_cast<qint64>(size))) {
        target->fault = target->file->errorString();
        png_error(png, "write failed");
    }
}

void pngFlush(png_structp) {}

void pngFault(png_structp png, png_const_charp message)
{
    auto* target = static_cast<PngTarget*>(png_get_error_ptr(png));
    if (target->fault.isEmpty())
        target->fault = QString::fromLatin1(message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

bool pngHeader(png_structp png, png_infop info, QSize size, png_textp text)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(size.width()), static_cast<png_uint_32>(size.height()),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (text)
        png_set_text(png, info, text, 1);
    // At poster sizes deflate, not drawing, takes the time. For a 20000 ×
    // 20000 picture of large rings, libpng's defaults (every filter tried
    // on every row) took 27 s; one filter and run-length matching 7 s, and
    // the file was smaller (11 MB against 17 MB).
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_set_compression_buffer_size(png, 1 << 20);
    png_write_info(png, info);
    return true;
}

bool pngRows(png_structp png, const QImage& band)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int y = 0; y < band.height(); ++y)
        png_write_row(png, band.constScanLine(y));
    return true;
}

bool pngEnd(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_end(png, info);
    return true;
}

// The encoder, freed on every way out, a throwing painter's included.
struct PngEncoder {
    explicit PngEncoder(PngTarget& target)
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &target, pngFault, pngWarning);
        info = png ? png_create_info_struct(png) : nullptr;
    }
    ~PngEncoder() { png_destroy_write_struct(&png, &info); }
    PngEncoder(const PngEncoder&) = delete;
    PngEncoder& operator=(const PngEncoder&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool writePng(QSize size, Bands& bands, const QByteArray& scene, SaveStream& file, QString& fault)
{
    PngTarget target{&file, {}};
    PngEncoder encoder(target);
    png_structp png = encoder.png;
    png_infop info = encoder.info;
    if (!info) {
        fault = tr("PNG の符号器を準備するメモリが足りません");
        return false;
    }
    png_set_write_fn(png, &target, pngWrite, pngFlush);
    // The scene as an uncompressed iTXt chunk, where the picture writer puts it.
    QByteArray sceneText = scene;
    png_text text{};
    text.compression = PNG_ITXT_COMPRESSION_NONE;
    text.key = const_cast<char*>("ondula-scene");
    text.text = sceneText.data();
    text.itxt_length = static_cast<png_size_t>(sceneText.size());
    bool ok = pngHeader(png, info, size, scene.isEmpty() ? nullptr : &text);
    for (QImage band = ok ? bands.next() : QImage(); ok && !band.isNull(); band = bands.next())
        ok = pngRows(png, band);
    ok = ok && pngEnd(png, info);
    if (!ok)
        fault = target.fault;
    return ok;
}

// ---- TIFF through libtiff, over the same stream; its messages go to the
// handler below instead of stderr.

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

bool writeTiff(QSize size, Bands& bands, const QByteArray& scene, SaveStream& file, QString& fault)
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
    TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    if (!scene.isEmpty())
        TIFFSetField(tiff, TIFFTAG_IMAGEDESCRIPTION, scene.constData());
    bool ok = true;
    uint32_t row = 0;
    for (QImage band = bands.next(); ok && !band.isNull(); band = bands.next())
        for (int y = 0; ok && y < band.height(); ++y, ++row)
            ok = TIFFWriteScanline(tiff, const_cast<uchar*>(band.constScanLine(y)), row, 0) == 1;
    ok = ok && TIFFWriteDirectory(tiff) == 1 && TIFFFlush(tiff) == 1 && tiffFault.isEmpty();
    if (!ok)
        fault = tiffFault.isEmpty() ? tr("TIFF を書けませんでした") : tiffFault;
    return ok;
}

} // namespace

WriteResult writePoster(QSize size, const BandPainter& paint, const QByteArray& scene,
                        const QString& fileName)
{
    QString fault;
    if (size.isEmpty()) {
        fault = tr("画像が空です（幅か高さがありません）");
    } else {
        try {
            SaveStream file(fileName);
            Bands bands(size, paint);
            if (!file.open())
                fault = file.errorString();
            else if ((formatFor(fileName) == FileFormat::Tiff ? writeTiff : writePng)(size, bands, scene, file, fault) && file.commit())
                return {true, {}};
            else if (fault.isEmpty())
                fault = file.errorString();
        } catch (const std::bad_alloc&) {
            fault = tr("画像を描くためのメモリが足りません");
        } catch (const std::exception& e) {
            fault = QString::fromLocal8Bit(e.what());
        }
    }
    return {false, tr("「%1」を保存できませんでした: %2").arg(QDir::toNativeSeparators(fileName), fault)};
}
