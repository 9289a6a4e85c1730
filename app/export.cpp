// Saving the picture: it is composed once more off screen at the drawing
// area's size, then written under the name the user confirms.
#include "ondulafrom.h"

#include "paintbox.h"
#include "picture.h"
#include "picturewriter.h"
#include "savedialog.h"

#include <QMessageBox>

void TOndulaFrom::CornerButton1Click(QObject* /*Sender*/)
{
    // Widget sizes are whole pixels, so the drawing area's size needs no
    // rounding. A drawing area with no width or height, or one too large to
    // allocate, gives a null picture: the user still picks a name and the
    // writer then says why nothing could be saved there.
    Picture picture{.raster = QImage(pb1->size(), QImage::Format_ARGB32_Premultiplied),
                    .pattern = currentPattern(),
                    .scene = {}};
    // Drawn as the screen draws it, and finished before the dialog opens:
    // what is saved is the pattern as it stood at the click. A failure
    // leaves the handler for the application's message box.
    if (!picture.raster.isNull())
        renderPicture(picture.raster, renderThreads_,
                      [&picture](Canvas& canvas) { composePattern(canvas, picture.pattern); });
    if (!SaveDialog1->Execute(this))
        return;
    const WriteResult result = writePicture(picture, SaveDialog1->FileName());
    if (!result.ok)
        QMessageBox::warning(this, windowTitle(), result.error);
}
