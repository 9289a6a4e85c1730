#pragma once

#include "resolution.h"

#include <QSize>
#include <QString>

namespace ondula::output {

// How large a saved picture is against the drawing area it shows: the same
// picture, laid out by the drawing area's logical size, at a finer grain of
// pixels.
// As on screen is the pixels the screen shows: `screenScale` device pixels
// per logical pixel. A print size is a width on paper at a resolution.
struct PictureSize {
    enum class Kind { Screen, Double, Quadruple, Width, Print };
    Kind kind = Kind::Screen;
    int width = 0;      // pixels across, for Kind::Width
    double widthMm = 0; // printed width, for Kind::Print
    double dpi = 300;   // dots per inch on paper, for Kind::Print

    bool operator==(const PictureSize&) const = default;
};

// The pixels across of a picture `widthMm` wide at `dpi`, rounded as the
// other choices round; beyond what an int holds for widths no file takes.
double printPixelsWide(double widthMm, double dpi);

// Device pixels per logical pixel of a drawing area `area` large.
double pictureScale(const PictureSize& size, QSize area, double screenScale = 1);

// The picture's pixels: the area times the scale, rounded as the screen
// rounds it (deviceSize); for a chosen width, or a print size, the height
// follows the area's shape, at least one pixel. A drawing area with no width
// or height gives an empty size.
QSize picturePixels(const PictureSize& size, QSize area, double screenScale = 1);

// The drawing area's logical pixels per inch where the picture is printed:
// what a print size makes of the area's width, else the convention's 96.
double pictureLogicalDpi(const PictureSize& size, QSize area);

// Why a picture of `pixels` cannot be saved as `fileName` (format by
// extension, as the writer chooses it) on this computer, in Japanese; empty
// when it can. The format's own limits, and the memory for a raster picture
// drawn whole; a vector or scene file holds no pixels, and a large PNG or
// TIFF goes to the file band by band. Checked before any work, so that
// nothing is drawn or written for a size that cannot be saved.
QString pictureSizeProblem(QSize pixels, const QString& fileName);

} // namespace ondula::output
