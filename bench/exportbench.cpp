// Times encoding one large picture to memory, once, by our PNG path and by
// Qt's PNG writer, and prints one summary line with the sizes of both files.
#include "milliseconds.h"
#include "patternexamples.h"
#include "picture.h"
#include "pngencoder.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>

using namespace ondula::render;
using namespace ondula::output;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const PatternSettings settings = finestRings(7680, 4320);
    QImage picture(7680, 4320, QImage::Format_ARGB32_Premultiplied);
    BandPool pool;
    drawBand(pool, settings, 1, picture, 0);

    // Both start from the picture as drawn, premultiplied.
    QByteArray ours;
    QString error;
    bool encoded = false;
    const double oursMs = milliseconds([&] { encoded = encodePng(picture, {}, 96, patternColours(settings), ours, error); });
    QByteArray qt;
    const double qtMs = milliseconds([&] {
        QBuffer buffer(&qt);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(picture);
    });
    if (!encoded) {
        std::fprintf(stderr, "export-png: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("case export-png-7680x4320: ours=%.1f ms qt=%.1f ms ours_bytes=%lld qt_bytes=%lld\n", oursMs, qtMs,
                static_cast<long long>(ours.size()), static_cast<long long>(qt.size()));
    std::printf("ratios export-png-7680x4320: qt/ours=%.1fx ours_bytes/qt_bytes=%.2fx\n", qtMs / oursMs,
                static_cast<double>(ours.size()) / static_cast<double>(qt.size()));
    return 0;
}
