#pragma once

#include "scene.h"

#include <cstddef>
#include <deque>
#include <optional>

// Undo and redo over whole scenes: each step keeps the scene that was
// shown before it. The newest kLimit steps are kept, so a long session
// holds a bounded history; the oldest go first.
class SceneHistory {
public:
    static constexpr std::size_t kLimit = 1000;

    // A new step away from `before`; whatever could be redone is gone.
    void record(const Scene& before);
    // The scene to show instead of `present`, which becomes redoable;
    // nothing when there is no step to undo.
    std::optional<Scene> undo(const Scene& present);
    std::optional<Scene> redo(const Scene& present);

private:
    // Undo and redo move steps between the two, so together they never hold
    // more than record lets in.
    std::deque<Scene> undoable_;
    std::deque<Scene> redoable_;
};
