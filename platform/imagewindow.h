#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

namespace ondula::platform {

// A window beside its parent that shows one picture its owner keeps up to
// date, pixel for pixel, or a message where there is none, with a menu that
// saves the picture as PNG. It does not block the parent.
class ImageWindow : public QDialog {
    Q_OBJECT
public:
    // `saveName`: the file name the save dialog offers first.
    ImageWindow(const QString& title, const QString& saveName, QWidget* parent);

    void setImage(const QImage& image);
    // Shown instead of a picture, which is dropped.
    void setMessage(const QString& message);
    const QImage& image() const { return image_; }
    QString message() const;

    // Writes the picture into `fileName` as PNG; false, and why in `error`,
    // where there is none or it cannot be written.
    bool save(const QString& fileName, QString& error) const;

private:
    void saveFromDialog();

    QLabel* view_;
    QImage image_;
    QString saveName_;
};

} // namespace ondula::platform
