#include "savedialog.h"

#include <QDialog>
#include <QFileDialog>
#include <QStringList>

#include <utility>

namespace {

const QStringList& filters()
{
    static const QStringList list{"PNG (*.png)", "BMP (*.bmp)", "GIF (*.gif)", "JPG (*.jpg)", "TIF (*.tif)"};
    return list;
}

} // namespace

SaveDialog::SaveDialog() : runner_([](QFileDialog& dialog) { return dialog.exec(); }) {}

bool SaveDialog::Execute(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters());
    dialog.setDefaultSuffix("png");
    // Qt's own dialog looks and behaves the same on every desktop.
    dialog.setOptions(QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
    dialog.setSizeGripEnabled(true);
    // The type first: choosing a type rewrites the extension of a name
    // already in the box, and the name is to come back exactly.
    dialog.selectNameFilter(filters().value(filterIndex_ - 1));
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);

    if (runner_(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    fileName_ = dialog.selectedFiles().constFirst();
    filterIndex_ = static_cast<int>(filters().indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

QString SaveDialog::FileName() const { return fileName_; }

int SaveDialog::FilterIndex() const { return filterIndex_; }

void SaveDialog::setRunner(Runner runner) { runner_ = std::move(runner); }
