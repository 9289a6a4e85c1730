#pragma once

#include "scene.h"

class QImage;
class QString;

namespace ondula::cli {

// Where the frames of an animation go, one after the other: a video, an
// animated GIF, or one file per frame. Nothing is left behind unless
// finish() succeeds (a series keeps the frames already complete).
class FrameWriter {
public:
    virtual ~FrameWriter() = default;
    // `frame` has the size the writer was opened for; `scene` is what it
    // shows, for outputs that carry their scene or are drawn from it.
    virtual bool add(const QImage& frame, const scene::Scene& scene, QString& error) = 0;
    virtual bool finish(QString& error) = 0;
};

} // namespace ondula::cli
