#pragma once

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace ondula::platform {

// The program's open-file dialog: scene files and the pictures that carry
// a scene, or any file. It starts the next time in the folder it was last
// confirmed in.
class OpenDialog {
public:
    // Shows the configured dialog and returns its QDialog::DialogCode; the
    // default one runs it modally. Tests replace it to answer without a window.
    using Runner = std::function<int(QFileDialog&)>;

    OpenDialog();

    // The confirmed full path, or empty when the user cancelled.
    QString Execute(QWidget* parent);

    void setRunner(Runner runner);

private:
    QString folder_;
    Runner runner_;
};

} // namespace ondula::platform
