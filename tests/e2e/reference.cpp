// Renders the pattern off screen for given settings, as the drawing area
// paints it, so the end-to-end scripts can compare a screenshot with it.
// Usage: ondula_reference OUT.png [key=value ...], keys as in PatternSettings
// (width, height, dx2, dy2, rt2, figure1, figure2, value, ratio, rwidth,
// balance, color1, color2, color3) and scale, the device pixels per logical
// pixel it is drawn at; unnamed settings keep their start values.
#include "pattern.h"
#include "patternexamples.h"
#include "picture.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <map>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [key=value ...]\n", argv[0]);
        return 2;
    }
    PatternSettings s = startSettings();
    float scale = 1;
    const std::map<QString, float*> floats{
        {"width", &s.width},   {"height", &s.height}, {"dx2", &s.dx2},
        {"dy2", &s.dy2},       {"rt2", &s.rt2},       {"value", &s.intervalValue},
        {"ratio", &s.ratio},   {"rwidth", &s.rwidth}, {"balance", &s.balance},
        {"scale", &scale}};
    const std::map<QString, int*> ints{{"figure1", &s.figure1}, {"figure2", &s.figure2}};
    const std::map<QString, TAlphaColor*> colors{
        {"color1", &s.color1}, {"color2", &s.color2}, {"color3", &s.color3}};
    for (int i = 2; i < argc; ++i) {
        const QStringList kv = QString::fromLocal8Bit(argv[i]).split('=');
        bool ok = kv.size() == 2;
        if (ok && floats.count(kv[0]))
            *floats.at(kv[0]) = kv[1].toFloat(&ok);
        else if (ok && ints.count(kv[0]))
            *ints.at(kv[0]) = kv[1].toInt(&ok);
        else if (ok && colors.count(kv[0]))
            *colors.at(kv[0]) = kv[1].toUInt(&ok, 16);
        else
            ok = false;
        if (!ok) {
            std::fprintf(stderr, "bad setting: %s\n", argv[i]);
            return 2;
        }
    }
    QImage image(deviceSize({s.width, s.height}, scale), QImage::Format_ARGB32_Premultiplied);
    BandPool pool;
    renderPicture(image, pool, [&](Canvas& canvas) { composePattern(canvas, s); },
                  {.map = {scale, 0}});
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
