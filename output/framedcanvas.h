#pragma once

#include "canvas.h"

namespace ondula::output {

// Passes on to another canvas only what shows in the frame (0, 0) to
// (width, height): a ring whose stroke misses the frame, or a line whose
// stroke lies wholly outside it, is left out, and a line is cut to the
// frame widened by half its stroke, so that what is passed on strokes the
// same pixels. Strokes of no width, strokes that do not show (a fully
// transparent colour or no opacity: a family hidden so leaves no trace in
// the file), figures with NaN or infinite numbers, and a fully transparent
// Clear (a vector page starts transparent) pass nothing. A ring of radius 0 strokes a disc as wide as its stroke, as on
// screen; readers of a file draw nothing for a stroke of no length, so it
// is passed as a ring of a quarter of that width stroked half as wide,
// which covers the same disc. A path goes on whole where its bounds,
// widened by what its stroke reaches, meet the frame; a fill needs only a
// colour that shows. For files that list their strokes, where every stroke
// costs bytes.
class FramedCanvas final : public render::Canvas {
public:
    FramedCanvas(render::Canvas& inner, float width, float height);

    void Clear(render::TAlphaColor color) override;
    void SetStrokeDash(render::TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(render::TAlphaColor color) override;
    void DrawEllipse(const render::TRectF& rect, float opacity) override;
    void DrawLine(const render::TPointF& p1, const render::TPointF& p2, float opacity) override;
    void DrawPath(const render::TPath& path, float opacity) override;
    void FillPath(const render::TPath& path, float opacity) override;

private:
    void passDisc(const render::TRectF& rect, float opacity);
    bool strokeShows(float opacity) const;
    bool pathShows(const render::TPath& path, double reach) const;

    render::Canvas& inner_;
    float width_;
    float height_;
    float thickness_ = 1;
    render::TAlphaColor color_ = 0xFF000000;
};

} // namespace ondula::output
