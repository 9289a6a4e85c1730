#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace ondula::output {

// An EPS carries the scene in its header's comments: a first line that
// begins with kDscSceneKey, then as many continuation lines (kDscMore) as
// its length needs, each within the 255 characters a comment line may
// hold. The text is escaped so that it is printable ASCII on one line,
// as the header's "Clean7Bit" promises: every other byte and '%' itself
// become %XX.
inline constexpr QByteArrayView kDscSceneKey("%%Ondula-Scene: ");
inline constexpr QByteArrayView kDscMore("%%+ ");

// The comment lines, without line ends, that carry `scene`.
QList<QByteArray> dscSceneComments(const QByteArray& scene);

// The scene from its comment lines' texts after the key or kDscMore, joined.
QByteArray sceneOfDscText(const QByteArray& joined);

} // namespace ondula::output
