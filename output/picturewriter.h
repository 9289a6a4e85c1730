#pragma once

#include "pattern.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// One picture to save, in the forms the formats need.
struct Picture {
    QImage raster;           // the picture as drawn (any device scale), for the raster formats
    PatternSettings pattern; // the logical pattern, for the vector formats
    QByteArray scene;        // UTF-8 scene JSON that the file carries; empty: the file carries none
};

// The outcome of one write; `error` names the file and says why it failed.
struct WriteResult {
    bool ok;
    QString error;
};

// Writes `picture` to `fileName` in the format its extension names
// (fileformat.h): a raster format from `raster`, a vector one from
// `pattern`, .ondula the scene text alone; any other extension, or none,
// gets PNG data under exactly that name. Every format but BMP carries
// `scene` inside (see carriedscene.h). An existing file is replaced only once the new one is
// complete: after a failure the folder holds exactly what it held before.
// `mayStore`, when given, is asked once the file is complete in memory, right
// before it goes to disk: false stops there, the folder as it was, with a
// result that is not ok and has no error.
// The message of a file that could not be saved, naming it and saying why;
// every writer's failure reads so.
QString saveFailure(const QString& fileName, const QString& why);

WriteResult writePicture(const Picture& picture, const QString& fileName,
                         const std::function<bool()>& mayStore = {});
