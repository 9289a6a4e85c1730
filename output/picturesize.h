#pragma once

#include <QSize>
#include <QString>

namespace ondula::output {

// How large a saved picture is against the drawing area it shows: the same
// picture, laid out by the drawing area's logical size, at a finer grain of
// pixels.
struct PictureSize {
    enum class Kind { Screen, Double, Quadruple, Width };
    Kind kind = Kind::Screen;
    int width = 0; // pixels across, for Kind::Width

    bool operator==(const PictureSize&) const = default;
};

// Device pixels per logical pixel of a drawing area `area` large.
double pictureScale(const PictureSize& size, QSize area);

// The picture's pixels: the area times the scale, rounded as the screen
// rounds it (deviceSize); for a chosen width the height follows the area's
// shape, at least one pixel. A drawing area with no width or height gives an
// empty size.
QSize picturePixels(const PictureSize& size, QSize area);

// Why a picture of `pixels` cannot be saved as `fileName` (format by
// extension, as the writer chooses it) on this computer, in Japanese; empty
// when it can. The format's own limits, and the memory for a raster picture
// drawn whole; a vector or scene file holds no pixels, and a large PNG or
// TIFF goes to the file band by band. Checked before any work, so that
// nothing is drawn or written for a size that cannot be saved.
QString pictureSizeProblem(QSize pixels, const QString& fileName);

} // namespace ondula::output
