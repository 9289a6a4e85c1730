// The predicted fringes over the drawing area: drawn on the screen at every
// paint from the pattern that paint's picture was drawn from, so they follow
// every drag and slider, and never part of the picture that is saved or
// copied.
#include "ondulafrom.h"

#include "fringelines.h"
#include "fringes.h"
#include "paintbox.h"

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

void TOndulaFrom::drawFringes(QPainter& painter)
{
    QString label;
    if (fringesShown_) {
        render::paintFringes(painter, drawnPattern_, static_cast<float>(1 / pb1->devicePixelRatioF()));
        label = labelOf(render::analyseFringes(drawnPattern_));
    }
    if (label != fringeLabel_) {
        fringeLabel_ = label;
        pb1->setLabel(label);
    }
}

} // namespace ondula::app
