#include "framepipe.h"

namespace ondula::cli {

FramePipe::~FramePipe()
{
    // A run that stops early (a failure, an exception) still lets the frame
    // in flight end before the writer goes away.
    if (pending_.valid())
        pending_.wait();
}

bool FramePipe::wait(QString& error)
{
    if (!pending_.valid())
        return true;
    if (pending_.get())
        return true;
    error = fault_;
    return false;
}

bool FramePipe::add(const QImage& frame, const scene::Scene& scene, QString& error)
{
    if (!wait(error))
        return false;
    pending_ = std::async(std::launch::async, [this, frame, scene] { return writer_.add(frame, scene, fault_); });
    return true;
}

bool FramePipe::finish(QString& error) { return wait(error) && writer_.finish(error); }

} // namespace ondula::cli
