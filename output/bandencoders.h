#pragma once

#include <QByteArray>
#include <QSize>

class QImage;
class QIODevice;
class QString;

namespace ondula::output {

class StraightColours;

// The picture's rows, band after band, as the poster writer draws them.
class BandSource {
public:
    virtual ~BandSource() = default;
    // The next band, premultiplied as drawn and as wide as the picture; null
    // after the last, or when drawing stopped.
    virtual const QImage* next() = 0;
    // Whether drawing stopped before the last band, as a cancel.
    virtual bool stopped() const = 0;
};

// What a file written band by band holds besides its pixels.
struct BandedFile {
    QIODevice& device;
    QSize size;
    QByteArray scene;
    double pixelsPerInch;
    const StraightColours& colours;
    // Strokes over an opaque background leave every pixel opaque; the pixels
    // are not all at hand to look at, as a whole picture's are.
    bool opaque;
};

// Each band of `bands` straight into the format's encoder, finished after
// the last. False when drawing stopped (no fault) or the encoder failed
// (its reason in `fault`). The formats' rows name these (fileformat.h).
bool encodePngBands(const BandedFile& file, BandSource& bands, QString& fault);
bool encodeTiffBands(const BandedFile& file, BandSource& bands, QString& fault);

} // namespace ondula::output
