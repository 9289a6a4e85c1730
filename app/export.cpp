// Saving the picture: it is composed once more off screen at the drawing
// area's size, then written under the name the user confirms, with its
// scene inside.
#include "ondulafrom.h"

#include "picturewriter.h"
#include "savedialog.h"
#include "scenewriter.h"

#include <QMessageBox>

void TOndulaFrom::CornerButton1Click(QObject* /*Sender*/)
{
    // Drawn with the screen's canvas, and finished before the dialog opens:
    // what is saved is the pattern as it stood at the click. A null picture
    // (no width or height, or too large) still asks for a name, and the
    // writer then says why nothing could be saved there.
    const Picture picture{.raster = currentPicture(),
                          .pattern = currentPattern(),
                          .scene = writeScene(currentScene())};
    if (!SaveDialog1->Execute(this))
        return;
    const WriteResult result = writePicture(picture, SaveDialog1->FileName());
    if (!result.ok)
        QMessageBox::warning(this, windowTitle(), result.error);
}
