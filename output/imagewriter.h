#pragma once

#include <QString>

class QImage;

// The outcome of one write; `error` names the file and says why it failed.
struct WriteResult {
    bool ok;
    QString error;
};

// Writes `image` to `fileName` in the format its extension names, in any
// letter case: .png, .bmp, .gif, .jpg/.jpeg, .tif/.tiff; any other extension,
// or none, gets PNG data under exactly that name. Each format is written
// with its encoder's default settings; alpha survives in PNG and TIFF.
// An existing file is replaced only once the new one is complete: after a
// failure the folder holds exactly what it held before.
WriteResult writeImage(const QImage& image, const QString& fileName);
