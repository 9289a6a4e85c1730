#pragma once

// What a caller of renderPicture chooses of our rasteriser, and what it is
// told back; the rasteriser itself (raster/) is render's own.

namespace ondula::render {

namespace raster {

// Where the canvas's coordinates land in the buffer: a point (x, y) at
// (x * scale, y * scale - top), lengths times scale. The buffer holds rows
// top .. top + height of a picture drawn at `scale` pixels per unit.
struct DeviceMap {
    double scale = 1;
    double top = 0;
};

} // namespace raster

// The engine that drew a picture: the family filler, pixel by pixel from
// the members nearest to each pixel, for rings and lines at their first
// reach; the field filler, pixel by pixel from each family's index, for the
// other pairs the pattern hands over whole; the figure stroker, stroke by
// stroke, for anything else.
enum class RasterEngine { FamilyFiller, FieldFiller, FigureStroker };

// What is drawn over the picture by the same run of threads, so that it
// starts none of its own and finds its rows still in the cache.
class RowOverlay {
public:
    // The run's first jobs, prepare(0) .. prepare(preparations() - 1), all
    // begun before any rows: the rows may wait for them, but they must not
    // wait for the rows.
    virtual int preparations() const = 0;
    virtual void prepare(int job) = 0;
    // Rows [from, to) of the buffer, once the picture is drawn there; each
    // row comes once, from any thread. Neither is called where nothing is
    // drawn.
    virtual void drawRows(int from, int to) = 0;

    virtual ~RowOverlay() = default;
};

struct RasterOptions {
    // Where the canvas's logical coordinates land in the image: x and y
    // times `scale` device pixels, less `top` rows (the image then holds the
    // rows top .. top + height of the picture drawn at that scale).
    raster::DeviceMap map{};
    int threads = 0; // 0: one per core
    bool figureStrokerOnly = false; // the general engine even for families
    RowOverlay* overlay = nullptr;  // none when null
};

} // namespace ondula::render
