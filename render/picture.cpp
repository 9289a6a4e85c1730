#include "picture.h"

#include "fringelines.h"
#include "rastercanvas.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <exception>
#include <latch>
#include <limits>

namespace ondula::render {

RasterEngine renderPicture(QImage& target, BandPool& pool,
                           const std::function<void(Canvas&)>& compose,
                           const RasterOptions& options)
{
    RasterCanvas canvas(target, pool, options);
    compose(canvas);
    return canvas.render();
}

void drawBand(BandPool& pool, const PatternSettings& pattern, double scale, QImage& band, int top)
{
    drawPattern(pool, pattern, band, {.map = {scale, static_cast<double>(top)}});
}

namespace {

// The fringes traced by the run's first jobs, a whole difference each, and
// made ready to plot there; each band's rows plotted by the thread that drew
// them, once all the fringes are ready.
class FringesOver final : public RowOverlay {
public:
    FringesOver(const PatternSettings& pattern, const BandPixels& band, raster::DeviceMap map)
        : tracing_(pattern), band_(band),
          plot_(tracing_.differences(), pattern.fringeLine, map.scale, static_cast<int>(map.top), band.columns,
                band.rows),
          unready_(tracing_.differences())
    {
        if (unready_ == 0)
            ready_.count_down();
    }

    int preparations() const override { return tracing_.differences(); }

    void prepare(int job) override
    {
        std::exception_ptr failure;
        try {
            tracing_.follow(job);
            plot_.add(job, tracing_.lines(job));
        } catch (...) {
            failure = std::current_exception();
        }
        // The last to finish, even by failing (the picture then fails, but
        // no band waits for ever), lets the bands plot.
        if (--unready_ == 0) {
            try {
                plot_.gather();
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
            ready_.count_down();
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    void drawRows(int from, int to) override
    {
        ready_.wait();
        plot_.plot(band_, from, to);
    }

private:
    FringeTracing tracing_;
    BandPixels band_;
    FringePlot plot_;
    std::atomic<int> unready_;
    std::latch ready_{1};
};

} // namespace

RasterEngine drawPattern(BandPool& pool, const PatternSettings& pattern, QImage& band, RasterOptions options)
{
    // The families alone go to the raster engines, which draw them fastest
    // as families; the fringes follow over them.
    PatternSettings families = pattern;
    families.fringeLine = 0;
    const auto compose = [&families](Canvas& canvas) { composePattern(canvas, families); };
    options.overlay = nullptr;
    if (!(pattern.fringeLine > 0))
        return renderPicture(band, pool, compose, options);
    // In the rasteriser's format, and detached, before any thread writes.
    if (band.format() != QImage::Format_ARGB32_Premultiplied)
        band.convertTo(QImage::Format_ARGB32_Premultiplied);
    FringesOver fringes(pattern, pixelsOf(band), options.map);
    options.overlay = &fringes;
    return renderPicture(band, pool, compose, options);
}

QSize deviceSize(QSizeF logical, double scale)
{
    const auto round = [scale](double length) {
        return qRound(std::clamp(length * scale, 0.0, double(std::numeric_limits<int>::max())));
    };
    return {round(logical.width()), round(logical.height())};
}

} // namespace ondula::render
