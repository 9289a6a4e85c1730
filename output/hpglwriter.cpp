#include "hpglscene.h"
#include "pentravel.h"
#include "vectorwriters.h"

#include <cmath>

namespace ondula::output {

namespace {

// HP-GL's plotter units: 40 to the millimetre.
constexpr double kUnitsPerMm = 40;

struct Units {
    long long x;
    long long y;
    bool operator==(const Units&) const = default;
};

} // namespace

QByteArray hpglSceneComment(const QByteArray& scene)
{
    // Everything but letters, digits and -._~ escaped: no quote ends the
    // string early and no semicolon ends the instruction.
    return "CO\"" + kHpglSceneKey.toByteArray() + scene.toPercentEncoding() + "\";\n";
}

bool encodeHpgl(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
                const Paper& paper)
{
    std::vector<PenLayer> layers;
    if (!plotterLayersOf(pattern, paper, layers, error))
        return false;
    const double unitsPerPixel = kUnitsPerMm / paper.pixelsPerMm();
    const long long width = std::llround(pattern.width * unitsPerPixel);
    const long long height = std::llround(pattern.height * unitsPerPixel);
    // HP-GL's y axis points up from the page's bottom left corner.
    const auto units = [&](render::Point2 p) {
        return Units{std::llround(p.x * unitsPerPixel), height - std::llround(p.y * unitsPerPixel)};
    };
    const auto pair = [](Units u) { return QByteArray::number(u.x) + ',' + QByteArray::number(u.y); };
    // P1 and P2 at the page's corners: the page is the drawing area at its
    // print size.
    out += "IN;\nIP0,0," + QByteArray::number(width) + ',' + QByteArray::number(height) + ";\n";
    if (!scene.isEmpty())
        out += hpglSceneComment(scene);
    int pen = 0;
    for (const PenLayer& layer : layers) {
        out += "SP" + QByteArray::number(++pen) + ";\n";
        for (const PenPath& path : layer.paths) {
            std::vector<Units> points;
            for (const render::Point2 p : path.points)
                if (const Units u = units(p); points.empty() || !(u == points.back()))
                    points.push_back(u);
            if (path.closed)
                points.push_back(points.front());
            out += "PU" + pair(points.front()) + ";PD";
            for (std::size_t i = std::min<std::size_t>(1, points.size() - 1); i < points.size(); ++i)
                out += (i > 1 ? "," : "") + pair(points[i]);
            out += ";\n";
        }
    }
    out += "PU;SP0;\n";
    return true;
}

} // namespace ondula::output
