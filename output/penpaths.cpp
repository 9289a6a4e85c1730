#include "penpaths.h"

#include "framedcanvas.h"
#include "penfills.h"
#include "marks.h"
#include "vectorwriters.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ondula::output {

using render::Point2;
using render::TPath;
using render::TPointF;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("PenPaths", text); }

Point2 at(TPointF p) { return {p.X, p.Y}; }

// A cubic in even steps: with n of them the chord strays by at most
// max|B''| / (8 n²), and |B''| is at most six times the larger second
// difference of the control points.
void flattenCubic(Point2 p0, Point2 p1, Point2 p2, Point2 p3, std::vector<Point2>& out)
{
    const double d1 = std::hypot(p0.x - 2 * p1.x + p2.x, p0.y - 2 * p1.y + p2.y);
    const double d2 = std::hypot(p1.x - 2 * p2.x + p3.x, p1.y - 2 * p2.y + p3.y);
    const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * std::max(d1, d2) / kPenTolerance))), 1, 4096);
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n, s = 1 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

// Each subpath of `path` as a polyline, closed where the path closes it.
std::vector<PenPath> flatten(const TPath& path)
{
    std::vector<PenPath> subpaths;
    std::size_t k = 0;
    for (const TPath::Verb verb : path.verbs) {
        switch (verb) {
        case TPath::Verb::Move: subpaths.push_back({{at(path.points[k++])}, false}); break;
        case TPath::Verb::Line: subpaths.back().points.push_back(at(path.points[k++])); break;
        case TPath::Verb::Cubic: {
            std::vector<Point2>& points = subpaths.back().points;
            flattenCubic(points.back(), at(path.points[k]), at(path.points[k + 1]), at(path.points[k + 2]), points);
            k += 3;
            break;
        }
        case TPath::Verb::Close: subpaths.back().closed = true; break;
        }
    }
    return subpaths;
}

// The polyline moved `d` to its left, each corner along the mean of its
// edges' normals and as far as keeps both edges `d` away (up to four times
// `d`, as a mitre is limited).
PenPath offsetBy(const PenPath& path, double d)
{
    std::vector<Point2> p;
    for (const Point2 q : path.points)
        if (p.empty() || std::hypot(q.x - p.back().x, q.y - p.back().y) > 1e-9)
            p.push_back(q);
    if (path.closed && p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) <= 1e-9)
        p.pop_back();
    const std::size_t n = p.size();
    if (d == 0 || n < 2)
        return {p, path.closed};
    const auto normal = [&](std::size_t i) { // of the edge from p[i] to the next point
        const Point2 a = p[i], b = p[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        return Point2{-(b.y - a.y) / length, (b.x - a.x) / length};
    };
    PenPath moved{{}, path.closed};
    moved.points.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasBefore = path.closed || i > 0, hasAfter = path.closed || i + 1 < n;
        const Point2 before = normal(hasBefore ? (i + n - 1) % n : i), after = normal(hasAfter ? i : i - 1);
        Point2 m{before.x + after.x, before.y + after.y};
        const double length = std::hypot(m.x, m.y);
        double scale = d;
        if (length > 1e-9) {
            m = {m.x / length, m.y / length};
            scale = d / std::max(m.x * after.x + m.y * after.y, 0.25);
        } else {
            m = after;
        }
        moved.points.push_back({p[i].x + m.x * scale, p[i].y + m.y * scale});
    }
    return moved;
}

// Takes everything a member is drawn with and keeps, for each, the pen's
// passes inside the drawing area.
class PenRecorder final : public render::Canvas {
public:
    PenRecorder(double pen, double width, double height, std::vector<PenPath>& out, std::int64_t& points)
        : pen_(pen), width_(width), height_(height), out_(out), points_(points)
    {
    }

