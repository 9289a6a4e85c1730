// Scenes in and out of the window: scene files and pictures that carry a
// scene, dropped or opened, and the clipboard.
#include "ondulafrom.h"

#include "colorbutton.h"
#include "colorpanel.h"
#include "failuremessage.h"
#include "opendialog.h"
#include "paintbox.h"
#include "picture.h"
#include "panel.h"
#include "scenefile.h"
#include "scenereader.h"
#include "scenewriter.h"
#include "trackbar.h"

#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalBlocker>

#include <exception>
#include <new>
#include <optional>

namespace ondula::app {

using render::Canvas;
using render::renderPicture;
using scene::Scene;
using scene::SceneLayout;
using scene::SceneReading;
using scene::SceneSlider;
using scene::figureAtRow;
using scene::kSceneSliders;
using scene::listRowOf;
using scene::readScene;
using scene::sceneRefusal;
using scene::writeScene;
using output::readSceneFile;
using platform::failureMessage;

namespace {

const QString kClipboard = QStringLiteral("クリップボード");

// The list's row, set as code sets it: the list's handler does not run.
void selectRow(QListWidget* list, int row)
{
    const QSignalBlocker silent(list);
    list->setCurrentRow(row);
}

// The first local file among dropped things.
QString droppedFile(const QMimeData* data)
{
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

Scene TOndulaFrom::currentScene() const
{
    Scene scene;
    scene.first = {figureAtRow(figure1), ColorButton2->Color(), dx2, dy2, rt2};
    scene.second = {figureAtRow(figure2), ColorButton1->Color()};
    scene.background = ColorButton3->Color();
    for (const SceneSlider& slider : kSceneSliders)
        scene.*slider.value = trackBarOf(slider.slider)->Value();
    scene.width = Panel2->width();
    scene.height = Panel2->height();
    scene.wholeArea = wholeArea_;
    scene.motion = motion_;
    return scene;
}

QImage TOndulaFrom::currentPicture()
{
    // Widget sizes are whole pixels, so the drawing area's size needs no
    // rounding. A drawing area with no width or height, or one too large to
    // allocate, gives a null picture. Throws when rendering fails.
    QImage picture(pb1->size(), QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull())
        renderPicture(picture, renderThreads_, [this](Canvas& canvas) { Drawall(canvas); });
    return picture;
}

void TOndulaFrom::applyScene(const Scene& scene)
{
    ColorButton2->setColor(scene.first.color);
    ColorButton1->setColor(scene.second.color);
    ColorButton3->setColor(scene.background);
    // An open colour panel goes on editing its button, at the button's new colour.
    if (cbutton && !ColorPanel1->isHidden())
        ColorPanel1->setColor(cbutton->Color());
    wholeArea_ = scene.wholeArea;
    motion_ = scene.motion;
    figure1 = listRowOf(scene.first.figure);
    figure2 = listRowOf(scene.second.figure);
    selectRow(ListBox1, figure1);
    selectRow(ListBox2, figure2);
    dx2 = scene.first.dx;
    dy2 = scene.first.dy;
    rt2 = scene.first.turn;
    const auto hold = [&](bool derivedRange) {
        for (const SceneSlider& slider : kSceneSliders)
            if (slider.slider.derivedRange == derivedRange)
                trackBarOf(slider.slider)->holdValue(scene.*slider.value);
    };
    hold(false);
    // The crossing position's range follows the drawing area and the fineness.
    setBalanceMinMax();
    hold(true);
    describePattern();
    pb1->update();
}

void TOndulaFrom::takeScene(const Scene& scene)
{
    settleChange();
    applyScene(scene);
    settleChange();
}

void TOndulaFrom::refuse(const QString& message) { QMessageBox::warning(this, windowTitle(), message); }

void TOndulaFrom::openScene(const QString& fileName)
{
    const SceneReading reading = readSceneFile(fileName);
    if (!reading.scene)
        return refuse(reading.error);
    takeScene(*reading.scene);
    OpenDialog1->addRecentFile(fileName);
}

void TOndulaFrom::pasteScene()
{
    const QMimeData* pasted = QGuiApplication::clipboard()->mimeData();
    if (!pasted || !pasted->hasText())
        return refuse(sceneRefusal(kClipboard, QStringLiteral("文字列がありません")));
    const SceneReading reading = readScene(pasted->text().toUtf8(), kClipboard);
    if (!reading.scene)
        return refuse(reading.error);
    takeScene(*reading.scene);
}

bool TOndulaFrom::canPaste() const
{
    const QMimeData* held = QGuiApplication::clipboard()->mimeData();
    return held && held->hasText() && readScene(held->text().toUtf8(), kClipboard).scene;
}

void TOndulaFrom::copyPicture()
{
    QImage picture;
    try {
        picture = currentPicture();
    } catch (...) {
        return refuse(failureMessage(std::current_exception())); // the clipboard keeps what it held
    }
    auto* copied = new QMimeData;
    copied->setImageData(picture);
    copied->setText(QString::fromUtf8(writeScene(currentScene())));
    QGuiApplication::clipboard()->setMimeData(copied);
}

void TOndulaFrom::copyScene()
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8(writeScene(currentScene(), SceneLayout::OneLine)));
}

void TOndulaFrom::dragEnterEvent(QDragEnterEvent* event)
{
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TOndulaFrom::dropEvent(QDropEvent* event)
{
    const QString fileName = droppedFile(event->mimeData());
    if (fileName.isEmpty())
        return;
    event->acceptProposedAction();
    openScene(fileName);
}

} // namespace ondula::app
