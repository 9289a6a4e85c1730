#pragma once

#include "fileformat.h"
#include "picturesize.h"

#include <QSize>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;

namespace ondula::platform {

// The save dialog's choice of the picture's size: as on screen, twice, four
// times, or a width in pixels, with the pixels each choice comes to beside it,
// and a note when the file is a vector one, which no size changes.
class PictureSizeRow : public QWidget {
    Q_OBJECT
public:
    // `area` is the drawing area's size, which every choice scales.
    PictureSizeRow(const output::PictureSize& size, QSize area, QWidget* parent);

    output::PictureSize value() const;
    // The first and last control of the row, for the dialog's label and tab
    // order.
    QWidget* first() const;
    QWidget* last() const;

    // The format of the dialog's selected type and the name in its name
    // box: a name with an extension says the format, else the type does.
    void setFileType(output::FileFormat type);
    void setFileName(const QString& name);

private:
    void showPixels();
    void showNote();

    QSize area_;
    QComboBox* choice_;
    QSpinBox* width_;
    QLabel* pixels_;
    QLabel* note_;
    output::FileFormat type_ = output::FileFormat::Png;
    QString name_;
};

} // namespace ondula::platform
