// Undo and redo: every change to the picture that has come to an end is
// one step. A slider's key press or a list choice ends at once; a thumb
// dragged, a drag in the drawing area and a colour-panel session end when
// the button is released or the panel closes.
#include "ondulafrom.h"

#include "colorpanel.h"
#include "panel.h"
#include "trackbar.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace ondula::app {

using scene::Scene;
using scene::SceneSlider;
using scene::kSceneSliders;
using platform::Panel;
using platform::TrackBar;

namespace {

// Scenes the history tells apart: the window keeps its size, so the
// drawing area's does not count.
bool sameValues(Scene a, const Scene& b)
{
    a.width = b.width;
    a.height = b.height;
    return a == b;
}

} // namespace

void TOndulaFrom::bindHistory()
{
    settled_ = currentScene();
    for (const SceneSlider& slider : kSceneSliders) {
        TrackBar* bar = trackBarOf(slider.slider);
        bar->installEventFilter(this);
        connect(bar, &TrackBar::changed, this, &TOndulaFrom::settleChangeUnlessGoingOn);
    }
    for (QListWidget* list : {ListBox1, ListBox2})
        connect(list, &QListWidget::itemSelectionChanged, this, &TOndulaFrom::settleChangeUnlessGoingOn);
    // After the handlers, which end the drag.
    connect(Panel2, &Panel::mouseReleased, this, &TOndulaFrom::settleChangeUnlessGoingOn);
    connect(Panel2, &Panel::mouseLeft, this, &TOndulaFrom::settleChangeUnlessGoingOn);
    ColorPanel1->installEventFilter(this);
}

void TOndulaFrom::settleChangeUnlessGoingOn()
{
    if (!(heldSlider_ || NowmouseDown || !ColorPanel1->isHidden()))
        settleChange();
}

void TOndulaFrom::settleChange()
{
    const Scene now = currentScene();
    if (!sameValues(now, settled_))
        history_.record(settled_);
    settled_ = now;
}

bool TOndulaFrom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ColorPanel1) {
        if (event->type() == QEvent::Hide)
            settleChangeUnlessGoingOn();
        return false;
    }
    const auto leftButton = [event] { return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton; };
    if (event->type() == QEvent::MouseButtonPress && leftButton()) {
        heldSlider_ = static_cast<TrackBar*>(watched);
    } else if (event->type() == QEvent::MouseButtonRelease && leftButton() && heldSlider_ == watched) {
        heldSlider_ = nullptr;
        settleChangeUnlessGoingOn();
    }
    return false;
}

void TOndulaFrom::undo() { travel(&SceneHistory::undo); }

void TOndulaFrom::redo() { travel(&SceneHistory::redo); }

// Undo and redo settle a change going on first, as a step of its own.
bool TOndulaFrom::canUndo() const { return history_.canUndo() || !sameValues(currentScene(), settled_); }

bool TOndulaFrom::canRedo() const { return history_.canRedo() && sameValues(currentScene(), settled_); }

void TOndulaFrom::travel(std::optional<Scene> (SceneHistory::*step)(const Scene&))
{
    settleChange();
    if (const std::optional<Scene> scene = (history_.*step)(settled_)) {
        applyScene(*scene);
        settled_ = currentScene();
    }
}

} // namespace ondula::app
