#pragma once

#include "framewriter.h"
#include "scene.h"

#include <QImage>
#include <QString>

#include <future>

namespace ondula::cli {

// Hands frames to a writer on a thread of its own, one frame in flight:
// the next frame is drawn while the last is encoded. The caller draws into
// each image it hands over only after the next add() has returned, so two
// images taken in turn are enough.
class FramePipe {
public:
    explicit FramePipe(FrameWriter& writer) : writer_(writer) {}
    FramePipe(const FramePipe&) = delete;
    FramePipe& operator=(const FramePipe&) = delete;
    ~FramePipe();

    // Waits for the frame before and starts this one; false with the
    // writer's reason once a frame has failed.
    bool add(const QImage& frame, const scene::Scene& scene, QString& error);
    // Waits for the last frame, then finishes the writer.
    bool finish(QString& error);

private:
    bool wait(QString& error);

    FrameWriter& writer_;
    std::future<bool> pending_;
    QString fault_; // written by the frame in flight, read after it is done
};

} // namespace ondula::cli