    void Clear(render::TAlphaColor) override {}
    void SetStrokeDash(render::TStrokeDash) override {}
    void SetStrokeThickness(float thickness) override { thickness_ = thickness; }
    void SetStrokeColor(render::TAlphaColor) override {}

    void DrawEllipse(const render::TRectF& rect, float) override
    {
        const double cx = (double{rect.Left} + rect.Right) / 2, cy = (double{rect.Top} + rect.Bottom) / 2;
        const double rx = std::abs(double{rect.Right} - rect.Left) / 2, ry = std::abs(double{rect.Bottom} - rect.Top) / 2;
        if (full())
            return;
        for (const double d : passOffsets(thickness_, pen_))
            if (rx + d >= 0 && ry + d >= 0)
                add(penEllipse(cx, cy, rx + d, ry + d));
    }
    void DrawLine(const TPointF& p1, const TPointF& p2, float) override
    {
        for (const double d : passOffsets(thickness_, pen_))
            add(offsetBy({{at(p1), at(p2)}, false}, d));
    }
    void DrawPath(const TPath& path, float) override
    {
        if (full())
            return;
        for (const PenPath& subpath : flatten(path))
            for (const double d : passOffsets(thickness_, pen_))
                add(offsetBy(subpath, d));
    }
    // A band whose width varies has no one offset: the outline it is
    // filled from is cut to the drawing area, so its passes are made from
    // its family (coverFilled) once the family's strokes are drawn.
    void FillPath(const TPath&, float) override { filled_ = true; }

    // Keeps the part of `path` inside the drawing area, and nothing once the
    // file holds more points than it may.
    void add(const PenPath& path)
    {
        if (full())
            return;
        for (PenPath& piece : clipToArea(path, width_, height_)) {
            points_ += std::int64_t(piece.points.size());
            out_.push_back(std::move(piece));
        }
    }
    bool full() const { return points_ > kMostPenPoints; }
    // Whether a filled member, whose colour shows, came.
    bool filledAny() const { return filled_; }

private:

    double pen_;
    double width_;
    double height_;
    double thickness_ = 1;
    std::vector<PenPath>& out_;
    std::int64_t& points_;
    bool filled_ = false;
};

// Cuts the segment a–b to the rectangle (Liang and Barsky): false when none
// of it lies inside; t0 and t1 say where the part inside begins and ends.
bool clipSegment(Point2 a, Point2 b, double width, double height, double& t0, double& t1)
{
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    return edge(-dx, a.x) && edge(dx, width - a.x) && edge(-dy, a.y) && edge(dy, height - a.y);
}

} // namespace

std::int64_t passCount(double width, double pen)
{
    if (!(width > pen))
        return 1;
    // The outermost passes lie (width − pen) / 2 from the middle.
    return std::int64_t(std::ceil((width - pen) / pen - 1e-9)) + 1;
}

std::vector<double> passOffsets(double width, double pen)
{
    const std::int64_t gaps = passCount(width, pen) - 1;
    if (gaps == 0)
        return {0};
    const double reach = (width - pen) / 2;
    std::vector<double> offsets;
    for (std::int64_t i = 0; i <= gaps; ++i)
        offsets.push_back(-reach + 2 * reach * double(i) / double(gaps));
    return offsets;
}

// Its edges stray from the curve by no more than the tolerance (the
// sagitta of each edge's arc).
int penEllipsePoints(double r)
{
    return r <= kPenTolerance ? 4 : std::max(8, int(std::ceil(std::numbers::pi / std::acos(1 - kPenTolerance / r))));
}

PenPath penEllipse(double cx, double cy, double rx, double ry)
{
    const int n = penEllipsePoints(std::max(rx, ry));
    PenPath path{{}, true};
    path.points.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        path.points.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return path;
}

