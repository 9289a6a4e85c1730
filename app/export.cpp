// Saving the picture: it is composed once more off screen at the drawing
// area's size, then written under the name the user confirms.
#include "ondulafrom.h"

#include "imagewriter.h"
#include "paintbox.h"
#include "qpaintercanvas.h"
#include "savedialog.h"

#include <QMessageBox>
#include <QPainter>

#include <cmath>

void TOndulaFrom::CornerButton1Click(QObject* /*Sender*/)
{
    const auto width = static_cast<int>(std::nearbyint(static_cast<double>(pb1->width())));
    const auto height = static_cast<int>(std::nearbyint(static_cast<double>(pb1->height())));
    QImage wbm(width, height, QImage::Format_ARGB32_Premultiplied);
    if (wbm.isNull()) {
        QMessageBox::warning(this, windowTitle(),
                             tr("The picture of %1 × %2 pixels could not be made.")
                                 .arg(width)
                                 .arg(height));
        return;
    }
    {
        QPainter painter(&wbm);
        QPainterCanvas canvas(painter);
        Drawall(canvas);
    }
    if (!SaveDialog1->Execute(this))
        return;
    const WriteResult result = writeImage(wbm, SaveDialog1->FileName());
    if (!result.ok)
        QMessageBox::warning(this, windowTitle(), result.error);
}
