#include "scenewriter.h"

#include "scenenumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString figureText(Figure figure) { return figure == Figure::Lines ? "lines" : "rings"; }

QJsonObject familyObject(const SceneFamily& family)
{
    return {{"figure", figureText(family.figure)}, {"colour", colorText(family.color)}};
}

} // namespace

QString colorText(TAlphaColor color)
{
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QByteArray writeScene(const Scene& scene, SceneLayout layout)
{
    QJsonObject family1 = familyObject(scene.family1);
    family1["move"] = QJsonArray{jsonNumberOf(scene.dx2), jsonNumberOf(scene.dy2)};
    family1["turn"] = jsonNumberOf(scene.rt2);
    const QJsonObject root{
        {"ondula", 1},
        {"family1", family1},
        {"family2", familyObject(scene.family2)},
        {"background", colorText(scene.background)},
        {"fineness", jsonNumberOf(scene.fineness)},
        {"ratio", jsonNumberOf(scene.ratio)},
        {"thickness", jsonNumberOf(scene.thickness)},
        {"crossing", jsonNumberOf(scene.crossing)},
        {"size", QJsonArray{scene.width, scene.height}},
    };
    return QJsonDocument(root).toJson(layout == SceneLayout::Indented ? QJsonDocument::Indented
                                                                       : QJsonDocument::Compact);
}
