#pragma once

#include "straightcolours.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class QIODevice;
class QImage;

namespace ondula::output {

// A PNG encoder that takes the picture's rows in bands, top to bottom, so
// that a picture too large to hold at once can be encoded while it is drawn
// band by band. The rows of each band are filtered and deflated in runs,
// each run compressed on its own and the runs spread over the cores; joined
// in order they make the one zlib stream that PNG asks for (zlibstream.h).
// While addRows runs, the sink is written from the encoder's threads, one
// write at a time. Alpha is kept (8-bit RGBA), or left out (RGB) when the
// caller knows every pixel is opaque.
class PngEncoder {
public:
    // Writes the signature, the header, the resolution in a pHYs chunk and,
    // when not empty, the scene in an iTXt chunk; check ok() after it.
    // `colours` turns premultiplied rows into the file's straight colours.
    PngEncoder(QIODevice& sink, int width, int height, bool alpha, const QByteArray& scene, double pixelsPerInch,
               const StraightColours& colours);

    // The next rows, `width` wide: Format_ARGB32_Premultiplied, Format_ARGB32
    // (straight colours), or anything that converts to it.
    bool addRows(const QImage& band);
    // After the last row: closes the stream and the file.
    bool finish();

    bool ok() const { return error_.isEmpty(); }
    // Why the last call failed; empty while all is well.
    const QString& error() const { return error_; }

private:
    struct Run;

    bool put(const char* type, const QByteArray& data);
    bool put(const char* type, const QByteArray& data, std::uint32_t crcOfChunk);
    // Filters, deflates and writes the band's rows; false when it failed.
    bool compressAndWrite(const QImage& band);
    bool write(const Run& run);

    QIODevice& sink_;
    StraightColours colours_;
    int width_;
    int height_;
    int channels_;
    int rowsDone_ = 0;
    std::uint32_t adler_;
    std::vector<std::uint8_t> lastRow_; // the last row given, unfiltered
    QString error_;
};

// The whole picture at once, appended to `out`; alpha is left out when every
// pixel is opaque.
bool encodePng(const QImage& image, const QByteArray& scene, double pixelsPerInch, const StraightColours& colours,
               QByteArray& out, QString& error);

} // namespace ondula::output
