#pragma once

#include "fileformat.h"
#include "picturesize.h"

#include <QSize>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ondula::platform {

// The save dialog's choice of the picture's size: as on screen, twice, four
// times, a width in pixels, or a print size (a width in millimetres at a
// resolution in dpi), with the pixels each choice comes to beside it, or in
// their place a note when the file is a vector one, which no size changes.
class PictureSizeRow : public QWidget {
    Q_OBJECT
public:
    // `area` is the drawing area's size, which every choice scales; the
    // screen shows it at `screenScale` device pixels per logical pixel.
    PictureSizeRow(const output::PictureSize& size, QSize area, double screenScale, QWidget* parent);

    // The choice; for a width or print size whose fields do not read, see
    // problem().
    output::PictureSize value() const;
    // Why the choice cannot be used as typed, in Japanese; empty when it can.
    QString problem() const;
    // The row's controls in their tab order, for the dialog's label (the
    // first) and its tab order.
    QWidgetList controls() const;

    // The format of the dialog's selected type and the name in its name
    // box: a name with an extension says the format, else the type does.
    void setFileType(output::FileFormat type);
    void setFileName(const QString& name);

private:
    // The format of the file named, or of the type for a name without an
    // extension.
    output::FileFormat format() const;
    void showPixels();

    QSize area_;
    double screenScale_;
    QComboBox* choice_;
    QLineEdit* width_;
    QLineEdit* printWidth_;
    QLineEdit* printDpi_;
    QLabel* pixels_;
    QLabel* note_;
    output::FileFormat type_ = output::FileFormat::Png;
    QString name_;
};

} // namespace ondula::platform
