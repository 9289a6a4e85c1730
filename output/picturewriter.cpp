/*
 * Turns a Picture into the bytes of one file and stores them. encode builds the whole file in
 * memory: a nonzero pen width picks a plotter encoder by the name's extension, and otherwise the
 * format picks scene text, a vector encoder or the raster encoder. writePicture runs encode, asks
 * mayStore, then hands the bytes to storeAtomically. Every failure message, including running out
 * of memory, is framed by saveFailure with the file's name.
 */
#include "picturewriter.h"

#include "atomicstore.h"
#include "fileformat.h"
#include "outputtarget.h"
#include "rasterencoder.h"
#include "resolution.h"
#include "scenewriter.h"
#include "sheet.h"
#include "vectorwriters.h"

#include <QCoreApplication>
#include <QDir>

#include <new>

namespace ondula::output {

using scene::writeScene;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PictureWriter", text); }

// The whole file is made in memory first, so that a picture that cannot be
// encoded never touches the disk.
bool encode(const Picture& picture, FileFormat format, const QString& fileName, QByteArray& bytes, QString& error)
{
    // The scene text is made once. The scene format returns it as it is, and SVG, PDF and the
    // raster formats embed it; plotter and EPS files take the one-line layout instead.
    const QByteArray text = writeScene(picture.scene);
    // A plotter's file by its name's extension; a pen draws no background.
    if (picture.penMm != 0) {
        // The pen outranks `format`: with a pen, only the name's extension chooses the encoder,
        // and an extension with no plotter encoder is refused.
        const PlotterRow* plotter = plotterFormatFor(fileName);
        if (!plotter) {
            error = tr("プロッタ向けのファイルは .svg、.hpgl か .plt に書きます");
            return false;
        }
        const Sheet sheet = sheetOf(picture, true);
        return plotter->encoder(sheet.pattern, writeScene(picture.scene, scene::SceneLayout::OneLine), bytes, error,
                                sheet.paper);
    }
    if (format == FileFormat::Scene) {
        bytes = text;
        return true;
    }
    // A family alone over nothing where the format holds transparency.
    const Sheet sheet = sheetOf(picture, formatRow(format).alpha);
    if (format == FileFormat::Svg)
        return encodeSvg(sheet.pattern, text, bytes, error, sheet.paper);
    if (format == FileFormat::Pdf)
        return encodePdf(sheet.pattern, text, bytes, error, sheet.paper);
    // A comment line of the header holds the scene: its shortest form.
    if (format == FileFormat::Eps)
        return encodeEps(sheet.pattern, writeScene(picture.scene, scene::SceneLayout::OneLine), bytes, error, sheet.paper);
    // Only the raster formats reach this point, so an empty image is an error here and nowhere
    // above.
    if (picture.raster.isNull()) {
        error = tr("画像が空です（幅か高さがないか、大きすぎてメモリに確保できませんでした）");
        return false;
    }
    // The raster may be drawn at any device scale, so its pixels per inch come from the logical
    // dpi together with the raster's width against the scene's.
    const double pixelsPerInch = rasterPixelsPerInch(picture.logicalDpi, picture.raster.width(), picture.scene.width);
    return encodeRaster(picture.raster, format, text, pixelsPerInch, patternColours(sheet.pattern), bytes, error);
}

} // namespace

WriteResult writePicture(const Picture& picture, const QString& fileName,
                         const std::function<bool()>& mayStore)
{
    return writePicture(picture, fileName, formatFor(fileName), mayStore);
}

WriteResult writePicture(const Picture& picture, const QString& fileName, FileFormat format,
                         const std::function<bool()>& mayStore)
{
    QString error;
    try {
        QByteArray bytes;
        // mayStore is asked only once encoding has succeeded, so a refusal never follows a failed
        // encode.
        if (encode(picture, format, fileName, bytes, error)) {
            if (mayStore && !mayStore())
                return {false, {}};
            if (storeAtomically(bytes, fileName, error))
                return {true, {}};
        }
    } catch (const std::bad_alloc&) {
        error = tr("画像を符号化するためのメモリが足りません");
    }
    // The error was set by whichever step failed, encoding or storing.
    return {false, saveFailure(fileName, error)};
}

bool needsRaster(const QString& fileName)
{
    return formatRow(formatFor(fileName)).kind == FormatKind::Raster;
}

QString saveFailure(const QString& fileName, const QString& why)
{
    // Standard output has no file name to show, so its message names it instead.
    if (isStandardOutput(fileName))
        return tr("標準出力に書けませんでした: %1").arg(why);
    return tr("「%1」を保存できませんでした: %2").arg(QDir::toNativeSeparators(fileName), why);
}

} // namespace ondula::output
