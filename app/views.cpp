// The views of the drawing area beside the picture itself: the far view,
// which the screen alone shows (a saved or copied picture is drawn anew,
// plain), and the spectrum in a window of its own.
#include "ondulafrom.h"

#include "failuremessage.h"
#include "farview.h"
#include "imagewindow.h"
#include "paintbox.h"
#include "scenepattern.h"
#include "frequencyview.h"

#include <QTimer>

#include <exception>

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

void TOndulaFrom::showSpectrum()
{
    if (!spectrumWindow_) {
        spectrumWindow_ = new platform::ImageWindow(QStringLiteral("スペクトル"), QStringLiteral("spectrum.png"), this);
        spectrum_ = std::make_unique<render::Spectrum>();
        spectrumTimer_ = new QTimer(this);
        spectrumTimer_->setSingleShot(true);
        spectrumTimer_->setInterval(0);
        connect(spectrumTimer_, &QTimer::timeout, this, &TOndulaFrom::refreshSpectrum);
    }
    refreshSpectrum();
    spectrumWindow_->show();
    spectrumWindow_->raise();
    spectrumWindow_->activateWindow();
}

void TOndulaFrom::spectrumFollows()
{
    if (spectrumWindow_ && spectrumWindow_->isVisible())
        spectrumTimer_->start();
}

void TOndulaFrom::refreshSpectrum()
{
    try {
        render::Spectrum::Result result = spectrum_->of(currentPicture());
        if (result.image.isNull())
            return spectrumWindow_->setMessage(result.error);
        render::drawSpectrumMarks(result.image, render::predictedImpulses(scene::patternOf(currentScene())), 1);
        spectrumWindow_->setImage(result.image);
    } catch (...) {
        spectrumWindow_->setMessage(platform::failureMessage(std::current_exception()));
    }
}

} // namespace ondula::app
