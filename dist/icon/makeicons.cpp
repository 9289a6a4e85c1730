// Draws the program's icon, from the one description below, as a PNG for
// every size of the hicolor theme (with our own renderer) and as SVG:
// two families of rings over a white disc, the start picture in small.
// Usage: makeicons OUTDIR NAME; writes OUTDIR/hicolor/NxN/apps/NAME.png and
// OUTDIR/hicolor/scalable/apps/NAME.svg.
#include "picture.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>
#include <vector>

using namespace ondula::render;

namespace {

// A ring in units of the icon's side, (0, 0) its top-left corner.
struct Ring {
    float cx, cy, radius, thickness;
    TAlphaColor color;
};

std::vector<Ring> iconRings()
{
    // A disc is a ring as thick as its outer radius.
    std::vector<Ring> rings{{0.5f, 0.5f, 0.2375f, 0.475f, 0xFFFFFFFF},
                            {0.5f, 0.5f, 0.465f, 0.02f, 0xFF8E8E8E}};
    constexpr float kSpacing = 0.11f;
    constexpr float kThickness = 0.05f;
    for (float k = 1; k <= 4; ++k) // the centred family, as in the window
        rings.push_back({0.5f, 0.5f, k * kSpacing, kThickness, 0xFF0000FF});
    for (float k = 1; k <= 3; ++k) // the moved one over it
        rings.push_back({0.58f, 0.5f, k * kSpacing, kThickness, 0xFFFF0000});
    return rings;
}

QByteArray png(int side, const std::vector<Ring>& rings)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    BandPool pool;
    const auto s = static_cast<float>(side);
    renderPicture(image, pool, [&](Canvas& canvas) {
        canvas.Clear(0x00000000);
        for (const Ring& r : rings) {
            canvas.SetStrokeThickness(r.thickness * s);
            canvas.SetStrokeColor(r.color);
            canvas.DrawEllipse({(r.cx - r.radius) * s, (r.cy - r.radius) * s, (r.cx + r.radius) * s,
                                (r.cy + r.radius) * s},
                               1);
        }
    });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray svg(const std::vector<Ring>& rings)
{
    QByteArray text;
    QTextStream out(&text);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 1 1\">\n";
    for (const Ring& r : rings) {
        const QColor color = QColor::fromRgba(r.color);
        out << "  <circle cx=\"" << r.cx << "\" cy=\"" << r.cy << "\" r=\"" << r.radius
            << "\" fill=\"none\" stroke=\"" << color.name() << "\" stroke-opacity=\"" << color.alphaF()
            << "\" stroke-width=\"" << r.thickness << "\"/>\n";
    }
    out << "</svg>\n";
    out.flush();
    return text;
}

bool store(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: makeicons OUTDIR NAME\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]) + "/hicolor/";
    const QString name = QString::fromLocal8Bit(argv[2]);
    const std::vector<Ring> rings = iconRings();
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        if (!store(theme + QStringLiteral("%1x%1/apps/").arg(side) + name + ".png", png(side, rings)))
            return 1;
    }
    return store(theme + "scalable/apps/" + name + ".svg", svg(rings)) ? 0 : 1;
}
