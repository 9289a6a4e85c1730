#include "imagewriter.h"

#include "gifwriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <new>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ImageWriter", text); }

// Qt's name of the format that the file name's extension asks for; "gif" is
// encoded here, the others by Qt's writers and its TIFF plugin.
QByteArray formatFor(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"bmp")
        return "bmp";
    if (suffix == u"gif")
        return "gif";
    if (suffix == u"jpg" || suffix == u"jpeg")
        return "jpeg";
    if (suffix == u"tif" || suffix == u"tiff")
        return "tiff";
    return "png";
}

// The whole file is encoded in memory first, so that a picture that cannot
// be encoded never touches the disk.
bool encode(const QImage& image, const QByteArray& format, QByteArray& bytes, QString& error)
{
    if (format == "gif")
        return encodeGif(image, bytes, error);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (writer.write(image))
        return true;
    error = writer.errorString();
    return false;
}

// A write may take only part of the data, at a file size limit or on a full
// disk; the next one then fails and says why.
bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// QSaveFile writes beside the target and renames over it only when every
// byte is on disk; an uncommitted QSaveFile removes what it wrote. It must be
// unbuffered: when a buffered QSaveFile's last flush falls short, commit()
// still succeeds and a truncated file replaces the old one.
bool store(const QByteArray& bytes, const QString& fileName, QString& error)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && writeAll(file, bytes) && file.commit())
        return true;
    error = file.errorString();
    return false;
}

} // namespace

WriteResult writeImage(const QImage& image, const QString& fileName)
{
    QString error;
    if (image.isNull()) {
        error = tr("the picture is empty: it has no width or no height, or was too large to allocate");
    } else {
        try {
            QByteArray bytes;
            if (encode(image, formatFor(fileName), bytes, error) && store(bytes, fileName, error))
                return {true, {}};
        } catch (const std::bad_alloc&) {
            error = tr("not enough memory to encode the picture");
        }
    }
    return {false, tr("Cannot save \"%1\": %2").arg(QDir::toNativeSeparators(fileName), error)};
}