std::vector<PenPath> clipToArea(const PenPath& path, double width, double height)
{
    const std::vector<Point2>& p = path.points;
    const auto inside = [&](Point2 q) { return q.x >= 0 && q.x <= width && q.y >= 0 && q.y <= height; };
    if (p.empty())
        return {};
    if (std::all_of(p.begin(), p.end(), inside))
        return {path};
    std::vector<PenPath> pieces;
    const std::size_t n = p.size(), edges = path.closed ? n : n - 1;
    bool joins = false; // the last edge kept reaches its end point
    bool firstStartsInside = false, lastEndsInside = false;
    for (std::size_t i = 0; i < edges; ++i) {
        const Point2 a = p[i], b = p[(i + 1) % n];
        double t0, t1;
        const bool kept = clipSegment(a, b, width, height, t0, t1) && t1 > t0;
        if (!kept) {
            joins = false;
            continue;
        }
        const Point2 from{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
        const Point2 to{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
        if (joins && t0 == 0)
            pieces.back().points.push_back(to);
        else
            pieces.push_back({{from, to}, false});
        if (i == 0)
            firstStartsInside = t0 == 0;
        lastEndsInside = i + 1 == edges && t1 == 1;
        joins = t1 == 1;
    }
    // A closed path cut open where it first left the area: the piece that
    // runs on through its first point is one.
    if (path.closed && pieces.size() > 1 && firstStartsInside && lastEndsInside) {
        PenPath& last = pieces.back();
        last.points.insert(last.points.end(), pieces.front().points.begin() + 1, pieces.front().points.end());
        pieces.front() = std::move(last);
        pieces.pop_back();
    }
    return pieces;
}

namespace {

// The families as the pen draws them, the first's layer first.
struct PenRow {
    const render::Family& family;
    bool drawn;
    const char* label;
};

QString tooManyPoints()
{
    return tr("ペンの線が %1 点を超え、プロッタ向けのファイルが大きくなりすぎます"
              "（ペン幅を太くするか、間隔を広げてください）")
        .arg(kMostPenPoints);
}

// How near and how far the drawing area lies from a family's reference point.
struct Distances {
    double nearest;
    double farthest;
};

Distances distancesOf(const render::Family& f)
{
    const double w = f.areaWidth, h = f.areaHeight;
    double farthest = 0;
    for (const Point2 c : {Point2{0, 0}, Point2{w, 0}, Point2{w, h}, Point2{0, h}})
        farthest = std::max(farthest, std::hypot(c.x - f.frame.x, c.y - f.frame.y));
    const double ex = std::max({0.0, -f.frame.x, f.frame.x - w}), ey = std::max({0.0, -f.frame.y, f.frame.y - h});
    return {std::hypot(ex, ey), farthest};
}

// The filled members of a family, each covered by its passes; those no
// rule covers by their outline.
void coverFilled(const render::Family& f, double pen, PenRecorder& recorder)
{
    const PenReach reach = penReach(f, pen);
    const double farthest = distancesOf(f).farthest;
    const render::MemberRange members = f.members();
    std::vector<PenPath> passes;
    for (std::int64_t n = members.last; n >= members.first && !recorder.full(); --n) {
        const render::MemberOutline o = f.outline(n);
        if (!o.filled)
            continue;
        passes.clear();
        if (!coverMember(f, n, pen, reach, farthest, passes))
            for (PenPath& subpath : flatten(o.path))
                passes.push_back({std::move(subpath.points), true});
        for (const PenPath& pass : passes)
            recorder.add(pass);
    }
}

} // namespace

bool penDraws(const render::PatternSettings& pattern, const Paper& paper, QString& error)
{
    const double penMm = paper.penMm;
    if (!(penMm > 0) || !std::isfinite(penMm)) {
        error = tr("ペン幅は 0 より大きい有限の値にしてください");
        return false;
    }
    if (!hasArea(pattern, paper, error) || !holdsItsMembers(pattern, error))
        return false;
    const double pen = penMm * paper.pixelsPerMm();
    const render::FamilyPair pair = render::familiesOf(pattern);
    const PenRow rows[] = {{pair.first, pair.drawsFirst, ""}, {pair.second, pair.drawsSecond, ""}};
    double points = 0;
    for (int i = 0; i < 2; ++i) {
        if (!rows[i].drawn)
            continue;
        const render::Family& family = rows[i].family;
        const PenReach reach = penReach(family, pen);
        const Distances area = distancesOf(family);
        if (reach.empty() || reach.from > area.farthest || reach.to < area.nearest) {
            error = tr("ペン幅 %1 mm が曲線%2の間隔 %3 mm より広く、隣の線と重なります")
                        .arg(penMm)
                        .arg(i + 1)
                        .arg(widestSpacing(family, area.nearest, area.farthest) / paper.pixelsPerMm(), 0, 'g', 3);
            return false;
        }
        points += pointsToCover(family, pen, area.farthest);
    }
    if (points <= double(kMostPenPoints))
        return true;
    error = tooManyPoints();
    return false;
}

bool penLayersOf(const render::PatternSettings& pattern, const Paper& paper, std::vector<PenLayer>& layers,
                 QString& error)
{
    layers.clear();
    if (!penDraws(pattern, paper, error))
        return false;
    const double pen = paper.penMm * paper.pixelsPerMm();
    const render::FamilyPair pair = render::familiesOf(pattern);
    const PenRow rows[] = {{pair.first, pair.drawsFirst, "1 曲線1"}, {pair.second, pair.drawsSecond, "2 曲線2"}};
    std::int64_t points = 0;
    for (int i = 0; i < 2; ++i) {
        if (!rows[i].drawn)
            continue;
        render::FamilyPair alone = pair;
        alone.drawsFirst = i == 0;
        alone.drawsSecond = i == 1;
        PenLayer& layer = layers.emplace_back(PenLayer{QString::fromUtf8(rows[i].label), rows[i].family.color, {}});
        PenRecorder recorder(pen, pattern.width, pattern.height, layer.paths, points);
        FramedCanvas framed(recorder, pattern.width, pattern.height);
        render::strokeMembers(framed, alone);
        if (recorder.filledAny())
            coverFilled(rows[i].family, pen, recorder);
    }
    if (paper.marks) {
        PenLayer& layer = layers.emplace_back(PenLayer{QStringLiteral("3 トンボ"), 0xFF000000, {}});
        PenRecorder recorder(pen, pattern.width, pattern.height, layer.paths, points);
        FramedCanvas framed(recorder, pattern.width, pattern.height);
        render::drawRegistrationMarks(framed, pattern.width, pattern.height, paper.pixelsPerMm());
    }
    if (points <= kMostPenPoints)
        return true;
    layers.clear();
    error = tooManyPoints();
    return false;
}

QString penOmissions(const render::PatternSettings& pattern, const Paper& paper)
{
    const double pen = paper.penMm * paper.pixelsPerMm();
    const render::FamilyPair pair = render::familiesOf(pattern);
    const PenRow rows[] = {{pair.first, pair.drawsFirst, ""}, {pair.second, pair.drawsSecond, ""}};
    QStringList said;
    for (int i = 0; i < 2; ++i) {
        if (!rows[i].drawn)
            continue;
        const PenReach reach = penReach(rows[i].family, pen);
        const Distances area = distancesOf(rows[i].family);
        const auto mm = [&](double r) { return QString::number(r / paper.pixelsPerMm(), 'f', 1); };
        if (reach.from > area.nearest)
            said << tr("曲線%1 は中心から %2 mm より内側を描いていません").arg(i + 1).arg(mm(reach.from));
        if (reach.to < area.farthest)
            said << tr("曲線%1 は中心から %2 mm より外側を描いていません").arg(i + 1).arg(mm(reach.to));
    }
    if (said.isEmpty())
        return {};
    return said.join(tr("。")) + tr("（線の間隔がペン幅より狭いため）");
}

} // namespace ondula::output
