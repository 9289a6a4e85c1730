#pragma once

#include "canvas.h"
#include "rasterstroke.h"

#include <cstdint>
#include <optional>
#include <vector>

class QImage;

// Our own rasteriser: strokes with exact box-filtered anti-aliasing,
// composited source-over on a premultiplied ARGB32 image. The calls only
// record; finish() draws everything at once, rows split over the cores, and
// the picture is the same bit for bit whatever the number of threads. The
// pattern's families of rings or lines are drawn pixel by pixel, each pixel
// taking the members of each family nearest to it; anything else stroke by
// stroke.
class RasterCanvas final : public Canvas {
public:
    // `target` is converted to Format_ARGB32_Premultiplied if it has another
    // format; it must outlive the canvas. `threads` 0 means one per core.
    explicit RasterCanvas(QImage& target, int threads = 0);
    // Finishes what is still recorded.
    ~RasterCanvas() override;

    RasterCanvas(const RasterCanvas&) = delete;
    RasterCanvas& operator=(const RasterCanvas&) = delete;

    void Clear(TAlphaColor color) override;
    void SetStrokeDash(TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(TAlphaColor color) override;
    void DrawEllipse(const TRectF& rect, float opacity) override;
    void DrawLine(const TPointF& p1, const TPointF& p2, float opacity) override;

    // Draws what was recorded into the image; drawing may go on afterwards.
    void finish();

private:
    void record(std::optional<RasterStroke> stroke);

    QImage& target_;
    int threads_;
    float thickness_ = 1;
    TAlphaColor color_ = 0xFF000000;
    std::optional<std::uint32_t> clear_; // premultiplied
    std::vector<RasterStroke> strokes_;
};
