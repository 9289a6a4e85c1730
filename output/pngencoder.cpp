#include "pngencoder.h"

#include "pngchunks.h"
#include "pngfilter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>
#include <thread>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PngEncoder", text); }

// Chosen by measurement on the finest rings at 7680 x 4320 (the export
// benchmark): on rows filtered adaptively, deflate looking only for runs of
// one byte took about 40 % less time than its fastest full level, for files
// about 15 % larger (and still within a fifth of Qt's writer's).
constexpr int kLevel = 1;
constexpr int kStrategy = Z_RLE;
// About this much filtered data per run: large enough that starting each
// run afresh costs little compression, small enough to share the work out.
constexpr std::size_t kRunBytes = std::size_t{1} << 20;

constexpr std::uint8_t kColorTypeRgb = 2;
constexpr std::uint8_t kColorTypeRgba = 6;

// Raw deflate of one run after another, each on its own; the stream's state
// and the output room are kept between runs, so a run costs no allocation.
class RunDeflater {
public:
    RunDeflater() { ready_ = deflateInit2(&stream_, kLevel, Z_DEFLATED, -MAX_WBITS, 8, kStrategy) == Z_OK; }
    ~RunDeflater()
    {
        if (ready_)
            deflateEnd(&stream_);
    }
    RunDeflater(const RunDeflater&) = delete;
    RunDeflater& operator=(const RunDeflater&) = delete;

    // Deflates `data`, ending on a byte boundary so that the next run's data
    // can follow it, or with the stream's last block.
    bool deflateRun(const std::vector<std::uint8_t>& data, bool last, QByteArray& out)
    {
        if (!ready_ || deflateReset(&stream_) != Z_OK)
            return false;
        // Room for the worst case and the few bytes of the closing flush.
        room_.resize(deflateBound(&stream_, static_cast<uLong>(data.size())) + 16);
        stream_.next_in = const_cast<Bytef*>(data.data()); // zlib only reads it
        stream_.avail_in = static_cast<uInt>(data.size());
        stream_.next_out = room_.data();
        stream_.avail_out = static_cast<uInt>(room_.size());
        const int result = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
        if ((last ? result != Z_STREAM_END : result != Z_OK) || stream_.avail_in != 0 || stream_.avail_out == 0)
            return false;
        out = QByteArray(reinterpret_cast<const char*>(room_.data()), static_cast<qsizetype>(stream_.total_out));
        return true;
    }

private:
    z_stream stream_{};
    bool ready_;
    std::vector<Bytef> room_;
};

// zlib's two header bytes for a stream made at kLevel (deflate, 32 KiB window).
QByteArray zlibHeader()
{
    const int flevel = kLevel < 2 || kStrategy >= Z_HUFFMAN_ONLY ? 0 : kLevel < 6 ? 1 : kLevel == 6 ? 2 : 3;
    int header = (0x78 << 8) | (flevel << 6);
    header += 31 - header % 31;
    QByteArray bytes(2, Qt::Uninitialized);
    qToBigEndian(static_cast<quint16>(header), bytes.data());
    return bytes;
}

bool everyPixelOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return everyPixelOpaque(image.convertToFormat(QImage::Format_ARGB32));
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(pixel, pixel + image.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

QByteArray bigEndian(std::uint32_t value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

// Rows firstRow..endRow - 1 of a band, filtered and deflated.
struct PngEncoder::Run {
    int firstRow;
    int endRow;
    bool last;
    QByteArray deflated;
    std::uint32_t adler = 0;
    std::size_t length = 0; // filtered bytes
    bool failed = false;
};

PngEncoder::PngEncoder(QIODevice& sink, int width, int height, bool alpha, const QByteArray& scene,
                       const StraightColours& colours)
    : sink_(sink), colours_(colours), width_(width), height_(height), channels_(alpha ? 4 : 3),
      adler_(static_cast<std::uint32_t>(adler32(0, nullptr, 0)))
{
    if (width <= 0 || height <= 0) {
        error_ = tr("幅か高さのない画像は PNG にできません");
        return;
    }
    lastRow_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels_), 0);
    QByteArray header = bigEndian(static_cast<std::uint32_t>(width)) + bigEndian(static_cast<std::uint32_t>(height));
    header.append(char{8}).append(static_cast<char>(alpha ? kColorTypeRgba : kColorTypeRgb));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace
    if (sink_.write(kPngSignature) != kPngSignature.size()) {
        error_ = tr("PNG を書き出せませんでした");
        return;
    }
    if (put("IHDR", header) && !scene.isEmpty())
        put("iTXt", sceneTextData(scene));
}

// Written piece by piece: the picture's data is never copied into a chunk.
bool PngEncoder::put(const char* type, const QByteArray& data)
{
    const QByteArray length = bigEndian(static_cast<std::uint32_t>(data.size()));
    const QByteArray crc = bigEndian(pngChunkCrc(type, data));
    for (const QByteArrayView piece : {QByteArrayView(length), QByteArrayView(type, 4), QByteArrayView(data), QByteArrayView(crc)})
        if (sink_.write(piece.data(), piece.size()) != piece.size()) {
            error_ = tr("PNG を書き出せませんでした");
            return false;
        }
    return true;
}

