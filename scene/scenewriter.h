#pragma once

#include "scene.h"

#include <QByteArray>

namespace ondula::scene {

// Indented for files, one line for the clipboard.
enum class SceneLayout { Indented, OneLine };

// The scene's text: UTF-8 JSON with the keys "ondula" (the format's version,
// 1), "family1" {"figure", "colour", "move", "turn"}, "family2" {"figure",
// "colour"}, "background", "fineness", "ratio", "thickness", "crossing" and
// "size", each of kSceneFlags's keys only where it is not its default, and
// "motion" only where something moves: an array of {"value", "from" and
// "to" or "amplitude", "period", "repeat", "easing", "phase"}.
// Colours are "#AARRGGBB"; every float reads back as exactly itself
// (but -0 comes back as 0).
QByteArray writeScene(const Scene& scene, SceneLayout layout = SceneLayout::Indented);

// "#AARRGGBB", upper-case hex.
QString colorText(render::TAlphaColor color);

} // namespace ondula::scene
