// The predicted fringes over the drawing area: written into each frame by
// the threads that draw it, from the pattern that frame shows, so they
// follow every drag and slider, and never part of the picture that is saved
// or copied, which is drawn anew.
#include "ondulafrom.h"

#include "fringeoverlay.h"
#include "fringekinds.h"
#include "paintbox.h"
#include "scenepattern.h"

namespace ondula::app {

using render::FringeAnalysis;
using render::FringeKind;

namespace {

QString labelOf(const FringeAnalysis& a)
{
    if (a.kind == FringeKind::None)
        return QString::fromUtf8(render::wordsOf(a.kind).japanese);
    if (a.kind != FringeKind::Lines)
        return QStringLiteral("縞の予測: ") + QString::fromUtf8(render::wordsOf(a.kind).japanese);
    return QStringLiteral("縞の間隔 %1 ピクセル（%2 mm）、向き %3°")
        .arg(a.spacing, 0, 'f', 2)
        .arg(a.spacing * render::kMillimetresPerPixel, 0, 'f', 2)
        .arg(render::shownAngle(a.angle, 1), 0, 'f', 1);
}

} // namespace

void TOndulaFrom::toggleFringes()
{
    fringesShown_ = !fringesShown_;
    pb1->update();
}

std::unique_ptr<render::RowOverlay> TOndulaFrom::fringesOver(QImage& frame, render::raster::DeviceMap map)
{
    if (!fringesShown_) {
        pb1->setLabel({});
        return nullptr;
    }
    // The pattern Drawall draws next into this frame, its fringes one
    // device pixel wide.
    render::PatternSettings pattern = scene::patternOf(currentScene());
    pattern.fringeLine = static_cast<float>(1 / map.scale);
    pb1->setLabel(labelOf(render::analyseFringes(pattern)));
    return std::make_unique<render::FringeOverlay>(pattern, frame, map);
}

} // namespace ondula::app
