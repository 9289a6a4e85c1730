#include "rasterencoder.h"

#include "gifwriter.h"
#include "pngchunks.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace {

QByteArray qtFormatName(FileFormat format)
{
    switch (format) {
    case FileFormat::Bmp:
        return "bmp";
    case FileFormat::Jpeg:
        return "jpeg";
    case FileFormat::Tiff:
        return "tiff";
    default:
        return "png";
    }
}

bool encodeWithQt(const QImage& image, FileFormat format, QByteArray& out, QString& error)
{
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    QImageWriter writer(&buffer, qtFormatName(format));
    if (writer.write(image))
        return true;
    error = writer.errorString();
    return false;
}

// The scene goes right after the header chunk, before the pixels, where a
// reader finds it without reading the whole file.
void carryInPng(QByteArray& png, qsizetype start, const QByteArray& scene)
{
    constexpr qsizetype kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    png.insert(start + kHeaderEnd, sceneTextChunk(scene));
}

} // namespace

bool encodeRaster(const QImage& image, FileFormat format, const QByteArray& scene, QByteArray& out,
                  QString& error)
{
    if (format == FileFormat::Gif)
        return encodeGif(image, out, error);
    const qsizetype start = out.size();
    if (!encodeWithQt(image, format, out, error))
        return false;
    if (format == FileFormat::Png && !scene.isEmpty())
        carryInPng(out, start, scene);
    return true;
}
