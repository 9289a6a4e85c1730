#pragma once

#include "bandpool.h"
#include "canvas.h"
#include "family.h"
#include "familyfiller.h"
#include "rasteroptions.h"
#include "stroke.h"

#include <cstdint>
#include <optional>
#include <vector>

class QImage;

namespace ondula::render {

// Our own rasteriser: strokes with exact box-filtered anti-aliasing,
// composited source-over on a premultiplied ARGB32 image. The canvas calls
// only record; render() draws everything at once, rows split over the
// pool's threads, and the picture is the same bit for bit whatever the
// number of threads.
//
// The words its engines use: a *family* is a run of evenly spaced figures
// (concentric rings, or parallel lines), each one a *member*; a pixel takes
// a *share* from each member within *reach* of it (the stroke's half-width
// plus half a pixel's diagonal); of two families, the *lead* says how many
// of the second's members went down before the first's first. Two engines
// draw: the family filler, pixel by pixel from the one or two members of
// each family nearest to the pixel, for the families the pattern hands over
// whole (DrawFamilies) where they are rings and lines at their first
// reach; the field filler, pixel by pixel from each family's index, for
// every other pair it takes; the figure stroker, stroke by stroke and path
// by path, for anything else and as the oracle the fillers are held against.

class RasterCanvas final : public Canvas {
public:
    // `target` is converted to Format_ARGB32_Premultiplied if it has another
    // format; it and the pool must outlive the canvas.
    RasterCanvas(QImage& target, BandPool& pool, const RasterOptions& options = {});

    RasterCanvas(const RasterCanvas&) = delete;
    RasterCanvas& operator=(const RasterCanvas&) = delete;

    void Clear(TAlphaColor color) override;
    void SetStrokeDash(TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(TAlphaColor color) override;
    void DrawEllipse(const TRectF& rect, float opacity) override;
    void DrawLine(const TPointF& p1, const TPointF& p2, float opacity) override;
    void DrawPath(const TPath& path, float opacity) override;
    void FillPath(const TPath& path, float opacity) override;
    // Takes the pair where the field filler or the family filler can draw
    // it (fieldfiller.h and familystrokes.h say which they cannot), unless
    // the options ask for the figure stroker or strokes went down before
    // it, which the families would cover.
    bool DrawFamilies(const FamilyPair& families) override;

    // Draws what was recorded into the image, says which engine drew it, and
    // forgets it; drawing may go on afterwards. A failure in any band (out of
    // memory, a thread that would not start) is thrown once every thread has
    // let go of the image, which then holds an unfinished picture.
    RasterEngine render();

private:
    void record(std::optional<raster::RasterStroke> stroke);

    QImage& target_;
    BandPool& pool_;
    RasterOptions options_;
    float thickness_ = 1;
    TAlphaColor color_ = 0xFF000000;
    std::optional<std::uint32_t> clear_; // premultiplied
    // What DrawFamilies took, under the strokes: the family filler's
    // families, or the pair for the field filler.
    std::optional<raster::StrokeFamilies> families_;
    std::optional<FamilyPair> fields_;
    std::vector<raster::RasterStroke> strokes_;
};

} // namespace ondula::render