// One row in PNG's byte order: red, green, blue and, when kept, alpha.
void PngEncoder::rowBytes(const QImage& band, int y, std::vector<QRgb>& straight, std::uint8_t* out) const
{
    const auto* pixel = reinterpret_cast<const QRgb*>(band.constScanLine(y));
    if (band.format() == QImage::Format_ARGB32_Premultiplied) {
        straight.resize(static_cast<std::size_t>(width_));
        colours_.convertRow(pixel, straight.data(), width_);
        pixel = straight.data();
    }
    for (int x = 0; x < width_; ++x, out += channels_) {
        out[0] = static_cast<std::uint8_t>(qRed(pixel[x]));
        out[1] = static_cast<std::uint8_t>(qGreen(pixel[x]));
        out[2] = static_cast<std::uint8_t>(qBlue(pixel[x]));
        if (channels_ == 4)
            out[3] = static_cast<std::uint8_t>(qAlpha(pixel[x]));
    }
}

void PngEncoder::compress(const QImage& band, std::vector<Run>& runs) const
{
    const std::size_t rowLength = static_cast<std::size_t>(width_) * static_cast<std::size_t>(channels_);
    const int rowsPerRun = static_cast<int>(std::max<std::size_t>(1, kRunBytes / rowLength));
    const bool bandEndsPicture = rowsDone_ + band.height() == height_;
    for (int row = 0; row < band.height(); row += rowsPerRun) {
        const int end = std::min(band.height(), row + rowsPerRun);
        runs.push_back({row, end, bandEndsPicture && end == band.height(), {}});
    }

    // What one worker keeps from run to run.
    struct Scratch {
        std::vector<QRgb> straight;
        std::vector<std::uint8_t> above, row, filtered;
        RunDeflater deflater;
    };
    const auto work = [&](Run& run, Scratch& scratch) {
        scratch.above = lastRow_;
        if (run.firstRow > 0)
            rowBytes(band, run.firstRow - 1, scratch.straight, scratch.above.data());
        scratch.row.resize(rowLength);
        scratch.filtered.resize(static_cast<std::size_t>(run.endRow - run.firstRow) * (rowLength + 1));
        std::uint8_t* out = scratch.filtered.data();
        for (int y = run.firstRow; y < run.endRow; ++y, out += rowLength + 1) {
            rowBytes(band, y, scratch.straight, scratch.row.data());
            filterRow(scratch.row, scratch.above, channels_, out);
            std::swap(scratch.row, scratch.above);
        }
        run.length = scratch.filtered.size();
        run.adler = static_cast<std::uint32_t>(
            adler32(adler32(0, nullptr, 0), scratch.filtered.data(), static_cast<uInt>(scratch.filtered.size())));
        run.failed = !scratch.deflater.deflateRun(scratch.filtered, run.last, run.deflated);
    };

    // Each worker takes the next run until none is left; a failure inside
    // one comes back here once every worker has stopped.
    std::atomic<std::size_t> next{0};
    const auto worker = [&](std::exception_ptr& failure) {
        try {
            Scratch scratch;
            for (std::size_t i; (i = next++) < runs.size();)
                work(runs[i], scratch);
        } catch (...) {
            failure = std::current_exception();
            next = runs.size();
        }
    };
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, runs.size());
    std::vector<std::exception_ptr> failures(threads);
    {
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(worker, std::ref(failures[t]));
        worker(failures[0]);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}

bool PngEncoder::addRows(const QImage& band)
{
    if (!ok())
        return false;
    if (band.isNull())
        return true;
    const QImage argb = band.format() == QImage::Format_ARGB32_Premultiplied
                            ? band
                            : band.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull() || argb.width() != width_ || argb.height() > height_ - rowsDone_) {
        error_ = tr("PNG に渡された行が画像の大きさと合いません");
        return false;
    }
    std::vector<Run> runs;
    compress(argb, runs);
    for (Run& run : runs) {
        if (run.failed) {
            error_ = tr("PNG の圧縮に失敗しました（メモリが足りないかもしれません）");
            return false;
        }
        adler_ = static_cast<std::uint32_t>(adler32_combine(adler_, run.adler, static_cast<z_off_t>(run.length)));
        QByteArray data = rowsDone_ == 0 && &run == &runs.front() ? zlibHeader() + run.deflated : run.deflated;
        if (run.last)
            data += bigEndian(adler_);
        if (!put("IDAT", data))
            return false;
    }
    std::vector<QRgb> straight;
    rowBytes(argb, argb.height() - 1, straight, lastRow_.data());
    rowsDone_ += argb.height();
    return true;
}

bool PngEncoder::finish()
{
    if (ok() && rowsDone_ != height_)
        error_ = tr("PNG の行が足りません（%1 行のうち %2 行）").arg(height_).arg(rowsDone_);
    return ok() && put("IEND", {});
}

bool encodePng(const QImage& image, const QByteArray& scene, const StraightColours& colours, QByteArray& out,
               QString& error)
{
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    PngEncoder encoder(buffer, image.width(), image.height(), !everyPixelOpaque(image), scene, colours);
    if (encoder.ok() && encoder.addRows(image) && encoder.finish())
        return true;
    error = encoder.error();
    return false;
}
