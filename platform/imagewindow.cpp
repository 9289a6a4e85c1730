/*
 * A non-modal dialog that shows either an image or a message in one centred label. The File menu
 * saves the image through a save dialog, or closes the window. Only setImage() keeps an image to
 * save; setMessage() drops it, after which save() reports that there is nothing to save.
 */
#include "imagewindow.h"

#include <QFileDialog>
#include <QImageWriter>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QVBoxLayout>

namespace ondula::platform {

ImageWindow::ImageWindow(const QString& title, const QString& saveName, QWidget* parent)
    : QDialog(parent), view_(new QLabel(this)), saveName_(saveName)
{
    setWindowTitle(title);
    setModal(false);
    auto* menus = new QMenuBar(this);
    QMenu* file = menus->addMenu(QStringLiteral("ファイル(&F)"));
    QAction* save = file->addAction(QStringLiteral("画像の保存…"), this, &ImageWindow::saveFromDialog);
    // Ctrl+S opens the save dialog, and Ctrl+W below closes the window.
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QAction* close = file->addAction(QStringLiteral("閉じる"), this, &QDialog::close);
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    view_->setAlignment(Qt::AlignCenter);
    view_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(menus);
    layout->addWidget(view_);
}

void ImageWindow::setImage(const QImage& image)
{
    image_ = image;
    view_->setPixmap(QPixmap::fromImage(image));
    // The minimum size is in logical pixels. An 800 by 600 image at ratio 2 keeps the label at
    // least 400 by 300, so the picture is never cropped.
    view_->setMinimumSize(image.size() / devicePixelRatioF());
}

void ImageWindow::setMessage(const QString& message)
{
    image_ = QImage();
    // The image's minimum size is released so a short message can shrink the window.
    view_->setMinimumSize(0, 0);
    view_->setText(message);
}

QString ImageWindow::message() const { return view_->text(); }

bool ImageWindow::save(const QString& fileName, QString& error) const
{
    if (image_.isNull()) {
        error = QStringLiteral("保存する画像がありません");
        return false;
    }
    // The file is always written as PNG, whatever extension the chosen name has.
    QImageWriter writer(fileName, "png");
    if (writer.write(image_))
        return true;
    error = QStringLiteral("「%1」に保存できませんでした: %2").arg(fileName, writer.errorString());
    return false;
}

void ImageWindow::saveFromDialog()
{
    const QString fileName =
        QFileDialog::getSaveFileName(this, QStringLiteral("画像の保存"), saveName_, QStringLiteral("PNG (*.png)"));
    // An empty name means the user cancelled, so nothing is written and no warning shows.
    if (fileName.isEmpty())
        return;
    QString error;
    if (!save(fileName, error))
        QMessageBox::warning(this, windowTitle(), error);
}

} // namespace ondula::platform
