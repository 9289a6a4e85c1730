// The views of the drawing area beside the picture itself: the far view,
// which the screen alone shows; a saved or copied picture is drawn anew,
// plain.
#include "ondulafrom.h"

#include "farview.h"
#include "paintbox.h"
#include "scenepattern.h"

namespace ondula::app {

void TOndulaFrom::toggleFarView()
{
    farViewShown_ = !farViewShown_;
    if (!farViewShown_) {
        pb1->setFrameFilter({});
    } else {
        pb1->setFrameFilter([this](QImage& frame, render::raster::DeviceMap map, render::BandPool& pool,
                                   render::RowOverlay* overlay) {
            // The pattern Drawall has just drawn into this frame.
            const double width = render::farViewWidth(scene::patternOf(currentScene()));
            render::applyFarView(frame, pool, width * map.scale, 0, overlay);
            const QString words = QStringLiteral("遠目（間隔 %1 ピクセルでぼかした模様）").arg(width, 0, 'f', 1);
            pb1->setLabel(pb1->label().isEmpty() ? words : pb1->label() + QStringLiteral("　") + words);
        });
    }
    pb1->update();
}

} // namespace ondula::app
