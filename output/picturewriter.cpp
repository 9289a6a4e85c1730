#include "picturewriter.h"

#include "atomicstore.h"
#include "fileformat.h"
#include "rasterencoder.h"
#include "scenepattern.h"
#include "scenewriter.h"
#include "vectorwriters.h"

#include <QCoreApplication>
#include <QDir>

#include <new>

namespace ondula::output {

using render::PatternSettings;
using scene::patternOf;
using scene::writeScene;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PictureWriter", text); }

// The whole file is made in memory first, so that a picture that cannot be
// encoded never touches the disk.
bool encode(const Picture& picture, FileFormat format, QByteArray& bytes, QString& error)
{
    const QByteArray text = writeScene(picture.scene);
    if (format == FileFormat::Scene) {
        bytes = text;
        return true;
    }
    PatternSettings pattern = patternOf(picture.scene);
    pattern.fringeLine = picture.fringeLine;
    if (format == FileFormat::Svg)
        return encodeSvg(pattern, text, bytes, error);
    if (format == FileFormat::Pdf)
        return encodePdf(pattern, text, bytes, error);
    if (picture.raster.isNull()) {
        error = tr("画像が空です（幅か高さがないか、大きすぎてメモリに確保できませんでした）");
        return false;
    }
    return encodeRaster(picture.raster, format, text, patternColours(pattern), bytes, error);
}

} // namespace

WriteResult writePicture(const Picture& picture, const QString& fileName,
                         const std::function<bool()>& mayStore)
{
    QString error;
    try {
        QByteArray bytes;
        if (encode(picture, formatFor(fileName), bytes, error)) {
            if (mayStore && !mayStore())
                return {false, {}};
            if (storeAtomically(bytes, fileName, error))
                return {true, {}};
        }
    } catch (const std::bad_alloc&) {
        error = tr("画像を符号化するためのメモリが足りません");
    }
    return {false, saveFailure(fileName, error)};
}

bool needsRaster(const QString& fileName)
{
    return formatRow(formatFor(fileName)).kind == FormatKind::Raster;
}

QString saveFailure(const QString& fileName, const QString& why)
{
    return tr("「%1」を保存できませんでした: %2").arg(QDir::toNativeSeparators(fileName), why);
}

} // namespace ondula::output
