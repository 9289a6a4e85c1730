#pragma once

#include "framewriter.h"

#include <QSize>
#include <QString>

#include <memory>

namespace ondula::cli {

// H.264 in MP4 (.mp4) or VP9 in WebM (.webm) through FFmpeg's libraries, at
// `fps` frames per second. Video holds no alpha: translucent pixels show as
// they would over black. Null with the reason in `error` when the encoder
// cannot be set up for this size.
std::unique_ptr<FrameWriter> openVideo(const QString& fileName, QSize size, double fps,
                                       QString& error);

// How the encoder for a video of that name is set up: x264's preset ("" for
// VP9) and the encoder's threads.
struct VideoEncoding {
    const char* preset;
    int threads;
};
VideoEncoding videoEncodingFor(const QString& fileName);

// Whether the name asks for a video: .mp4 or .webm in any letter case.
bool isVideoName(const QString& fileName);

// H.264 in 4:2:0 colour halves both sides and x264 takes only whole halves:
// an .mp4 needs an even width and height.
bool needsEvenSides(const QString& fileName);

} // namespace ondula::cli
