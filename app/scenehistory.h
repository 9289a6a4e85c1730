#pragma once

#include "scene.h"

#include <optional>
#include <vector>

// Undo and redo over whole scenes: each step keeps the scene that was
// shown before it.
class SceneHistory {
public:
    // A new step away from `before`; whatever could be redone is gone.
    void record(const Scene& before);
    // The scene to show instead of `present`, which becomes redoable;
    // nothing when there is no step to undo.
    std::optional<Scene> undo(const Scene& present);
    std::optional<Scene> redo(const Scene& present);

private:
    std::vector<Scene> undoable_;
    std::vector<Scene> redoable_;
};
