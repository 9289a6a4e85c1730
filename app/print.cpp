// Printing the picture: the pattern as it stands when the print dialog
// opens, drawn as vectors on the printer the user chooses there.
#include "ondulafrom.h"

#include "panel.h"
#include "picturesize.h"
#include "printdialog.h"
#include "printjob.h"
#include "savedialog.h"

#include <QMessageBox>
#include <QPrinter>

namespace ondula::app {

// The print size chosen for saving in this run, else 96 per inch.
double TOndulaFrom::printDpi() const { return output::pictureLogicalDpi(SaveDialog1->Size(), Panel2->size()); }

void TOndulaFrom::printPicture()
{
    const scene::Scene scene = currentScene();
    const double dpi = printDpi();
    if (!PrintDialog1->Execute(this))
        return;
    const platform::PrintChoices choices = PrintDialog1->Choices();
    QPrinter& printer = PrintDialog1->printer();
    if (placementOf(QSizeF(scene.width, scene.height), dpi, printer, choices.fitToPage).cut
        && !PrintDialog1->Confirm(this, QStringLiteral("図が用紙より大きいため、用紙からはみ出す部分は印刷されません。"
                                                       "このまま印刷しますか？（「用紙に合わせる」を選ぶと用紙に収まります）")))
        return;
    QString error;
    if (!printScene(scene, dpi, choices, printer, error))
        QMessageBox::warning(this, windowTitle(), error);
}

} // namespace ondula::app
