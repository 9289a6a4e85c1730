#pragma once

#include "framewriter.h"

#include <QSize>

#include <memory>

class QString;

namespace ondula::cli {

// One animated GIF that loops for ever, each frame shown for 1/`fps` s as
// nearly as GIF's hundredths of a second allow (the delays add up to the
// clip's length). Each frame has its own palette, made as for a still GIF.
// The file carries the scene of the first frame, where the clip starts.
std::unique_ptr<FrameWriter> openGifAnimation(const QString& fileName, QSize size, double fps,
                                              QString& error);

} // namespace ondula::cli
