#include "pentravel.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ondula::output {

using render::Point2;

namespace {

double distance(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// A path as the order takes it: which one, and whether it is drawn from
// its last point back.
struct Step {
    std::size_t path;
    bool reversed;
};

class Tour {
public:
    explicit Tour(const std::vector<PenPath>& paths) : paths_(paths) {}

    Point2 start(const Step& s) const { return s.reversed ? paths_[s.path].points.back() : paths_[s.path].points.front(); }
    // A closed path ends where it began.
    Point2 end(const Step& s) const
    {
        const PenPath& p = paths_[s.path];
        return p.closed == s.reversed ? p.points.back() : p.points.front();
    }

private:
    const std::vector<PenPath>& paths_;
};

// Both ends of every path in cells of a grid over their bounds, so that
// the nearest end not yet drawn is found by looking at the cells about the
// pen, ring by ring, rather than at every path.
class EndGrid {
public:
    explicit EndGrid(const std::vector<PenPath>& paths) : paths_(paths)
    {
        for (const PenPath& p : paths)
            for (const Point2 q : {p.points.front(), p.points.back()}) {
                left_ = std::min(left_, q.x), top_ = std::min(top_, q.y);
                right_ = std::max(right_, q.x), bottom_ = std::max(bottom_, q.y);
            }
        side_ = std::max(1, int(std::sqrt(double(paths.size()))));
        cell_ = std::max({(right_ - left_) / side_, (bottom_ - top_) / side_, 1e-9});
        cells_.resize(std::size_t(side_) * std::size_t(side_));
        for (std::size_t i = 0; i < paths.size(); ++i) {
            cells_[cellOf(paths[i].points.front())].push_back({i, false});
            if (!paths[i].closed)
                cells_[cellOf(paths[i].points.back())].push_back({i, true});
        }
    }

    // The nearest end of a path not yet taken, ties to the path drawn first.
    Step nearest(Point2 pen, const std::vector<bool>& taken) const
    {
        const int cx = clampCell((pen.x - left_) / cell_), cy = clampCell((pen.y - top_) / cell_);
        Step best{0, false};
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int ring = 0; ring < side_; ++ring) {
            // Every end in rings further out lies at least this far away.
            if ((ring - 1) * cell_ > bestDistance)
                break;
            for (int y = cy - ring; y <= cy + ring; ++y)
                for (int x = cx - ring; x <= cx + ring; ++x) {
                    if (x < 0 || y < 0 || x >= side_ || y >= side_ || (std::abs(x - cx) != ring && std::abs(y - cy) != ring))
                        continue;
                    for (const Step& s : cells_[std::size_t(y) * std::size_t(side_) + std::size_t(x)]) {
                        if (taken[s.path])
                            continue;
                        const PenPath& p = paths_[s.path];
                        const double d = distance(pen, s.reversed ? p.points.back() : p.points.front());
                        if (d < bestDistance || (d == bestDistance && s.path < best.path))
                            best = s, bestDistance = d;
                    }
                }
        }
        return best;
    }

private:
    int clampCell(double c) const { return std::clamp(int(c), 0, side_ - 1); }
    std::size_t cellOf(Point2 q) const
    {
        return std::size_t(clampCell((q.y - top_) / cell_)) * std::size_t(side_) + std::size_t(clampCell((q.x - left_) / cell_));
    }

    const std::vector<PenPath>& paths_;
    double left_ = std::numeric_limits<double>::infinity(), top_ = left_;
    double right_ = -left_, bottom_ = -left_;
    int side_ = 1;
    double cell_ = 1;
    std::vector<std::vector<Step>> cells_;
};

std::vector<Step> greedy(const std::vector<PenPath>& paths)
{
    const EndGrid grid(paths);
    const Tour tour(paths);
    std::vector<bool> taken(paths.size(), false);
    std::vector<Step> order;
    order.reserve(paths.size());
    Point2 pen{0, 0};
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const Step s = grid.nearest(pen, taken);
        taken[s.path] = true;
        order.push_back(s);
        pen = tour.end(s);
    }
    return order;
}

