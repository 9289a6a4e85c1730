#pragma once

#include "fileformat.h"
#include "pattern.h"
#include "scene.h"

#include <QImage>
#include <QString>

#include <functional>

namespace ondula::output {

// One picture to save: the scene it is made from, which the vector formats
// draw and every format but BMP carries as text, and, for the raster
// formats, its pixels as drawn (at any device scale).
struct Picture {
    QImage raster; // for the raster formats (fileformat.h); the others need none
    scene::Scene scene;
    // Where the picture is printed, its logical pixels (the scene's width
    // and height) per inch: 96 by convention, or what a chosen print width
    // makes of the drawing area. A raster file records its own pixels per
    // inch from it; a vector file's page and the marks' millimetres follow it.
    double logicalDpi = 96;
    // The families the file shows; the raster was drawn so by the caller,
    // a vector format draws it. Every file carries the whole scene.
    render::Layer layer = render::Layer::Both;
    bool marks = false; // registration marks over the picture
    // The predicted fringes over the picture, as PatternSettings has them;
    // the raster was drawn so by the caller, a vector format draws them.
    float fringeLine = 0;
    // The pen of a plotter's file (resolution.h's Paper); 0: none.
    double penMm = 0;
};

// The outcome of one write; `error` names the file and says why it failed.
struct WriteResult {
    bool ok;
    QString error;
};

// The message of a file that could not be saved, naming it and saying why;
// every writer's failure reads so.
QString saveFailure(const QString& fileName, const QString& why);

// Whether the file `fileName` names is made of pixels; SVG, PDF and scene
// files are written from the scene alone, at no resolution.
bool needsRaster(const QString& fileName);

// Writes `picture` to `fileName` in the format its extension names
// (fileformat.h): a raster format from `raster`, a vector one from the
// scene's pattern, .ondula the scene text alone; any other extension, or
// none, gets PNG data under exactly that name. Every format with a place for
// it carries the scene's text inside (see carriedscene.h). An
// existing file is replaced only once the new one is complete: after a
// failure the folder holds exactly what it held before. What the name points
// at decides how it is written (savestream.h): a device, a FIFO or "-",
// standard output, takes the bytes directly; a folder is refused.
// `mayStore`, when given, is asked once the file is complete in memory, right
// before it goes to disk: false stops there, the folder as it was, with a
// result that is not ok and has no error.
WriteResult writePicture(const Picture& picture, const QString& fileName,
                         const std::function<bool()>& mayStore = {});
// The same in `format` whatever the name says, as for "-", which says none.
WriteResult writePicture(const Picture& picture, const QString& fileName, FileFormat format,
                         const std::function<bool()>& mayStore = {});

} // namespace ondula::output
