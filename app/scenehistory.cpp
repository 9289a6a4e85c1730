/*
 * Undo and redo keep two stacks of whole scenes. record pushes the scene from before a change onto
 * the undo stack, drops the oldest at kLimit and empties the redo stack. undo and redo share step,
 * which trades the present scene for the newest scene on the other stack.
 */
#include "scenehistory.h"

namespace ondula::app {

using scene::Scene;

namespace {

std::optional<Scene> step(std::deque<Scene>& from, std::deque<Scene>& to, const Scene& present)
{
    if (from.empty())
        return std::nullopt;
    to.push_back(present);
    const Scene scene = from.back();
    from.pop_back();
    return scene;
}

} // namespace

void SceneHistory::record(const Scene& before)
{
    // The check comes before the push, so the undo stack holds at most kLimit scenes after record.
    if (undoable_.size() == kLimit)
        undoable_.pop_front();
    undoable_.push_back(before);
    redoable_.clear();
}

std::optional<Scene> SceneHistory::undo(const Scene& present) { return step(undoable_, redoable_, present); }

std::optional<Scene> SceneHistory::redo(const Scene& present) { return step(redoable_, undoable_, present); }

} // namespace ondula::app
