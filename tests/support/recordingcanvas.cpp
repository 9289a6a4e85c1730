/*
 * Implements each Canvas call by appending a Call to calls_. The stroke setters also keep
 * thickness_ and color_, so every draw call is logged with the state set before it. draws()
 * filters out the state-setting calls.
 */
#include "recordingcanvas.h"

using namespace ondula::render;

void RecordingCanvas::Clear(TAlphaColor color)
{
    calls_.push_back({.op = Op::Clear, .color = color});
}

// Only the operation is kept; the dash value itself is not logged.
void RecordingCanvas::SetStrokeDash(TStrokeDash /*dash*/)
{
    calls_.push_back({.op = Op::SetStrokeDash});
}

void RecordingCanvas::SetStrokeThickness(float thickness)
{
    thickness_ = thickness;
    calls_.push_back({.op = Op::SetStrokeThickness, .thickness = thickness});
}

void RecordingCanvas::SetStrokeColor(TAlphaColor color)
{
    color_ = color;
    calls_.push_back({.op = Op::SetStrokeColor, .color = color});
}

void RecordingCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    calls_.push_back({.op = Op::DrawEllipse,
                      .color = color_,
                      .thickness = thickness_,
                      .rect = rect,
                      .opacity = opacity});
}

void RecordingCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    calls_.push_back({.op = Op::DrawLine,
                      .color = color_,
                      .thickness = thickness_,
                      .p1 = p1,
                      .p2 = p2,
                      .opacity = opacity});
}

void RecordingCanvas::DrawPath(const TPath& path, float opacity)
{
    calls_.push_back(
        {.op = Op::DrawPath, .color = color_, .thickness = thickness_, .opacity = opacity, .path = path});
}

void RecordingCanvas::FillPath(const TPath& path, float opacity)
{
    // A fill logs the colour but leaves thickness at 0, since no stroke width applies.
    calls_.push_back({.op = Op::FillPath, .color = color_, .opacity = opacity, .path = path});
}

std::vector<RecordingCanvas::Call> RecordingCanvas::draws() const
{
    std::vector<Call> out;
    // Keeps only DrawEllipse, DrawLine, DrawPath and FillPath, in their original order.
    for (const Call& c : calls_)
        if (c.op != Op::Clear && c.op != Op::SetStrokeDash && c.op != Op::SetStrokeThickness
            && c.op != Op::SetStrokeColor)
            out.push_back(c);
    return out;
}
