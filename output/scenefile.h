#pragma once

#include "scenereader.h"

#include <QString>

namespace ondula::output {

// The scene of the file `fileName`, as the window opens it and the command
// line's --scene reads it: a scene file (.ondula) is the scene's text, any
// other file a picture that carries one (carriedscene.h). A file that is
// missing, a folder, unreadable, over kMaxSceneFileBytes, empty, a picture
// without a scene or a damaged one is refused in its own words, naming the
// file as readScene names it; nothing is read past the cap.
scene::SceneReading readSceneFile(const QString& fileName);

} // namespace ondula::output
