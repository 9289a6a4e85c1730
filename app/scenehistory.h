#pragma once

#include "scene.h"

#include <cstddef>
#include <deque>
#include <optional>

namespace ondula::app {

// Undo and redo over whole scenes: each step keeps the scene that was
// shown before it. The newest kLimit steps are kept, so a long session
// holds a bounded history; the oldest go first.
class SceneHistory {
public:
    static constexpr std::size_t kLimit = 1000;

    // A new step away from `before`; whatever could be redone is gone.
    void record(const scene::Scene& before);
    // The scene to show instead of `present`, which becomes redoable;
    // nothing when there is no step to undo.
    std::optional<scene::Scene> undo(const scene::Scene& present);
    std::optional<scene::Scene> redo(const scene::Scene& present);
    bool canUndo() const { return !undoable_.empty(); }
    bool canRedo() const { return !redoable_.empty(); }

private:
    // Undo and redo move steps between the two, so together they never hold
    // more than record lets in.
    std::deque<scene::Scene> undoable_;
    std::deque<scene::Scene> redoable_;
};

} // namespace ondula::app
