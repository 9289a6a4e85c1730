#include "picturesize.h"

#include "fileformat.h"
#include "picture.h"
#include "picturewriter.h"
#include "posterwriter.h"

#include <QFileInfo>
#include <QLocale>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ondula::output {

using render::deviceSize;

namespace {

std::int64_t physicalMemory()
{
    return std::int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE);
}

QString gigabytes(std::int64_t bytes)
{
    return QLocale::c().toString(double(bytes) / (1 << 30), 'f', 1);
}

} // namespace

double printPixelsWide(double widthMm, double dpi)
{
    return std::round(widthMm / kMillimetresPerInch * dpi);
}

double pictureScale(const PictureSize& size, QSize area, double screenScale)
{
    switch (size.kind) {
    case PictureSize::Kind::Screen:
        return screenScale;
    case PictureSize::Kind::Double:
        return 2;
    case PictureSize::Kind::Quadruple:
        return 4;
    case PictureSize::Kind::Width:
        return area.width() > 0 ? double(size.width) / area.width() : 1;
    case PictureSize::Kind::Print:
        return area.width() > 0 ? printPixelsWide(size.widthMm, size.dpi) / area.width() : 1;
    }
    return 1;
}

QSize picturePixels(const PictureSize& size, QSize area, double screenScale)
{
    if (area.isEmpty())
        return area;
    // A width asked for comes back whole from width / area width * area
    // width; a shape too flat for one row at that width still gets one.
    return deviceSize(QSizeF(area), pictureScale(size, area, screenScale)).expandedTo({1, 1});
}

double pictureLogicalDpi(const PictureSize& size, QSize area)
{
    if (size.kind != PictureSize::Kind::Print || size.widthMm <= 0)
        return kLogicalDpi;
    return area.width() / (size.widthMm / kMillimetresPerInch);
}

QString pictureSizeProblem(QSize pixels, const QString& fileName)
{
    // A format with no limit of its own holds more than memory does.
    const FormatRow& limits = formatRow(formatFor(fileName));
    const QString name = QFileInfo(fileName).fileName();
    const QString dimensions = QStringLiteral("%1 × %2").arg(pixels.width()).arg(pixels.height());
    const std::int64_t count = std::int64_t(pixels.width()) * pixels.height();

    if (limits.largestSide && std::max(pixels.width(), pixels.height()) > limits.largestSide)
        return QStringLiteral("「%1」は保存できません: %2 の画像は幅も高さも %3 ピクセルまでですが、"
                              "選んだ大きさは %4 ピクセルです。")
            .arg(name, QString::fromUtf8(limits.name), QString::number(limits.largestSide), dimensions);
    if (limits.bytesIn32Bits && count * 4 >= (std::int64_t(1) << 32))
        return QStringLiteral("「%1」は保存できません: %2 のファイルは 4 GiB までですが、"
                              "%3 ピクセルの画像はそれを超えます。")
            .arg(name, QString::fromUtf8(limits.name), dimensions);
    // Vector and scene files hold no pixels, and pictures too large to hold
    // go to the file band by band where the format allows it.
    if (!needsRaster(fileName) || drawnInBands(formatFor(fileName), pixels))
        return {};
    if (const std::int64_t needed = count * limits.peakBytesPerPixel; needed > physicalMemory())
        return QStringLiteral("「%1」は保存できません: %2 ピクセルの画像を保存するには約 %3 GiB の"
                              "メモリが要りますが、このコンピューターのメモリは %4 GiB です。")
            .arg(name, dimensions, gigabytes(needed), gigabytes(physicalMemory()));
    return {};
}

} // namespace ondula::output
