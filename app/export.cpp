// Saving the picture: the pattern as it stands at the click is drawn again
// off screen at the size chosen in the dialog and written under the name the
// user confirms, with its scene inside: both families, one alone, each
// alone in a file of its own, or each a layer of a pen plotter's file.
#include "ondulafrom.h"

#include "exportprogress.h"
#include "paintbox.h"
#include "picturesize.h"
#include "picturewriter.h"
#include "savedialog.h"
#include "sheet.h"

#include <QImage>
#include <QMessageBox>

#include <utility>
#include <vector>

namespace ondula::app {

using platform::SaveDialog;
using render::Layer;
using scene::Scene;
using output::PictureSize;
using output::WriteResult;
using output::layerFileName;
using output::picturePixels;
using output::pictureLogicalDpi;
using output::pictureScale;

namespace {

// The files a confirmed save makes, each with the families it shows.
std::vector<std::pair<Layer, QString>> filesOf(SaveDialog::LayerChoice choice, const QString& fileName)
{
    switch (choice) {
    case SaveDialog::LayerChoice::First:
        return {{Layer::First, fileName}};
    case SaveDialog::LayerChoice::Second:
        return {{Layer::Second, fileName}};
    case SaveDialog::LayerChoice::Separate:
        return {{Layer::First, layerFileName(fileName, Layer::First)},
                {Layer::Second, layerFileName(fileName, Layer::Second)}};
    default: // both, and a plotter's file, which holds each as a layer of its own
        return {{Layer::Both, fileName}};
    }
}

} // namespace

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
    const bool plotter = SaveDialog1->Layers() == SaveDialog::LayerChoice::Plotter;
    // One file after the other; a failure or a cancel stops before the next.
    for (const auto& [layer, fileName] : filesOf(SaveDialog1->Layers(), SaveDialog1->FileName())) {
        const ExportJob::Order order{.scene = scene,
                                     .scale = pictureScale(size, area, screenScale),
                                     .pixels = picturePixels(size, area, screenScale),
                                     .fileName = fileName,
                                     .layer = layer,
                                     .marks = SaveDialog1->Marks(),
                                     .logicalDpi = pictureLogicalDpi(size, area),
                                     .penMm = plotter ? SaveDialog1->PenMm() : 0};
        const std::optional<WriteResult> result = exportProgress_->run(this, order);
        if (!result)
            return;
        if (!result->ok) {
            QMessageBox::warning(this, windowTitle(), result->error);
            return;
        }
        // What a plotter's pen leaves out is said, as the file's note says it.
        const QString left = output::penOmissionsOf(
            {QImage(), order.scene, order.logicalDpi, order.layer, order.marks, 0, order.penMm});
        if (!left.isEmpty())
            QMessageBox::information(this, windowTitle(), left);
    }
}

} // namespace ondula::app
