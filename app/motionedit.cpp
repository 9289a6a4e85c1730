// Editing the scene's motion: the dialog's motions become the scene's as
// one step in the history, like any other change to it.
#include "ondulafrom.h"

#include "motiondialog.h"

namespace ondula::app {

void TOndulaFrom::editMotion()
{
    MotionDialog dialog(currentScene(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    scene::Scene edited = currentScene();
    edited.motion = dialog.motions();
    takeScene(edited);
}

} // namespace ondula::app
