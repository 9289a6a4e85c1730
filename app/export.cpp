// Saving the picture: the pattern as it stands at the click is drawn again
// off screen at the size chosen in the dialog and written under the name the
// user confirms, with its scene inside.
#include "ondulafrom.h"

#include "exportprogress.h"
#include "paintbox.h"
#include "picturesize.h"
#include "picturewriter.h"
#include "savedialog.h"

#include <QMessageBox>

namespace ondula::app {

using scene::Scene;
using output::PictureSize;
using output::WriteResult;
using output::picturePixels;
using output::pictureLogicalDpi;
using output::pictureScale;

void TOndulaFrom::CornerButton1Click(QObject* /*Sender*/)
{
    // The window takes events while an export runs; one export at a time.
    if (exportProgress_->busy())
        return;
    // What is saved is the pattern as it stood at the click, whatever happens
    // on screen while the dialogs are open; a raster is drawn by the export
    // at the size chosen. Widget sizes are whole pixels, so the drawing area's
    // size needs no rounding.
    // "As on screen" is the device pixels the screen shows, at its own scale.
    const Scene scene = currentScene();
    const QSize area = pb1->size();
    const double screenScale = pb1->devicePixelRatioF();
    SaveDialog1->setAreaSize(area, screenScale);
    if (!SaveDialog1->Execute(this))
        return;
    const PictureSize size = SaveDialog1->Size();
    const std::optional<WriteResult> result = exportProgress_->run(
        this, {scene, pictureScale(size, area, screenScale), picturePixels(size, area, screenScale),
               SaveDialog1->FileName(), pictureLogicalDpi(size, area)});
    if (result && !result->ok)
        QMessageBox::warning(this, windowTitle(), result->error);
}

} // namespace ondula::app
