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

namespace {

// What the paper cuts: the picture's edges, and with a page per family the
// registration marks at its corners, without which the sheets cannot be
// laid over each other.
QString oversizeText(bool marks)
{
    return QStringLiteral("図が用紙より大きいため、用紙からはみ出す部分は印刷されません。")
           + (marks ? QStringLiteral("四隅のトンボも用紙の外に出るので、2 枚を重ねて合わせることができません。")
                    : QString())
           + QStringLiteral("用紙に合わせて印刷しますか？");
}

} // namespace

void TOndulaFrom::printPicture()
{
    const scene::Scene scene = currentScene();
    const double dpi = printDpi();
    if (!PrintDialog1->Execute(this))
        return;
    platform::PrintChoices choices = PrintDialog1->Choices();
    QPrinter& printer = PrintDialog1->printer();
    if (placementOf(QSizeF(scene.width, scene.height), dpi, printer, choices.fitToPage).cut) {
        using Oversize = platform::PrintDialog::Oversize;
        const Oversize answer = PrintDialog1->AskOversize(this, oversizeText(choices.pagePerFamily));
        if (answer == Oversize::Cancel)
            return;
        // For this print alone: the dialog keeps what the user ticked there.
        choices.fitToPage = answer == Oversize::Fit;
    }
    QString error;
    if (!printScene(scene, dpi, choices, printer, error))
        QMessageBox::warning(this, windowTitle(), error);
}

} // namespace ondula::app
