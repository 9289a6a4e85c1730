#pragma once

#include "pattern.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// One picture to save, in the forms the formats need.
struct Picture {
    QImage raster;           // the picture as drawn (any device scale), for PNG/BMP/GIF/JPEG/TIFF
    PatternSettings pattern; // the logical pattern, for the vector formats
    QByteArray scene;        // UTF-8 scene JSON that the file carries; empty: the file carries none
};

// The outcome of one write; `error` names the file and says why it failed.
struct WriteResult {
    bool ok;
    QString error;
};

// Writes `picture` to `fileName` in the format its extension names, in any
// letter case: .png, .bmp, .gif, .jpg/.jpeg, .tif/.tiff (from `raster`),
// .svg, .pdf (from `pattern`), or .ondula (the scene text alone); any other
// extension, or none, gets PNG data under exactly that name. Every format
// but BMP and GIF carries `scene` inside (see carriedscene.h). An existing file is replaced only once the new one is
// complete: after a failure the folder holds exactly what it held before.
WriteResult writePicture(const Picture& picture, const QString& fileName);