// 2-opt over short runs: drawing steps i..j backwards, each path reversed,
// joins end(i−1) to end(j) and start(i) to start(j+1) in place of the two
// joins there were.
void shortenRuns(const Tour& tour, std::vector<Step>& order)
{
    const std::size_t n = order.size();
    for (int pass = 0; pass < kImprovementPasses; ++pass) {
        bool improved = false;
        for (std::size_t i = 0; i < n; ++i) {
            const Point2 before = i == 0 ? Point2{0, 0} : tour.end(order[i - 1]);
            for (std::size_t j = i + 1; j < std::min(n, i + kReversedRun); ++j) {
                const bool last = j + 1 == n;
                const double now = distance(before, tour.start(order[i]))
                                   + (last ? 0 : distance(tour.end(order[j]), tour.start(order[j + 1])));
                Step a = order[j], b = order[i];
                a.reversed = !a.reversed, b.reversed = !b.reversed;
                const double then = distance(before, tour.start(a)) + (last ? 0 : distance(tour.end(b), tour.start(order[j + 1])));
                if (then < now - 1e-9) {
                    std::reverse(order.begin() + std::ptrdiff_t(i), order.begin() + std::ptrdiff_t(j) + 1);
                    for (std::size_t k = i; k <= j; ++k)
                        order[k].reversed = !order[k].reversed;
                    improved = true;
                    break;
                }
            }
        }
        if (!improved)
            break;
    }
}

double travel(const std::vector<PenPath>& paths, Point2& pen)
{
    double up = 0;
    for (const PenPath& p : paths) {
        up += distance(pen, p.points.front());
        pen = p.closed ? p.points.front() : p.points.back();
    }
    return up;
}

} // namespace

PenLengths penLengths(const std::vector<PenLayer>& layers)
{
    PenLengths lengths;
    for (const PenLayer& layer : layers) {
        // Each layer is its own pen's run, from home.
        Point2 pen{0, 0};
        lengths.up += travel(layer.paths, pen);
        for (const PenPath& p : layer.paths) {
            for (std::size_t i = 1; i < p.points.size(); ++i)
                lengths.down += distance(p.points[i - 1], p.points[i]);
            if (p.closed && p.points.size() > 1)
                lengths.down += distance(p.points.back(), p.points.front());
        }
    }
    return lengths;
}

void orderForLittleTravel(std::vector<PenPath>& paths)
{
    if (paths.size() < 2)
        return;
    const Tour tour(paths);
    std::vector<Step> order = greedy(paths);
    shortenRuns(tour, order);
    std::vector<PenPath> ordered;
    ordered.reserve(paths.size());
    for (const Step& s : order) {
        PenPath p = paths[s.path];
        if (s.reversed)
            std::reverse(p.points.begin(), p.points.end());
        ordered.push_back(std::move(p));
    }
    // The order given is the bound: one that came out longer is not taken.
    Point2 home{0, 0}, home2{0, 0};
    if (travel(ordered, home) <= travel(paths, home2))
        paths = std::move(ordered);
}

bool plotterLayersOf(const render::PatternSettings& pattern, const Paper& paper, std::vector<PenLayer>& layers,
                     QString& error)
{
    if (!penLayersOf(pattern, paper, layers, error))
        return false;
    for (PenLayer& layer : layers)
        orderForLittleTravel(layer.paths);
    return true;
}

QString lengthsNote(const PenLengths& lengths, const Paper& paper)
{
    const double mm = 1 / paper.pixelsPerMm();
    return QCoreApplication::translate("PenTravel", "ペンを下ろして描く長さ %1 mm、ペンを上げて動く長さ %2 mm")
        .arg(lengths.down * mm, 0, 'f', 1)
        .arg(lengths.up * mm, 0, 'f', 1);
}

} // namespace ondula::output
