#include "jpegencoder.h"

#include "scenecomment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("JpegEncoder", text); }

constexpr int kQuality = 95;
// A segment's data after its two length bytes.
constexpr qsizetype kMaxSegmentData = std::numeric_limits<quint16>::max() - 2;

// The scene in COM segments (marker FF FE, then a length that counts itself).
QByteArray commentSegments(const QByteArray& scene)
{
    const QByteArray mark = kSceneCommentMark.toByteArray();
    const qsizetype piece = kMaxSegmentData - mark.size();
    QByteArray segments;
    for (qsizetype at = 0; at < scene.size(); at += piece) {
        const QByteArray data = mark + scene.mid(at, piece);
        QByteArray length(2, Qt::Uninitialized);
        qToBigEndian(static_cast<quint16>(data.size() + 2), length.data());
        segments += QByteArray("\xFF\xFE", 2) + length + data;
    }
    return segments;
}

// libjpeg's JFIF header says "aspect ratio 1:1, no unit"; its density
// fields (unit, then 16 bits across and down) take the resolution in dots
// per inch instead.
void setDensity(unsigned char* jpeg, unsigned long size, double pixelsPerInch)
{
    constexpr unsigned char kJfifStart[] = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    constexpr unsigned long kUnit = 13;
    if (size < kUnit + 5 || !std::equal(std::begin(kJfifStart), std::end(kJfifStart), jpeg))
        return;
    const auto dpi = static_cast<quint16>(std::clamp(std::nearbyint(pixelsPerInch), 1.0, 65535.0));
    jpeg[kUnit] = 1; // dots per inch
    qToBigEndian(dpi, jpeg + kUnit + 1);
    qToBigEndian(dpi, jpeg + kUnit + 3);
}

} // namespace

bool encodeJpeg(const QImage& straight, const QByteArray& scene, double pixelsPerInch, QByteArray& out,
                QString& error)
{
    const std::unique_ptr<void, int (*)(tjhandle)> compressor(tjInitCompress(), tjDestroy);
    if (!compressor) {
        error = tr("JPEG の符号化器を用意できませんでした");
        return false;
    }
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // A 32-bit pixel lies in memory as blue, green, red, alpha.
    const int failed = tjCompress2(compressor.get(), straight.constBits(), straight.width(),
                                   static_cast<int>(straight.bytesPerLine()), straight.height(), TJPF_BGRA, &jpeg,
                                   &size, TJSAMP_444, kQuality, TJFLAG_ACCURATEDCT);
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> owned(jpeg, tjFree);
    if (failed != 0) {
        error = tr("JPEG を符号化できませんでした");
        return false;
    }
    setDensity(jpeg, size, pixelsPerInch);
    // After the start-of-image marker, before anything else.
    const QByteArrayView file(reinterpret_cast<const char*>(jpeg), static_cast<qsizetype>(size));
    out.append(file.first(2)).append(commentSegments(scene)).append(file.sliced(2));
    return true;
}

} // namespace ondula::output
