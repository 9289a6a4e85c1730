#pragma once

#include <QtGlobal>

namespace ondula::output {

inline constexpr double kMillimetresPerInch = 25.4;
// Logical pixels per inch where printed, by the convention SVG and CSS
// follow: a logical pixel is 1/96 inch.
inline constexpr double kLogicalDpi = 96;

// The paper a picture goes on: how large it prints, and whether the
// registration marks go over it.
struct Paper {
    double logicalDpi = kLogicalDpi; // the pattern's logical pixels per inch
    bool marks = false;
    // A pen plotter's or a cutter's file, drawn with a pen this wide in
    // millimetres; 0 for the file made to be viewed.
    double penMm = 0;

    // The marks' size: logical pixels per millimetre.
    float pixelsPerMm() const { return static_cast<float>(logicalDpi / kMillimetresPerInch); }
};

// How many pixels per inch a raster file records, so that it prints at the
// size the picture was meant to have: `logicalDpi` logical pixels per inch
// (96 by convention, 1/96 inch each), of which `logicalWidth` became
// `pixelsWide` device pixels. A ×2 picture records twice the dots per inch of
// a ×1 one and prints at the same size.
double rasterPixelsPerInch(double logicalDpi, int pixelsWide, int logicalWidth);

// The same resolution in whole pixels per metre, as PNG and BMP hold it:
// rounded, at least one, at most what their 31-bit fields hold.
qint32 pixelsPerMetre(double pixelsPerInch);

} // namespace ondula::output
