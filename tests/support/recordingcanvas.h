#pragma once

#include "canvas.h"

#include <vector>

// Logs every canvas call with its arguments, so that a picture can be
// checked as the exact sequence of operations that makes it. A draw call is
// logged with the stroke thickness and colour in force for it.
class RecordingCanvas final : public ondula::render::Canvas {
public:
    enum class Op { Clear, SetStrokeDash, SetStrokeThickness, SetStrokeColor, DrawEllipse, DrawLine, DrawPath, FillPath };

    struct Call {
        Op op;
        ondula::render::TAlphaColor color = 0; // Clear, SetStrokeColor, draws
        float thickness = 0;   // SetStrokeThickness, draws
        ondula::render::TRectF rect{};         // DrawEllipse
        ondula::render::TPointF p1{};          // DrawLine
        ondula::render::TPointF p2{};
        float opacity = 0; // draws
        ondula::render::TPath path{};          // DrawPath, FillPath
    };

    void Clear(ondula::render::TAlphaColor color) override;
    void SetStrokeDash(ondula::render::TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(ondula::render::TAlphaColor color) override;
    void DrawEllipse(const ondula::render::TRectF& rect, float opacity) override;
    void DrawLine(const ondula::render::TPointF& p1, const ondula::render::TPointF& p2, float opacity) override;
    void DrawPath(const ondula::render::TPath& path, float opacity) override;
    void FillPath(const ondula::render::TPath& path, float opacity) override;

    const std::vector<Call>& calls() const { return calls_; }
    // Only the draw calls, in order.
    std::vector<Call> draws() const;

private:
    std::vector<Call> calls_;
    float thickness_ = 0;
    ondula::render::TAlphaColor color_ = 0;
};
