// The predicted fringes over the drawing area: written into each frame by
// the threads that draw it, from the pattern that frame shows, so they
// follow every drag and slider, and never part of the picture that is saved
// or copied, which is drawn anew.
#include "ondulafrom.h"

#include "fringeoverlay.h"
#include "fringekinds.h"
#include "paintbox.h"
#include "scenepattern.h"

#include <QRgb>

namespace ondula::app {

using render::FringeAnalysis;
using render::FringeKind;

namespace {

QString pixelsAndMillimetres(double pixels)
{
    return QStringLiteral("%1 ピクセル（%2 mm）")
        .arg(pixels, 0, 'f', 2)
        .arg(pixels * render::kMillimetresPerPixel, 0, 'f', 2);
}

// The numbers the theory gives for the families shown: the straight
// fringes' spacing and direction, how the fringes lie between two ring
// centres, or how near one comes to the centre of rings over lines.
QString labelOf(const FringeAnalysis& a)
{
    if (a.kind == FringeKind::None)
        return QString::fromUtf8(render::wordsOf(a.kind).japanese);
    if (a.kind == FringeKind::Lines)
        return QStringLiteral("縞の間隔 %1、向き %2°")
            .arg(pixelsAndMillimetres(a.spacing))
            .arg(render::shownAngle(a.angle, 1), 0, 'f', 1);
    QString label = QStringLiteral("縞の予測: ") + QString::fromUtf8(render::wordsOf(a.kind).japanese);
    if (a.centreSpacings > 0)
        label += QStringLiteral("、中心の距離 %1 間隔、中心の間の縞 %2 本")
                     .arg(a.centreSpacings, 0, 'f', 2)
                     .arg(a.fringesBetween, 0, 'f', 0);
    else if (a.nearestFringe)
        label += QStringLiteral("、円の中心から最も近い縞まで ") + pixelsAndMillimetres(*a.nearestFringe);
    return label;
}

} // namespace

void TOndulaFrom::toggleFringes()
{
    fringesShown_ = !fringesShown_;
    pb1->update();
}

std::unique_ptr<render::RowOverlay> TOndulaFrom::startFrame(QImage& frame, render::raster::DeviceMap map)
{
    framePattern_ = scene::patternOf(shownScene());
    // The picture starts from its background, and every stroke and fringe
    // over an opaque one leaves it opaque.
    pb1->setFrameOpaque(qAlpha(framePattern_->background) == 255);
    if (!fringesShown_) {
        pb1->setLabel({});
        return nullptr;
    }
    // The frame's pattern, its fringes one device pixel wide.
    render::PatternSettings pattern = *framePattern_;
    pattern.fringeLine = static_cast<float>(1 / map.scale);
    pb1->setLabel(labelOf(render::analyseFringes(pattern)));
    return std::make_unique<render::FringeOverlay>(pattern, frame, map);
}

} // namespace ondula::app
