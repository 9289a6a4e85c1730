// Playing the scene's motion: the picture at the clock's time, repainted at
// the screen's rate, never moved by steps added up, so that a paused and
// resumed motion lands where the clock says.
#include "ondulafrom.h"

#include "paintbox.h"

#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>

namespace ondula::app {

namespace {

double monotonicSeconds()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

} // namespace

double TOndulaFrom::playbackSeconds() const
{
    if (!playing_)
        return playedSeconds_;
    return playedSeconds_ + ((clock_ ? clock_() : monotonicSeconds()) - resumedAt_);
}

scene::Scene TOndulaFrom::shownScene() const
{
    const scene::Scene scene = currentScene();
    if (scene.motion.empty())
        return scene;
    return scene::sceneAt(scene, playbackSeconds());
}

void TOndulaFrom::togglePlaying()
{
    if (!playTimer_) {
        playTimer_ = new QTimer(this);
        playTimer_->setTimerType(Qt::PreciseTimer);
        connect(playTimer_, &QTimer::timeout, pb1, qOverload<>(&QWidget::update));
    }
    if (playing_) {
        playedSeconds_ = playbackSeconds();
        playing_ = false;
        playTimer_->stop();
    } else {
        resumedAt_ = clock_ ? clock_() : monotonicSeconds();
        playing_ = true;
        const QScreen* shown = screen();
        const double rate = shown && shown->refreshRate() > 0 ? shown->refreshRate() : 60;
        playTimer_->start(std::max(1, static_cast<int>(1000 / rate)));
    }
    pb1->setBadge(playing_ ? QStringLiteral("▶ 再生中（F5 で一時停止）") : QString());
    pb1->update();
}

} // namespace ondula::app
