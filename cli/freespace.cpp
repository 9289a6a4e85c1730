#include "freespace.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <sys/statvfs.h>

namespace ondula::cli {

using output::FileFormat;
using output::formatRow;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("FreeSpace", text); }

// The BMP headers before the pixels: the file's, the V5 header and its masks.
constexpr qint64 kBmpHeaderBytes = 14 + 124;

// MiB or GiB with one decimal, and the bytes exactly, so that two sizes
// close to each other still read apart.
QString sizeText(qint64 bytes)
{
    const bool giga = bytes >= (qint64(1) << 30);
    const double shown = double(bytes) / double(qint64(1) << (giga ? 30 : 20));
    return tr("%1 %2（%3 バイト）")
        .arg(QLocale::c().toString(shown, 'f', 1), QLatin1String(giga ? "GiB" : "MiB"),
             QLocale::c().toString(bytes));
}

} // namespace

std::optional<qint64> uncompressedFileBytes(FileFormat format, QSize pixels)
{
    // The format whose size is counted in 32 bits is the one that stores
    // its pixels as they are, four bytes each: BMP.
    if (!formatRow(format).bytesIn32Bits)
        return std::nullopt;
    return kBmpHeaderBytes + qint64(pixels.width()) * pixels.height() * 4;
}

qint64 availableBytes(const struct statvfs& status)
{
    return static_cast<qint64>(status.f_bavail) * static_cast<qint64>(status.f_frsize);
}

std::optional<qint64> freeBytesIn(const QString& folder)
{
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(folder).constData(), &status) != 0)
        return std::nullopt;
    return availableBytes(status);
}

QString spaceShortfall(qint64 needed, qint64 available)
{
    if (needed <= available)
        return {};
    return tr("ファイルは %1になりますが、書き込み先の空きは %2です")
        .arg(sizeText(needed), sizeText(available));
}

} // namespace ondula::cli
