#pragma once

#include "scenefile.h"

#include <optional>

// The scene a written file carries, read back as the program reads it.
inline std::optional<ondula::scene::Scene> carriedScene(const QString& fileName)
{
    return ondula::output::readSceneFile(fileName).scene;
}
