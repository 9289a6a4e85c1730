#pragma once

#include "fringelines.h"
#include "fringes.h"
#include "pattern.h"
#include "rasteroptions.h"

#include <atomic>
#include <latch>

class QImage;

namespace ondula::render {

// The predicted fringes of a pattern written into the pixels of a band by
// the threads that draw the band's picture (RasterOptions::overlay): traced
// by the run's first jobs, a whole difference each, and made ready to plot
// there; each band's rows plotted by the thread that drew them, once all
// the fringes are ready.
class FringeOverlay final : public RowOverlay {
public:
    // The fringes `pattern.fringeLine` wide over `band`, which holds rows
    // map.top onward of the picture at map.scale. The band must be in the
    // rasteriser's format (ARGB32, premultiplied) and stay as it is (not
    // copied, not converted) while it is drawn.
    FringeOverlay(const PatternSettings& pattern, QImage& band, raster::DeviceMap map);

    int preparations() const override;
    void prepare(int job) override;
    void drawRows(int from, int to) override;

private:
    FringeTracing tracing_;
    BandPixels band_;
    FringePlot plot_;
    std::atomic<int> unready_;
    std::latch ready_{1};
};

} // namespace ondula::render
