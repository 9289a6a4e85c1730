#include "pattern.h"

#include "family.h"
#include "figures.h"
#include "fringelines.h"
#include "numbers.h"

#include <cstdint>

namespace ondula::render {

namespace {

// One member as its family's kind draws it: rings and lines at their
// specified reach through their primitives, as they were first drawn;
// rings and lines over the whole area as an ellipse and a segment; every
// other kind as its outline, stroked or filled.
void strokeMember(Canvas& canvas, const Family& f, std::int64_t n)
{
    const float position = static_cast<float>(Wide(n) * static_cast<float>(f.spacing));
    const bool rings = f.figure == Figure::Rings;
    if (f.specifiedReach) {
        const TDrawFigure draw = rings ? DrawAcircle : DrawALine;
        draw(canvas, f.areaWidth, f.areaHeight, f.dx, f.dy, f.turn, position, f.strokeWidth(), f.color);
        return;
    }
    canvas.SetStrokeThickness(f.strokeWidth());
    canvas.SetStrokeColor(f.color);
    if (rings) {
        const auto x = static_cast<float>(f.frame.x), y = static_cast<float>(f.frame.y);
        canvas.DrawEllipse({x - position, y - position, x + position, y + position}, 1);
    } else if (f.figure == Figure::Lines) {
        const auto ends = f.lineEnds(n);
        canvas.DrawLine(ends[0], ends[1], 1);
    } else if (const MemberOutline o = f.outline(n); o.filled)
        canvas.FillPath(o.path, 1);
    else
        canvas.DrawPath(o.path, 1);
}

} // namespace

void strokeMembers(Canvas& canvas, const FamilyPair& pair)
{
    constexpr MemberRange kNone{0, -1};
    const MemberRange second = pair.drawsSecond ? pair.second.members() : kNone;
    const MemberRange first = pair.drawsFirst ? pair.first.members() : kNone;
    // Steps ascending, so indices descending: the second family's member m
    // at step crossing − m, the first's n at step −n, the second's first
    // where both have one.
    std::int64_t m = second.last, n = first.last;
    while (m >= second.first || n >= first.first) {
        if (m >= second.first && (n < first.first || pair.crossing - m <= -n))
            strokeMember(canvas, pair.second, m--);
        else
            strokeMember(canvas, pair.first, n--);
    }
}

void composePattern(Canvas& Mcanvas, const PatternSettings& s)
{
    const FamilyPair pair = familiesOf(s);
    Mcanvas.SetStrokeDash(TStrokeDash::sdSolid);
    Mcanvas.Clear(pair.background);
    if (!Mcanvas.DrawFamilies(pair))
        strokeMembers(Mcanvas, pair);
    if (s.fringeLine > 0)
        drawFringes(Mcanvas, s, s.fringeLine);
}

} // namespace ondula::render
