#pragma once

#include "scene.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ondula::scene {

// Scene text is outside input: it comes from files, pictures and the
// clipboard. Larger text is refused unread.
inline constexpr qsizetype kMaxSceneBytes = 1024 * 1024;

// A scene, or why there is none.
struct SceneReading {
    std::optional<Scene> scene;
    QString error; // Japanese: names the source and the first fault found
};

// Reads the text writeScene writes and refuses anything else: text that is
// not JSON or is over kMaxSceneBytes, another "ondula" version, a missing
// key (but those of kSceneFlags, which older files lack), an unknown key or
// figure word (said to be a later Ondula's), a value of the wrong type, a number that is no float, a
// slider value outside its designed range (the crossing position outside
// the range its slider has for the scene's width and fineness), a size
// that is not a positive whole number, a colour that is not "#AARRGGBB",
// and motions past motion.h's limits (too many, two for one value, a period
// that is not a number from kMinPeriod to kMaxPeriod, a phase outside 0 to 1).
// `source` names the text's origin in the message: a file name, or
// "クリップボード".
SceneReading readScene(const QByteArray& text, const QString& source);

// The first fault readScene would find in `scene`'s motions, worded as it
// words them (without the source); empty where there is none. For motions
// edited in the window, which are held to the same limits as those read.
QString motionFault(const Scene& scene);

// The message that refuses the scene of `source` for `fault`, as readScene
// words it; for faults found before the text, such as a picture that
// carries none.
QString sceneRefusal(const QString& source, const QString& fault);

} // namespace ondula::scene
