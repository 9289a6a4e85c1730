// Renders the pattern off screen for given settings, as the drawing area
// paints it, so the end-to-end scripts can compare a screenshot with it.
// Usage: ondula_reference OUT.png [key=value ...], keys named as the window
// names its fields and controls (width, height, dx2, dy2, rt2, figure1,
// figure2 as list rows, value of the fineness slider, ratio, rwidth,
// balance, color1 of the second family, color2 of the first, color3 the
// background) and scale, the device pixels per logical pixel it is drawn
// at; unnamed settings keep their start values.
#include "picture.h"
#include "scenepattern.h"

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include <cstdio>
#include <map>

using namespace ondula::render;
using namespace ondula::scene;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [key=value ...]\n", argv[0]);
        return 2;
    }
    Scene s;
    float scale = 1;
    int figure1 = 0;
    int figure2 = 0;
    const std::map<QString, float*> floats{
        {"dx2", &s.first.dx},  {"dy2", &s.first.dy},     {"rt2", &s.first.turn},
        {"value", &s.fineness}, {"ratio", &s.ratio},     {"rwidth", &s.thickness},
        {"balance", &s.crossing}, {"scale", &scale}};
    const std::map<QString, int*> ints{
        {"width", &s.width}, {"height", &s.height}, {"figure1", &figure1}, {"figure2", &figure2}};
    const std::map<QString, TAlphaColor*> colors{
        {"color1", &s.second.color}, {"color2", &s.first.color}, {"color3", &s.background}};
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
    s.first.figure = figureAtRow(figure1);
    s.second.figure = figureAtRow(figure2);
    const PatternSettings pattern = patternOf(s);
    QImage image(deviceSize(QSizeF(s.width, s.height), scale), QImage::Format_ARGB32_Premultiplied);
    BandPool pool;
    renderPicture(image, pool, [&](Canvas& canvas) { composePattern(canvas, pattern); },
                  {.map = {scale, 0}});
    return image.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
