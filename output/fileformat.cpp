#include "fileformat.h"

#include <QFileInfo>
#include <QString>

FileFormat formatFor(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"bmp")
        return FileFormat::Bmp;
    if (suffix == u"gif")
        return FileFormat::Gif;
    if (suffix == u"jpg" || suffix == u"jpeg")
        return FileFormat::Jpeg;
    if (suffix == u"tif" || suffix == u"tiff")
        return FileFormat::Tiff;
    if (suffix == u"svg")
        return FileFormat::Svg;
    if (suffix == u"pdf")
        return FileFormat::Pdf;
    if (suffix == u"ondula")
        return FileFormat::Scene;
    return FileFormat::Png;
}
