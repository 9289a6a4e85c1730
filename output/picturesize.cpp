#include "picturesize.h"

#include <QFileInfo>
#include <QLocale>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The largest side each format's header or encoder can hold; formats not
// named here hold more than memory does.
int largestSide(const QString& suffix)
{
    if (suffix == u"gif")
        return 65535; // 16-bit sizes
    if (suffix == u"jpg" || suffix == u"jpeg")
        return 65500; // libjpeg's JPEG_MAX_DIMENSION
    return 0;
}

// BMP and classic TIFF count the file's bytes in 32 bits; their pixels are
// stored uncompressed, up to four bytes each.
bool countsBytesIn32Bits(const QString& suffix)
{
    return suffix == u"bmp" || suffix == u"tif" || suffix == u"tiff";
}

// What one export holds at its peak, per pixel: the drawn picture, the copy
// an encoder converts it into, and the encoded file, which is built in memory
// before it is stored.
constexpr std::int64_t kPeakBytesPerPixel = 12;

std::int64_t physicalMemory()
{
    return std::int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE);
}

QString gigabytes(std::int64_t bytes)
{
    return QLocale::c().toString(double(bytes) / (1 << 30), 'f', 1);
}

} // namespace

double pictureScale(const PictureSize& size, QSize area)
{
    switch (size.kind) {
    case PictureSize::Kind::Screen:
        return 1;
    case PictureSize::Kind::Double:
        return 2;
    case PictureSize::Kind::Quadruple:
        return 4;
    case PictureSize::Kind::Width:
        return area.width() > 0 ? double(size.width) / area.width() : 1;
    }
    return 1;
}

QSize picturePixels(const PictureSize& size, QSize area)
{
    if (area.isEmpty())
        return area;
    if (size.kind == PictureSize::Kind::Width) {
        const double height = std::nearbyint(area.height() * pictureScale(size, area));
        return {size.width, int(std::clamp(height, 1.0, double(INT32_MAX)))};
    }
    const int k = int(pictureScale(size, area));
    return area * k;
}

QString pictureSizeProblem(QSize pixels, const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const QString name = QFileInfo(fileName).fileName();
    const QString dimensions = QStringLiteral("%1 × %2").arg(pixels.width()).arg(pixels.height());
    const std::int64_t count = std::int64_t(pixels.width()) * pixels.height();

    if (const int side = largestSide(suffix); side && std::max(pixels.width(), pixels.height()) > side)
        return QStringLiteral("「%1」を保存できません。%2 の画像は幅も高さも %3 ピクセルまでですが、"
                              "選んだ大きさは %4 ピクセルです。")
            .arg(name, suffix.toUpper(), QString::number(side), dimensions);
    if (countsBytesIn32Bits(suffix) && count * 4 >= (std::int64_t(1) << 32))
        return QStringLiteral("「%1」を保存できません。%2 のファイルは 4 GiB までですが、"
                              "%3 ピクセルの画像はそれを超えます。")
            .arg(name, suffix.toUpper(), dimensions);
    if (const std::int64_t needed = count * kPeakBytesPerPixel; needed > physicalMemory())
        return QStringLiteral("「%1」を保存できません。%2 ピクセルの画像を保存するには約 %3 GiB の"
                              "メモリーが要りますが、このコンピューターのメモリーは %4 GiB です。")
            .arg(name, dimensions, gigabytes(needed), gigabytes(physicalMemory()));
    return {};
}
