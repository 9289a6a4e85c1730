#pragma once

#include "framenames.h"
#include "framewriter.h"
#include "picturewriter.h"

#include <memory>

namespace ondula::cli {

// One file per frame, each written by writePicture and carrying its scene;
// a failure keeps the frames already written, each complete. Every frame
// is written as `like` says (its families, marks, resolution), with its own
// pixels and scene.
std::unique_ptr<FrameWriter> openFrameSeries(const FrameNames& names, const output::Picture& like);

} // namespace ondula::cli
