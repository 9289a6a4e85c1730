#pragma once

#include "picturesize.h"

#include <QSize>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace ondula::platform {

// The program's save-file dialog: every format's type (fileformat.h), the
// selected type's extension appended to a name typed without one, no
// question before replacing a file, and rows below the type for the
// picture's size, the families it shows (or a pen plotter's file), its
// registration marks and the plotter's pen. It remembers the last confirmed
// path, type, size, families, marks and pen for as long as it lives and
// proposes them the next time; a cancel changes none of them.
class SaveDialog {
public:
    // The families a save shows: both in one picture, one alone, each
    // alone in a file of its own, or each a layer of a pen plotter's file.
    enum class LayerChoice { Both, First, Second, Separate, Plotter };

    // Shows the configured dialog and returns its QDialog::DialogCode; the
    // default one runs it modally. Tests replace it to answer without a window.
    using Runner = std::function<int(QFileDialog&)>;

    SaveDialog();

    // True when the user confirmed a file name.
    bool Execute(QWidget* parent);
    // The last confirmed full path; empty until the first confirmation.
    QString FileName() const;
    // The last selected type, 1-based in the order of formats(): PNG, BMP,
    // GIF, JPG, TIF, then the others.
    int FilterIndex() const;
    // The last confirmed size; as on screen until the first confirmation.
    output::PictureSize Size() const;
    // The last confirmed families; both until the first confirmation.
    LayerChoice Layers() const;
    // Whether the last confirmation asked for registration marks; off until
    // the first.
    bool Marks() const;
    // The pen's width of the last confirmation, millimetres, which a
    // plotter's file is drawn with; 0.3 until the first.
    double PenMm() const;
    // The drawing area's size, which the size row scales to show the pixels,
    // and the screen's device pixels per logical pixel, which "as on screen" is.
    void setAreaSize(QSize area, double screenScale = 1);

    void setRunner(Runner runner);

private:
    QString fileName_;
    int filterIndex_ = 1;
    output::PictureSize size_;
    LayerChoice layers_ = LayerChoice::Both;
    bool marks_ = false;
    double penMm_ = 0.3; // a pen a plotter commonly holds
    QSize area_;
    double screenScale_ = 1;
    Runner runner_;
};

} // namespace ondula::platform
