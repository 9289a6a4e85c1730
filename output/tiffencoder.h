#pragma once

#include "straightcolours.h"

#include <QSize>
#include <QString>

#include <memory>

class QByteArray;
class QIODevice;
class QImage;

namespace ondula::output {

// A TIFF encoder that takes the picture's rows in bands, top to bottom, so
// that a whole picture and one drawn band by band make the same file: 8-bit
// RGBA with unassociated alpha, so that translucent colours keep their own
// values (Qt's TIFF plugin stores them premultiplied, and writes no
// description), deflated strip by strip through libtiff, BigTIFF where the
// classic format's 32-bit offsets could not reach the end. `scene`, when not
// empty, is the ImageDescription; `pixelsPerInch` the X and Y resolution,
// in inches. The sink must be able to seek.
class TiffEncoder {
public:
    // Check ok() after it. `colours` turns premultiplied rows into the
    // file's straight colours.
    TiffEncoder(QIODevice& sink, QSize size, const QByteArray& scene, double pixelsPerInch,
                const StraightColours& colours);
    ~TiffEncoder();

    // The next rows, as wide as the picture: premultiplied, or straight
    // Format_ARGB32.
    bool addRows(const QImage& band);
    // After the last row: writes the directory.
    bool finish();

    bool ok() const { return error_.isEmpty(); }
    // Why the last call failed; empty while all is well.
    const QString& error() const { return error_; }

private:
    struct File;

    bool fail();

    StraightColours colours_;
    std::unique_ptr<File> file_;
    int row_ = 0;
    QString error_;
};

// The whole picture at once, appended to `out`.
bool encodeTiff(const QImage& image, const QByteArray& scene, double pixelsPerInch, const StraightColours& colours,
                QByteArray& out, QString& error);

} // namespace ondula::output
