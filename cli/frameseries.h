#pragma once

#include "framenames.h"
#include "framewriter.h"

#include <memory>

namespace ondula::cli {

// One file per frame, each written by writePicture and carrying its scene
// and the resolution `logicalDpi` makes of it (Picture); a failure keeps the
// frames already written, each complete.
std::unique_ptr<FrameWriter> openFrameSeries(const FrameNames& names, double logicalDpi);

} // namespace ondula::cli
