/*
 * Writes a Scene as the JSON scenereader accepts: families become objects of figure word and
 * colour, sliders and flags come from scene.h's tables just as the reader's key list does, and
 * every float goes through jsonNumberOf so that it reads back as itself.
 */
#include "scenewriter.h"

#include "scenenumber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ondula::scene {

using render::Figure;
using render::TAlphaColor;

namespace {

QJsonObject familyObject(Figure figure, TAlphaColor color)
{
    return {{"figure", QLatin1String(kindOf(figure).sceneWord)}, {"colour", colorText(color)}};
}

QJsonObject motionObject(const Motion& motion)
{
    // Exactly one of amplitude or from and to, as the reader requires; phase is always written,
    // though the reader takes it as optional.
    QJsonObject object{{"value", QLatin1String(movedRow(motion.what).key)}};
    if (motion.aboutStart) {
        object["amplitude"] = jsonNumberOf(motion.amplitude);
    } else {
        object["from"] = jsonNumberOf(motion.from);
        object["to"] = jsonNumberOf(motion.to);
    }
    object["period"] = motion.period;
    // The word tables are indexed by enum value, the same order wordOf reads back.
    object["repeat"] = QLatin1String(kRepeatWords[static_cast<int>(motion.repeat)].key);
    object["easing"] = QLatin1String(kEasingWords[static_cast<int>(motion.easing)].key);
    object["phase"] = jsonNumberOf(motion.phase);
    return object;
}

} // namespace

QString colorText(TAlphaColor color)
{
    // Zero-padded to eight digits, so 0xFF gives "#000000FF".
    return QStringLiteral("#%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

QByteArray writeScene(const Scene& scene, SceneLayout layout)
{
    QJsonObject family1 = familyObject(scene.first.figure, scene.first.color);
    family1["move"] = QJsonArray{jsonNumberOf(scene.first.dx), jsonNumberOf(scene.first.dy)};
    family1["turn"] = jsonNumberOf(scene.first.turn);
    // "ondula" is the format version checkVersion requires to be 1.
    QJsonObject root{
        {"ondula", 1},
        {"family1", family1},
        {"family2", familyObject(scene.second.figure, scene.second.color)},
        {"background", colorText(scene.background)},
        {"size", QJsonArray{scene.width, scene.height}},
    };
    for (const SceneSlider& slider : kSceneSliders)
        root[QLatin1String(slider.slider.key)] = jsonNumberOf(scene.*slider.value);
    // Keys added since the first version are written only where they differ
    // from the value every older file means, so those scenes keep their text.
    for (const SceneFlag& flag : kSceneFlags)
        if (scene.*flag.value != flag.absent)
            root[QLatin1String(flag.key)] = scene.*flag.value;
    if (!scene.motion.empty()) {
        QJsonArray motions;
        for (const Motion& motion : scene.motion)
            motions.append(motionObject(motion));
        root["motion"] = motions;
    }
    // Indented for files, compact for the clipboard's one line.
    return QJsonDocument(root).toJson(layout == SceneLayout::Indented ? QJsonDocument::Indented
                                                                       : QJsonDocument::Compact);
}

} // namespace ondula::scene
