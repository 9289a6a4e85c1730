#pragma once

#include "framenames.h"
#include "framewriter.h"

#include <memory>

namespace ondula::cli {

// One file per frame, each written by writePicture and carrying its scene;
// a failure keeps the frames already written, each complete. A vector
// frame draws the fringes over it in lines `fringeLine` wide (0: none).
std::unique_ptr<FrameWriter> openFrameSeries(const FrameNames& names, float fringeLine);

} // namespace ondula::cli
