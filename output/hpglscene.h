#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace ondula::output {

// An HPGL file carries the scene in one comment instruction, CO"...";,
// right after IN;. CO is HP-GL/2's comment, which a plotter reads past and
// draws nothing for; plotters of the first HP-GL take it for an instruction
// they do not know and go on with the next one. A label (LB) would be
// drawn. Its string begins with kHpglSceneKey and holds the scene
// percent-escaped, so that it is plain ASCII with no quote and no
// semicolon in it.
inline constexpr QByteArrayView kHpglSceneKey("ondula-scene ");

// The instruction, with its line end, that carries `scene`.
QByteArray hpglSceneComment(const QByteArray& scene);

} // namespace ondula::output
