/*
 * Writes a PNG as a stream. The constructor sends the signature, IHDR, pHYs, the scene's iTXt when
 * there is one, and an IDAT holding only the zlib header. addRows takes bands from top to bottom
 * and cuts each band into runs of about a megabyte of filtered data. The runs are filtered and
 * deflated in parallel, then written strictly in order, each as its own IDAT. finish checks the
 * row count and closes the stream with the joined Adler checksum and IEND. encodePng drives all of
 * this for one whole image into a byte array.
 */
#include "pngencoder.h"

#include "pngchunks.h"
#include "pngfilter.h"
#include "savestream.h"
#include "zlibstream.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PngEncoder", text); }

// About this much filtered data per run: large enough that starting each
// run afresh costs little compression, small enough to share the work out.
constexpr std::size_t kRunBytes = std::size_t{1} << 20;

// These are PNG's colour type codes for 8-bit RGB and RGBA.
constexpr std::uint8_t kColorTypeRgb = 2;
constexpr std::uint8_t kColorTypeRgba = 6;

bool everyPixelOpaque(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return true;
    // Any other format with alpha is converted once; the converted image is ARGB32, so the
    // recursion stops there.
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32)
        return everyPixelOpaque(image.convertToFormat(QImage::Format_ARGB32));
    for (int y = 0; y < image.height(); ++y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(pixel, pixel + image.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

// PNG stores its integers big-endian.
QByteArray bigEndian(std::uint32_t value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

// Rows firstRow..endRow - 1 of a band, filtered and deflated.
struct PngEncoder::Run {
    // firstRow and endRow count from the band's top, not the picture's.
    int firstRow;
    int endRow;
    // Set only on the band's final run when that band ends the picture, so that exactly one run
    // closes the deflate stream.
    bool last;
    QByteArray deflated;
    std::uint32_t crc = 0; // of its IDAT chunk
    // The Adler checksum of this run's filtered bytes, later joined onto the running one using
    // `length`.
    std::uint32_t adler = 0;
    std::size_t length = 0; // filtered bytes
    bool failed = false;
};

// adler_ starts from the checksum of no data, so each run's checksum can be joined onto it in
// order.
PngEncoder::PngEncoder(QIODevice& sink, int width, int height, bool alpha, const QByteArray& scene,
                       double pixelsPerInch, const StraightColours& colours)
    : sink_(sink), colours_(colours), width_(width), height_(height), channels_(alpha ? 4 : 3),
      adler_(adler32Of(1, {}))
{
    // A zero or negative size is refused before anything goes to the sink.
    if (width <= 0 || height <= 0) {
        error_ = tr("幅か高さのない画像は PNG にできません");
        return;
    }
    // The zero row stands as the row above the picture's first row, which is how PNG filtering
    // treats the first row.
    lastRow_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(channels_), 0);
    // IHDR data is 13 bytes: width, height, bit depth 8, the colour type, then three zero method
    // bytes.
    QByteArray header = bigEndian(static_cast<std::uint32_t>(width)) + bigEndian(static_cast<std::uint32_t>(height));
    header.append(char{8}).append(static_cast<char>(alpha ? kColorTypeRgba : kColorTypeRgb));
    header.append(3, '\0'); // deflate, adaptive filtering, no interlace
    if (!writeAll(sink_, kPngSignature.constData(), kPngSignature.size())) {
        error_ = tr("PNG を書き出せませんでした");
        return;
    }
    // The chain stops at the first failed chunk, and put has already set the error.
    if (put("IHDR", header) && put("pHYs", physicalSizeData(pixelsPerInch))
        && (scene.isEmpty() || put("iTXt", sceneTextData(scene))))
        put("IDAT", zlibHeader());
}

bool PngEncoder::put(const char* type, const QByteArray& data)
{
    return put(type, data, pngChunkCrc(type, data));
}

// Written piece by piece: the picture's data is never copied into a chunk.
bool PngEncoder::put(const char* type, const QByteArray& data, std::uint32_t crcOfChunk)
{
    const QByteArray length = bigEndian(static_cast<std::uint32_t>(data.size()));
    const QByteArray crc = bigEndian(crcOfChunk);
    for (const QByteArrayView piece : {QByteArrayView(length), QByteArrayView(type, 4), QByteArrayView(data), QByteArrayView(crc)})
        if (!writeAll(sink_, piece.data(), piece.size())) {
            error_ = tr("PNG を書き出せませんでした");
            return false;
        }
    return true;
}

bool PngEncoder::compressAndWrite(const QImage& band)
{
    const std::size_t rowLength = static_cast<std::size_t>(width_) * static_cast<std::size_t>(channels_);
    // Example: 1000 pixels of RGB make 3000 bytes a row, so 1048576 / 3000 gives 349 rows a run. A
    // row over a megabyte still gets one row a run.
    const int rowsPerRun = static_cast<int>(std::max<std::size_t>(1, kRunBytes / rowLength));
    const bool bandEndsPicture = rowsDone_ + band.height() == height_;
    std::vector<Run> runs;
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
    const auto compress = [&](Run& run, Scratch& scratch) {
        // The first run of a band starts from the previous band's last row, or zeros. A later run
        // re-derives its row above from the band, so that no run waits on another.
        scratch.above = lastRow_;
        if (run.firstRow > 0)
            colours_.rowBytes(band, run.firstRow - 1, channels_, scratch.straight, scratch.above.data());
        scratch.row.resize(rowLength);
        // Each filtered row carries one filter-type byte before its rowLength bytes.
        scratch.filtered.resize(static_cast<std::size_t>(run.endRow - run.firstRow) * (rowLength + 1));
        std::uint8_t* out = scratch.filtered.data();
        for (int y = run.firstRow; y < run.endRow; ++y, out += rowLength + 1) {
            colours_.rowBytes(band, y, channels_, scratch.straight, scratch.row.data());
            filterRow(scratch.row, scratch.above, channels_, out);
            // The row just converted becomes the row above for the next one.
            std::swap(scratch.row, scratch.above);
        }
        run.length = scratch.filtered.size();
        run.adler = adler32Of(1, scratch.filtered);
        // A deflate failure is only recorded here; write reports it when the run's turn comes, so
        // runs before it still go out in order.
        run.failed = !scratch.deflater.deflateRun(scratch.filtered, run.last, run.deflated);
        // The CRC is computed on the worker, so the writer only copies bytes.
        run.crc = pngChunkCrc("IDAT", run.deflated);
    };

    // Runs are written in order as soon as every run before them is: the
    // worker that finds the next run ready writes it, and any that became
    // ready meanwhile, while the others go on compressing. So writing
    // overlaps compressing, and a run's memory is let go early.
    std::atomic<std::size_t> next{0};
    std::mutex handover;
    std::vector<bool> ready(runs.size(), false);
    std::size_t written = 0;
    bool writing = false;
    bool failed = false; // a write failed: nothing more goes out
    // Only one thread writes at a time. The others just mark their run ready and leave. The writer
    // checks ready and clears `writing` under the lock, so a run marked in between is either seen
    // by the writer's loop or finds `writing` false and writes itself.
    const auto handOver = [&](std::size_t i) {
        std::unique_lock lock(handover);
        ready[i] = true;
        if (writing)
            return;
        writing = true;
        while (!failed && written < runs.size() && ready[written]) {
            Run& run = runs[written];
            // The lock is released while writing, so other workers can mark runs ready meanwhile.
            lock.unlock();
            const bool wrote = write(run);
            // A written run's compressed bytes are freed at once.
            run.deflated = {};
            lock.lock();
            if (wrote) {
                ++written;
            } else {
                failed = true;
                // Pushing next past the end stops every worker from taking another run.
                next = runs.size();
            }
        }
        writing = false;
    };

    // Each worker takes the next run until none is left; a failure inside
    // one comes back here once every worker has stopped.
    const auto worker = [&](std::exception_ptr& failure) {
        try {
            Scratch scratch;
            // The atomic increment gives each run to exactly one worker.
            for (std::size_t i; (i = next++) < runs.size();) {
                compress(runs[i], scratch);
                handOver(i);
            }
        } catch (...) {
            failure = std::current_exception();
            next = runs.size();
        }
    };
    // hardware_concurrency may return 0, which the clamp raises to 1; there are never more threads
    // than runs.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, runs.size());
    std::vector<std::exception_ptr> failures(threads);
    {
        // The jthreads join when this scope ends, so every worker has stopped before the failures
        // are checked.
        std::vector<std::jthread> helpers;
        for (std::size_t t = 1; t < threads; ++t)
            helpers.emplace_back(worker, std::ref(failures[t]));
        // The calling thread works as the first worker.
        worker(failures[0]);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    // False only when a write failed, and then error_ is already set.
    return written == runs.size();
}

bool PngEncoder::write(const Run& run)
{
    if (run.failed) {
        error_ = tr("PNG の圧縮に失敗しました（メモリが足りないかもしれません）");
        return false;
    }
    // Runs reach this point in order, so the joined checksum follows the stream's byte order.
    adler_ = adler32Joined(adler_, run.adler, run.length);
    return put("IDAT", run.deflated, run.crc);
}

bool PngEncoder::addRows(const QImage& band)
{
    if (!ok())
        return false;
    if (band.isNull())
        return true;
    // Premultiplied images are kept as they are; every other format is converted to ARGB32.
    const QImage argb = band.format() == QImage::Format_ARGB32_Premultiplied
                            ? band
                            : band.convertToFormat(QImage::Format_ARGB32);
    // A band must be as wide as the picture and must not run past the rows still owed.
    if (argb.isNull() || argb.width() != width_ || argb.height() > height_ - rowsDone_) {
        error_ = tr("PNG に渡された行が画像の大きさと合いません");
        return false;
    }
    if (!compressAndWrite(argb))
        return false;
    std::vector<QRgb> straight;
    // The band's last row is kept as the row above for the next band's first run.
    colours_.rowBytes(argb, argb.height() - 1, channels_, straight, lastRow_.data());
    rowsDone_ += argb.height();
    return true;
}

bool PngEncoder::finish()
{
    // Example: a 1000-row picture given 600 rows fails with "1000 行のうち 600 行".
    if (ok() && rowsDone_ != height_)
        error_ = tr("PNG の行が足りません（%1 行のうち %2 行）").arg(height_).arg(rowsDone_);
    // The stream's closing checksum in an IDAT of its own, so that every
    // run's chunk could be closed on its worker.
    return ok() && put("IDAT", bigEndian(adler_)) && put("IEND", {});
}

bool encodePng(const QImage& image, const QByteArray& scene, double pixelsPerInch, const StraightColours& colours,
               QByteArray& out, QString& error)
{
    QBuffer buffer(&out);
    // Append keeps whatever `out` already held before the PNG's bytes.
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    // The alpha channel is written only when some pixel is not fully opaque; otherwise the file is
    // RGB with three channels.
    PngEncoder encoder(buffer, image.width(), image.height(), !everyPixelOpaque(image), scene, pixelsPerInch,
                       colours);
    if (encoder.ok() && encoder.addRows(image) && encoder.finish())
        return true;
    error = encoder.error();
    return false;
}

} // namespace ondula::output
