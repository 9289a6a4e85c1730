#pragma once

#include "bandpool.h"
#include "canvas.h"
#include "pattern.h"
#include "picturewriter.h"
#include "resolution.h"

class QImage;
class QString;

namespace ondula::output {

// What one file of a picture shows: the families of its layer, a family
// alone over nothing where the format holds transparency and over the
// scene's background where it does not, and the registration marks over
// them when asked for.
struct Sheet {
    render::PatternSettings pattern;
    Paper paper;
};

// The sheet of `picture` (its raster aside) in a format that holds
// transparency (`alpha`, fileformat.h) or not.
Sheet sheetOf(const Picture& picture, bool alpha);
// The sheet of `picture` in the file `fileName` names (fileformat.h).
Sheet sheetFor(const Picture& picture, const QString& fileName);

// What a plotter's file of `picture` leaves out where its pen is wider
// than a family's spacing (penpaths.h's penOmissions), to be said beside
// the file as its note says it; empty for any other file.
QString penOmissionsOf(const Picture& picture);

// Rows `top` .. `top` + band.height() - 1 of the sheet at `scale` device
// pixels per logical pixel. The marks go over the drawn pattern in a pass
// of their own, so that the pattern's strokes stay one pair of families
// for the family filler and its pixels are those of the pattern alone.
void drawSheetBand(render::BandPool& pool, const Sheet& sheet, double scale, QImage& band, int top);

// The name of one layer's file when both go to files of their own:
// NAME-1.EXT for the first family, NAME-2.EXT for the second (a name
// without an extension gets only the number). The number goes before the
// extension in a frame series's name too: frame-%03d-1.png.
QString layerFileName(const QString& fileName, render::Layer layer);

} // namespace ondula::output
