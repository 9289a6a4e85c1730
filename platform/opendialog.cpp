#include "opendialog.h"

#include "fileformat.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace ondula::platform {

using output::FormatRow;
using output::formats;

namespace {

// "*.png *.gif …": every file that may hold a scene.
QString sceneFilePatterns()
{
    QStringList patterns;
    for (const FormatRow& format : formats())
        if (format.carriesScene())
            for (const QString& extension : format.dottedExtensions())
                patterns << u'*' + extension;
    return patterns.join(u' ');
}

} // namespace

OpenDialog::OpenDialog() : runner_([](QFileDialog& dialog) { return dialog.exec(); }) {}

QString OpenDialog::Execute(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("シーンと画像 (%1)").arg(sceneFilePatterns()), QStringLiteral("すべてのファイル (*)")});
    // The same dialog as for saving.
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    if (!folder_.isEmpty())
        dialog.setDirectory(folder_);
    if (runner_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString fileName = dialog.selectedFiles().constFirst();
    folder_ = QFileInfo(fileName).absolutePath();
    return fileName;
}

void OpenDialog::setRunner(Runner runner) { runner_ = std::move(runner); }

} // namespace ondula::platform
