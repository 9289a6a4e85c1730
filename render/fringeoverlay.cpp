#include "fringeoverlay.h"

#include <exception>

namespace ondula::render {

FringeOverlay::FringeOverlay(const PatternSettings& pattern, QImage& band, raster::DeviceMap map)
    : tracing_(pattern), band_(pixelsOf(band)),
      plot_(tracing_.differences(), pattern.fringeLine, map.scale, static_cast<int>(map.top), band_.columns,
            band_.rows),
      unready_(tracing_.differences())
{
    if (unready_ == 0)
        ready_.count_down();
}

int FringeOverlay::preparations() const { return tracing_.differences(); }

void FringeOverlay::prepare(int job)
{
    std::exception_ptr failure;
    try {
        tracing_.follow(job);
        plot_.add(job, tracing_.lines(job));
    } catch (...) {
        failure = std::current_exception();
    }
    // The last to finish, even by failing (the picture then fails, but no
    // band waits for ever), lets the bands plot.
    if (--unready_ == 0)
        ready_.count_down();
    if (failure)
        std::rethrow_exception(failure);
}

void FringeOverlay::drawRows(int from, int to)
{
    ready_.wait();
    plot_.plot(band_, from, to);
}

} // namespace ondula::render
