#pragma once

#include "recentfiles.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace ondula::platform {

// The program's open-file dialog: scene files and the pictures that carry
// a scene, or any file. It remembers across runs (recentfiles.h) the folder
// it was last confirmed in, where it starts the next time, and the files
// the program opened last: their folders are its history list ("Look in"),
// most recent first, and the files themselves are offered in a row below
// the type, where choosing one selects it.
class OpenDialog {
public:
    // Shows the configured dialog and returns its QDialog::DialogCode; the
    // default one runs it modally. Tests replace it to answer without a window.
    using Runner = std::function<int(QFileDialog&)>;

    OpenDialog();

    // The confirmed full path, or empty when the user cancelled.
    QString Execute(QWidget* parent);
    // Records a file the program opened, however it came (this dialog, a
    // drop, the command line), as the most recent one.
    void addRecentFile(const QString& fileName);

    void setRunner(Runner runner);

private:
    RecentFiles recent_;
    Runner runner_;
};

} // namespace ondula::platform
