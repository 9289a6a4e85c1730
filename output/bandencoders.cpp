/*
 * One loop drives either the PNG or the TIFF encoder: it pulls bands from the source, hands each
 * to the encoder, then finishes the file. A stop by the source wins over any encoder fault.
 */
#include "bandencoders.h"

#include "pngencoder.h"
#include "tiffencoder.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>

namespace ondula::output {

namespace {

template <typename Encoder>
bool encodeBands(Encoder& encoder, BandSource& bands, QString& fault)
{
    // No band is pulled if the encoder already failed on construction, and the loop ends at the
    // first band the encoder rejects.
    for (const QImage* band = encoder.ok() ? bands.next() : nullptr; band; band = bands.next())
        if (!encoder.addRows(*band))
            break;
    // A stopped source returns false with `fault` left untouched, even if the encoder also failed.
    if (bands.stopped())
        return false;
    if (encoder.ok() && encoder.finish())
        return true;
    fault = encoder.error();
    return false;
}

} // namespace

bool encodePngBands(const BandedFile& file, BandSource& bands, QString& fault)
{
    PngEncoder encoder(file.device, file.size.width(), file.size.height(), !file.opaque, file.scene,
                       file.pixelsPerInch, file.colours);
    return encodeBands(encoder, bands, fault);
}

bool encodeTiffBands(const BandedFile& file, BandSource& bands, QString& fault)
{
    // libtiff goes back over what it wrote; a pipe or a device cannot.
    if (file.device.isSequential()) {
        fault = QCoreApplication::translate("PosterWriter", "この大きさの TIFF はパイプや装置には書けません（PNG なら書けます）");
        return false;
    }
    TiffEncoder encoder(file.device, file.size, file.scene, file.pixelsPerInch, file.colours);
    return encodeBands(encoder, bands, fault);
}

} // namespace ondula::output
