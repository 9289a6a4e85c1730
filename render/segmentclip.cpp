#include "segmentclip.h"

#include <algorithm>
#include <utility>

namespace ondula::render {

bool clipSegment(double x1, double y1, double x2, double y2, const ClipBox& box, double& enter, double& leave)
{
    enter = 0, leave = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    // Each side of the box: the segment's motion towards the outside, and
    // how far inside the start point lies.
    for (const auto& [towardsOutside, inside] : {std::pair{-dx, x1 - box.left}, std::pair{dx, box.right - x1},
                                                std::pair{-dy, y1 - box.top}, std::pair{dy, box.bottom - y1}}) {
        if (towardsOutside == 0) {
            if (inside < 0)
                return false;
            continue;
        }
        const double t = inside / towardsOutside;
        if (towardsOutside < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    return enter <= leave;
}

} // namespace ondula::render
