#include "drawing.h"

#include "rastercanvas.h"

#include <QImage>

namespace {

// The raster canvas at device scale, shifted to the band: every length
// scaled, every point also moved up by the band's top.
class BandCanvas final : public Canvas {
public:
    BandCanvas(Canvas& target, double scale, int top) : target_(target), scale_(scale), top_(top) {}

    void Clear(TAlphaColor color) override { target_.Clear(color); }
    void SetStrokeDash(TStrokeDash dash) override { target_.SetStrokeDash(dash); }
    void SetStrokeThickness(float thickness) override { target_.SetStrokeThickness(length(thickness)); }
    void SetStrokeColor(TAlphaColor color) override { target_.SetStrokeColor(color); }
    void DrawEllipse(const TRectF& r, float opacity) override
    {
        target_.DrawEllipse({length(r.Left), y(r.Top), length(r.Right), y(r.Bottom)}, opacity);
    }
    void DrawLine(const TPointF& p1, const TPointF& p2, float opacity) override
    {
        target_.DrawLine({length(p1.X), y(p1.Y)}, {length(p2.X), y(p2.Y)}, opacity);
    }

private:
    float length(float v) const { return static_cast<float>(v * scale_); }
    float y(float v) const { return static_cast<float>(v * scale_ - top_); }

    Canvas& target_;
    double scale_;
    int top_;
};

} // namespace

void drawBand(const PatternSettings& pattern, double scale, QImage& band, int top)
{
    RasterCanvas raster(band);
    BandCanvas canvas(raster, scale, top);
    composePattern(canvas, pattern);
}
